#pragma once
// The stock choice lists: {display text, product reference} of every item
// of a stock type, by name in capitals and thickness, made afresh on each
// call, and the stock and service pick lists. The toughened list holds the items that can be sold toughened (a
// toughened markup or name), of any type. Inactive items are listed.
#include <string>
#include <utility>
#include <vector>

namespace didodevo::pricing {

using StockChoice = std::pair<std::string, double>;  // STOCKTHICK text, PRODUCTREF
// Types 1 sheets, 2 units, 3 manufactured, 4 lengths, 5 toughened; empty
// for any other type or without a stock table.
std::vector<StockChoice> StockChoices(int stockType);

inline std::vector<StockChoice> ASTOCKSHEET() { return StockChoices(1); }
inline std::vector<StockChoice> ASTOCKUNIT() { return StockChoices(2); }
inline std::vector<StockChoice> ASTOCKMAN() { return StockChoices(3); }
inline std::vector<StockChoice> ASTOCKLENGTH() { return StockChoices(4); }
inline std::vector<StockChoice> ASTOCKTOUGH() { return StockChoices(5); }

// The pick lists of the choosers: every stock product that has a type
// (inactive ones too) in product-number order, and every service
// {TYPE, SERVICEREF} in the order of the upper-cased names.
std::vector<StockChoice> ASTOCKALL();
std::vector<std::pair<std::string, double>> ASERVICES();

}  // namespace didodevo::pricing
