/*
 * Builds the display text of a stock product in steps: find the record, choose the plain or
 * toughened name with its code, then add the thickness.
 */
#include "didodevo/data/quotes/stock_description.h"

#include "didodevo/data/column_number.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/data_server.h"

namespace didodevo {

namespace {

std::string Text(xbase::DataServer& t, const char* column) {
  const runtime::Value v = t.fieldGet(column);
  return v.isText() ? v.text() : std::string();
}

}  // namespace

std::string GETSTOCKDESCRIPTION(xbase::DataServer& stock, double productRef, bool noThickness, bool toughened,
                                bool thicknessAfter, bool withCode) {
  // For productRef 0 no seek is made, so the table stays on its record.
  const bool chosen = productRef == 0 ? !stock.eof() : stock.seek(runtime::Value(productRef)) && !stock.eof();
  if (!chosen) return runtime::NTrim(productRef);
  const std::string code = withCode ? " " + runtime::AllTrim(Text(stock, "PILKS")) : std::string();
  const std::string toughName = Text(stock, "TOUGHNAME");
  std::string name;
  if (toughened && !runtime::AllTrim(toughName).empty()) {
    // Padding to 40 lines the codes up in a column; without a code the outer trim removes it
    // again.
    name = runtime::AllTrim(runtime::PadR(toughName, 40) + code);
  } else if (toughened) {
    name = runtime::AllTrim(Text(stock, "PRODUCT")) + " - Toughened " + code;
  } else {
    name = runtime::AllTrim(Text(stock, "PRODUCT")) + code;
  }
  const int type = static_cast<int>(Num(stock, "TYPE"));
  const double thick = Num(stock, "THICK");
  if (!noThickness && (type == 1 || type == 4) && thick != 0) {
    // Str fills to five characters, so 6 comes as " 6.00" and loses its leading blank here.
    const std::string t = runtime::LTrim(runtime::Str(thick, 5, 2)) + "mm ";
    name = thicknessAfter ? name + " - " + t : t + name;
  }
  return name;
}

}  // namespace didodevo
