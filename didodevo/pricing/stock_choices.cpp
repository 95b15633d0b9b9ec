#include "didodevo/pricing/stock_choices.h"

#include "didodevo/data/stock/stock.h"

namespace pricing {

std::vector<StockChoice> StockChoices(int stockType) {
  std::vector<StockChoice> out;
  if (stockType < 1 || stockType > 5) return out;
  didodevo::ISTOCKS view(stockType);
  for (; view.isOpen() && !view.eof(); view.skip()) {
    const runtime::Value ref = view.fieldGet("PRODUCTREF");
    out.emplace_back(view.STOCKTHICK(), ref.isNumber() ? ref.number() : 0);
  }
  return out;
}

}  // namespace pricing
