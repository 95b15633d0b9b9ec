#include "didodevo/data/services/foreign_lookups.h"

#include "helpers/pel3dll/paths.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::services {
namespace {

bool OpenInOrder(xbase::Table& table, std::string_view file, std::string_view tag) {
  if (!table.open(pel3dll::SetDataPath() + std::string(file)).ok()) return false;
  return table.setOrder(tag);
}

long Whole(xbase::Table& t, std::string_view column) { return static_cast<long>(t.fieldGet(column).number()); }

}  // namespace

StockLookup::StockLookup() { usable_ = OpenInOrder(table_, "STOCK.DBF", "pprodref"); }

std::string StockLookup::STOCKDISPLAY(bool noThickness, bool toughName, bool thicknessAfter, bool withCode) {
  if (eof()) return "n/a";
  const std::string suffix = withCode ? " " + runtime::AllTrim(table_.fieldGet("PILKS").text()) : "";
  std::string text;
  if (toughName) {
    const std::string tough = runtime::AllTrim(table_.fieldGet("TOUGHNAME").text());
    text = !tough.empty() ? runtime::AllTrim(tough + suffix)
                          : runtime::AllTrim(table_.fieldGet("PRODUCT").text()) + " - Toughened " + suffix;
  } else {
    text = runtime::AllTrim(table_.fieldGet("PRODUCT").text()) + suffix;
  }
  const long type = Whole(table_, "TYPE");
  const double thick = table_.fieldGet("THICK").number();
  if (!noThickness && (type == 1 || type == 4) && thick != 0) {
    const std::string mm = runtime::AllTrim(runtime::Str(thick, 5, 2));
    text = thicknessAfter ? text + " - " + mm + "mm " : mm + "mm " + text;
  }
  return runtime::AllTrim(text);
}

std::string StockLookup::Product() {
  if (eof()) return std::string(50, ' ');
  return table_.fieldGet("PRODUCT").text();
}

StationLookup::StationLookup() { usable_ = OpenInOrder(table_, "Station.dbf", "reference"); }

bool StationLookup::Seek(long stationRef) {
  return usable_ && table_.seek(runtime::Value(static_cast<double>(stationRef)));
}

std::string StationLookup::Description() { return table_.fieldGet("DESCRIPT").text(); }

long StationLookup::Sequence() { return Whole(table_, "STATSEQ"); }

bool StationLookup::SIZESCHECK(long length, long width) {
  return StationSizeFits(Whole(table_, "MINLEN"), Whole(table_, "MAXLEN"), Whole(table_, "MINWID"),
                         Whole(table_, "MAXWID"), length, width);
}

bool StationSizeFits(long minLen, long maxLen, long minWid, long maxWid, long length, long width) {
  if (!((maxLen != 0 && length != 0) || (maxWid != 0 && width != 0))) return true;
  if (minLen <= length && length <= maxLen && minWid <= width && width <= maxWid) return true;
  return minLen <= width && width <= maxLen && minWid <= length && length <= maxWid;
}

}  // namespace didodevo::services
