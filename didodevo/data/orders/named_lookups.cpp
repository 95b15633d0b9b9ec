#include "didodevo/data/orders/named_lookups.h"

#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

std::string StockDisplay(NamedTable& stock, bool noThickness, bool toughened, bool thicknessAfter, bool withCode) {
  if (!stock.OnRecord()) return "n/a";
  std::string name = runtime::AllTrim(stock.Text("PRODUCT"));
  if (toughened) {
    const std::string tough = runtime::AllTrim(stock.Text("TOUGHNAME"));
    name = tough.empty() ? name + " - Toughened " : tough;
  }
  if (withCode) name += " " + runtime::AllTrim(stock.Text("PILKS"));
  const int type = static_cast<int>(stock.Number("TYPE"));
  const double thick = stock.Number("THICK");
  if (!noThickness && (type == 1 || type == 4) && thick != 0) {
    const std::string t = runtime::AllTrim(runtime::Str(thick, 10, 2));
    name = thicknessAfter ? name + " - " + t + "mm " : t + "mm " + name;
  }
  return name;
}

bool StationLookup::Seek(double station) {
  if (station == 0) {
    Leave();
    return false;
  }
  if (OnRecord() && Number("STATIONREF") == station) return true;
  return Find("reference", "STATIONREF", station);
}

runtime::Value BlankOf(NamedTable& t, std::string_view column) {
  if (!t.isOpen()) return {};
  const int pos = t.table().fieldPos(column);
  if (pos <= 0) return {};
  switch (t.table().field(pos).type) {
    case 'N': return runtime::Value(0.0);
    case 'L': return runtime::Value(false);
    case 'D': return runtime::Value(runtime::Date());
    default: return runtime::Value(std::string());
  }
}

runtime::Value StationLookup::Column(double station, std::string_view column) {
  if (!Seek(station)) return BlankOf(*this, column);
  runtime::Value v = Get(column);
  return v.isNil() ? BlankOf(*this, column) : v;
}

}  // namespace didodevo::orders
