#pragma once
// The stock-level ledger read as the stock reports read it: nothing is
// locked or written back (a report never posts the ledger again).
#include "didodevo/data/stock/stock_level.h"
#include "platform/runtime/date.h"

namespace didodevo::stock {

struct LevelOn {
  double balance = 0, price = 0;
  bool found = false;
};

// The item's latest ledger row dated on or before date (only its stock
// takes with takesOnly): the balance it stores, below 0 given as 0 unless
// allowNegative, and its unit price; {0, 0} when there is none.
LevelOn StoredLevelOn(didodevo::STOCKLEVEL& ledger, runtime::Date date, double itemCode, bool takesOnly,
                      bool allowNegative);
// The balance the ledger's rule gives the item on date: its rows walked in
// date order, each day opening on the balance the day before closed with
// (a stock take stands on its count, never below 0). 0 without a row on or
// before date.
double CarriedBalanceOn(didodevo::STOCKLEVEL& ledger, runtime::Date date, double itemCode);

// The thickness as the stock lists print it: two decimals in five
// characters and " mm" (" 6.00 mm").
std::string ThickText(double thick);
// The bar-code text of a size: the product reference in four digits and
// the item code in six, with leading zeros ("0003000011").
std::string StockBarcode(double productRef, double itemCode);

}  // namespace didodevo::stock
