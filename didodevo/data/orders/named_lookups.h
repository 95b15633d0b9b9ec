#pragma once
// Look-ups the order servers make in tables of other subsystems, by file
// name and column names: the stock item's display name and the station
// table ("Station.dbf", tag "reference").
#include <string>

#include "didodevo/data/orders/named_table.h"

namespace didodevo::orders {

// The display name of the stock item the server stands on: its PRODUCT, or
// in the toughened form its TOUGHNAME (else PRODUCT + " - Toughened "),
// with its PILKS code; for stock types 1 and 4 with a thickness, the
// thickness with 2 decimals and "mm " in front (or " - " ... "mm " behind).
// "n/a" when the server stands on no record.
std::string StockDisplay(NamedTable& stock, bool noThickness, bool toughened, bool thicknessAfter, bool withCode);

class StationLookup : public NamedTable {
 public:
  StationLookup() : NamedTable("Station.dbf") {}
  // Stands on the station; false (past the end) for 0 or an unknown one.
  // A station it already stands on is not sought again.
  bool Seek(double station);
  // The column of the station, or the blank of the column's type.
  runtime::Value Column(double station, std::string_view column);
};

// The blank value of a column's type in the table (0, empty text, false,
// the empty date); nil when the table lacks the column.
runtime::Value BlankOf(NamedTable& t, std::string_view column);

}  // namespace didodevo::orders
