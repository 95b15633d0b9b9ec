#pragma once
// The two tables of other subsystems that the service and price servers
// read: the stock table (a special price's product) and the production
// stations (a service's station). Opened by file name and read by column
// name through the engine, so nothing here depends on those tables'
// classes. Both open shared from the data folder with their structural
// index; a missing table or tag leaves the look-up at end of file, so
// every question gets its "not found" answer.
#include <memory>
#include <string>
#include <string_view>

#include "platform/xbase/table.h"

namespace didodevo::services {

// "STOCK.DBF" in order "pprodref" (PRODUCTREF).
class StockLookup {
 public:
  StockLookup();
  xbase::Table& table() { return table_; }
  // At end of file also when the table or its tag is missing.
  bool eof() const { return !usable_ || table_.eof(); }
  // The stock item's display name from the current row: "n/a" at end of
  // file. Switches: leave the thickness out; the toughened name; the
  // thickness after the name; the item's code appended.
  std::string STOCKDISPLAY(bool noThickness, bool toughName, bool thicknessAfter, bool withCode);
  // PRODUCT as stored (50 wide); blanks at end of file.
  std::string Product();
  void close() { table_.close(); }

 private:
  xbase::Table table_;
  bool usable_ = false;
};

// "Station.dbf" in order "reference" (STATIONREF).
class StationLookup {
 public:
  StationLookup();
  // Stands on the station of that reference; false (end of file) when none.
  bool Seek(long stationRef);
  // DESCRIPT as stored (40 wide), STATSEQ: of the current row.
  std::string Description();
  long Sequence();
  // Whether a piece of this length and width fits the current station's
  // limits, either way round; true when the station sets no limit that
  // applies. Bounds inclusive.
  bool SIZESCHECK(long length, long width);
  void close() { table_.close(); }

 private:
  xbase::Table table_;
  bool usable_ = false;
};

// The size rule of a station, on plain values (SIZESCHECK).
bool StationSizeFits(long minLen, long maxLen, long minWid, long maxWid, long length, long width);

}  // namespace didodevo::services
