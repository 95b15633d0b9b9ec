#pragma once
// Where a stock item is named: the tables of the data folder whose rows
// carry its stock reference. A stock item is deleted only when none does,
// so that no size, price, movement or line is left naming a missing item.
#include <string>
#include <vector>

namespace didodevo::stock {

// A file of the data folder and its columns that hold a stock reference.
struct StockUser {
  std::string file;
  std::vector<std::string> columns;
  std::string what;  // what the refusal names ("Stock Sizes")
};
const std::vector<StockUser>& StockUsers();

// The first place that names the stock item; an order item's place tells
// its order number. Empty `file` when nothing names it. A missing file or
// column names nothing.
struct StockUse {
  std::string file;
  std::string what;
  double order = 0;
};
StockUse StockInUse(double productRef);

// The refusal text: "<name> Is In Use - Cannot Delete! - Order : <order>"
// for an order item, else "... - <what>".
std::string StockInUseMessage(const std::string& name, const StockUse& use);

}  // namespace didodevo::stock
