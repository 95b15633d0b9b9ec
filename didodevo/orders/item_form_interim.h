/*
 * Declares the arithmetic between a nett and its unit rate, with the variance, oversize and stock
 * size checks used beside it.
 */
#pragma once
// Interim: replaced by the shared item pricing rules.
#include <optional>
#include <vector>

#include "didodevo/orders/item_form_sizes.h"

namespace orders {
inline constexpr const char* kNettNotWorkedBackText = "Sub-Total Cannot Be Worked Back";
bool CostVarianceAllowed(double rate, double reference);
double OversizeDiscountOf(int length, int width);
// Empty when no rate exists: volume or factor is 0, or the discount is 100.
std::optional<double> RateFromNett(double nett, double volume, double discount, double factor);
double RowNett(double metres, double cost, double discount, double minPiece, double pieces);
bool MaximumSizeFits(int length, int width, const std::vector<StockSizeEntry>& sizes);
bool StockSizeMatches(int length, int width, const std::vector<StockSizeEntry>& sizes);
}  // namespace orders
