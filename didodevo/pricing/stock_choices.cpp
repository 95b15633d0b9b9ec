/*
 * Builds the pick lists by walking a table once and pairing each row's display text with its
 * reference number. Nothing is sorted or kept here: the order is the one the opened view gives. A
 * reference that is not a number becomes 0 and its row stays in the list.
 */
#include "didodevo/pricing/stock_choices.h"

#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

std::vector<StockChoice> StockChoices(int stockType) {
  std::vector<StockChoice> out;
  if (stockType < 1 || stockType > 5) return out;
  // There is no goTop here, unlike in the other two lists: the walk starts at the row the new view
  // stands on.
  didodevo::ISTOCKS view(stockType);
  for (; view.isOpen() && !view.eof(); view.skip()) {
    const runtime::Value ref = view.fieldGet("PRODUCTREF");
    out.emplace_back(view.STOCKTHICK(), ref.isNumber() ? ref.number() : 0);
  }
  return out;
}

std::vector<StockChoice> ASTOCKALL() {
  std::vector<StockChoice> out;
  didodevo::STOCKLOOKUP view;
  for (view.goTop(); view.isOpen() && !view.eof(); view.skip()) {
    const runtime::Value type = view.fieldGet("TYPE");
    // Rows whose TYPE is missing or 0 are left out.
    if (!type.isNumber() || type.number() == 0) continue;
    const runtime::Value ref = view.fieldGet("PRODUCTREF");
    out.emplace_back(view.STOCKTHICK(), ref.isNumber() ? ref.number() : 0);
  }
  return out;
}

std::vector<std::pair<std::string, double>> ASERVICES() {
  std::vector<std::pair<std::string, double>> out;
  didodevo::SERVICE services;
  for (services.goTop(); services.isOpen() && !services.eof(); services.skip()) {
    const runtime::Value name = services.fieldGet("TYPE");
    const runtime::Value ref = services.fieldGet("SERVICEREF");
    out.emplace_back(name.isText() ? name.text() : std::string(), ref.isNumber() ? ref.number() : 0);
  }
  return out;
}

}  // namespace didodevo::pricing
