#pragma once
// The production stations that the service servers read (a service's
// station), through the station table's class in order "reference". A data
// folder without the station table finds no station; its services then pass
// every size check (usable() says whether the table is there).
#include <memory>
#include <string>
#include <string_view>

#include "didodevo/data/production/station.h"

namespace didodevo::services {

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
  // Whether the folder has a station table to look in.
  bool usable() const { return usable_; }
  void close() { table_.close(); }

 private:
  STATIONLOOKUP table_;
  bool usable_ = false;
};

// The size rule of a station, on plain values (SIZESCHECK).
bool StationSizeFits(long minLen, long maxLen, long minWid, long maxWid, long length, long width);

}  // namespace didodevo::services
