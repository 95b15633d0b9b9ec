#include "didodevo/data/stock/stock_size.h"

#include "platform/runtime/strfuncs.h"

namespace didodevo {

double StockSizeArea(double height, double width) {
  if (height == 0 || width == 0) return 0;
  return runtime::Round(height * width / 1000000.0, 4);
}

std::string StockSizeString(double height, double width, double length) {
  if (length != 0) return runtime::NTrim(length);
  if (width != 0 || height == 0) return runtime::NTrim(height) + " x " + runtime::NTrim(width);
  return runtime::NTrim(height);
}

double STOCKSIZE::GETAREA() { return StockSizeArea(fieldGet("HEIGHT").number(), fieldGet("WIDTH").number()); }

double STOCKSIZE::GETVOLUME() {
  const double quantity = fieldGet("QUANTITY").number();
  return quantity == 0 ? 0 : quantity * GETAREA();
}

std::string STOCKSIZE::SIZESTRING() {
  return StockSizeString(fieldGet("HEIGHT").number(), fieldGet("WIDTH").number(), fieldGet("LENGTH").number());
}

ISTOCKSIZE::ISTOCKSIZE(double productRef, const peldll::OpenArgs& args) : STOCKSIZE(peldll::DeferOpen{}) {
  Init(args);
  if (!isOpen() || !setOrder("P2REF")) return;
  const runtime::Value key(runtime::Str(productRef, 4));
  (void)table().setScope(xbase::ScopeEnd::kTop, key);
  (void)table().setScope(xbase::ScopeEnd::kBottom, key);
  goTop();
}

}  // namespace didodevo
