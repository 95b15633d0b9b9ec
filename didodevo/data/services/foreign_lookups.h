#pragma once
// The production stations that the service servers read (a service's
// station), while the stations have no table class: opened by file name and
// read by column name through the engine, shared from the data folder with
// its structural index; a missing table or tag leaves the look-up at end of
// file, so every question gets its "not found" answer.
#include <memory>
#include <string>
#include <string_view>

#include "platform/xbase/table.h"

namespace didodevo::services {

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
