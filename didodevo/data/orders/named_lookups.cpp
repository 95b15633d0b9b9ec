/*
 * Moves the stock and station look-ups to a wanted number, seeking only when they do not stand
 * there already, and supplies typed blanks where a station has no value.
 */
#include "didodevo/data/orders/named_lookups.h"

#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

STOCKLOOKUP& StockOf(STOCKLOOKUP& stock, double productRef) {
  if (!stock.isOpen()) return stock;
  const bool on = !stock.eof() && !stock.bof();
  if (productRef == 0) {
    // Leaves the last item for the end of file; a cursor already off record needs no move.
    if (on && stock.goBottom()) (void)stock.skip(1);
  } else if (!on || stock.fieldGet("PRODUCTREF").number() != productRef) {
    (void)stock.seek(runtime::Value(productRef));
  }
  return stock;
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
    case 'N':
      return runtime::Value(0.0);
    case 'L':
      return runtime::Value(false);
    case 'D':
      return runtime::Value(runtime::Date());
    // Any other column type, memo included, reads as empty text.
    default:
      return runtime::Value(std::string());
  }
}

runtime::Value StationLookup::Column(double station, std::string_view column) {
  // The type comes from the table's structure, not from a record, so an unknown station still
  // yields a typed blank.
  if (!Seek(station)) return BlankOf(*this, column);
  runtime::Value v = Get(column);
  return v.isNil() ? BlankOf(*this, column) : v;
}

}  // namespace didodevo::orders
