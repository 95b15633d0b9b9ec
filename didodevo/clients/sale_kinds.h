#pragma once
// The kinds of sale a client's year of sales is totalled by: the rows of
// "Totals" in the client window's sales analysis and in the annual sales
// report, in this order.

namespace didodevo::clients::sale_kinds {

enum SaleKind {
  kAllSales,
  kAnnealed,
  kLaminated,
  kToughened,
  kLengths,
  kUnits,
  kManufactured,
  kServices,
  kToughServices,
  kDelivery
};

// The rows' labels; the first is the total's.
inline constexpr const char* kSaleKindNames[] = {
    "Total Sales", "Annealed Glass", "Laminated Glass", "Toughened Glass",    "Lengths",
    "Units",       "Manufactured",   "Services",        "Toughened Services", "Delivery"};

}  // namespace didodevo::clients::sale_kinds
