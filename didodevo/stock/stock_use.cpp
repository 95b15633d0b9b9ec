#include "didodevo/stock/stock_use.h"

#include <memory>

#include "helpers/pel3dll/paths.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo::stock {

namespace {

double Number(xbase::DataServer& t, const std::string& column) {
  const runtime::Value v = t.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

}  // namespace

const std::vector<StockUser>& StockUsers() {
  // Order items first: their refusal names the order.
  static const std::vector<StockUser> users = {
      {"DELIVERY.DBF", {"PRODUCTREF"}, "Order"},
      {"CONSTRUC.DBF", {"P2REF", "PRODUCTREF"}, "Components"},
      {"PRODUCT2.DBF", {"PRODUCTREF"}, "Stock Sizes"},
      {"items.DBF", {"PRODUCTREF"}, "Purchase Orders"},
      {"Store.dbf", {"PRODUCTREF"}, "Stock Movements"},
      {"Stocklvl.dbf", {"PRODUCTREF"}, "Stock Levels"},
      {"PRICES.DBF", {"PRODUCTREF"}, "Client Special Prices"},
      {"pricepen.dbf", {"PRODUCTREF"}, "Client Pending Prices"},
      {"CliStock.dbf", {"PRODUCTREF"}, "Client Stock Codes"},
      {"Proditem.dbf", {"PRODUCTREF"}, "Production Items"},
  };
  return users;
}

StockUse StockInUse(double productRef) {
  if (productRef == 0) return {};
  for (const StockUser& user : StockUsers()) {
    xbase::Table t;
    if (!t.open(pel3dll::SetDataPath() + user.file).ok()) continue;
    std::vector<std::string> columns;
    for (const std::string& c : user.columns) {
      if (t.fieldPos(c) > 0) columns.push_back(c);
    }
    if (columns.empty()) continue;
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
      if (t.deleted()) continue;
      for (const std::string& c : columns) {
        if (Number(t, c) != productRef) continue;
        StockUse use{user.file, user.what, 0};
        if (t.fieldPos("ORDER") > 0) use.order = Number(t, "ORDER");
        return use;
      }
    }
  }
  return {};
}

std::string StockInUseMessage(const std::string& name, const StockUse& use) {
  std::string text = name + " Is In Use - Cannot Delete! - ";
  if (use.what == "Order") return text + "Order : " + runtime::AllTrim(runtime::Str(use.order, 8));
  return text + use.what;
}

}  // namespace didodevo::stock
