#pragma once
// Look-ups the order servers make in tables of other subsystems: the stock
// item of a line (the stock look-up), and the station table through its
// class (STATIONLOOKUP, tag "reference"), read by column name.
#include <string>

#include "didodevo/data/orders/named_table.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/stock/stock.h"

namespace didodevo::orders {

// Stands the stock look-up on the item of the product reference, past the
// end for 0 or an unknown one (every column then reads blank); an item it
// stands on already is not sought again.
STOCKLOOKUP& StockOf(STOCKLOOKUP& stock, double productRef);

class StationLookup : public NamedTable {
 public:
  StationLookup() : NamedTable(std::make_unique<STATIONLOOKUP>()) {}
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
