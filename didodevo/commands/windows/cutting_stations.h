#pragma once
// Set Initial Cutting Stations (SETSTOCKCUTTINGSTATION): every stock item's
// cutting station (STATIONREF) becomes the laminate cutting station when the
// item is laminated (its name holds "LAMI"), else the annealed one.
//   annealed  the first station, in the station table's order, whose
//             upper-cased description holds "ANN" or "AUTO";
//   laminate  the first other station whose description holds "LAMI".
// A kind of station the folder has none of leaves its items as they were
// (rather than clearing every item's station). The run holds the stock
// file in one change and commits before it unlocks; only changed values are
// written, and a stop keeps the items done. The change commits every few
// hundred items (the file still held), so a failure keeps those before it.
#include <functional>
#include <string>

#include "didodevo/commands/windows/counted_command.h"
#include "platform/xbase/status.h"

namespace didodevo::commands {

struct CuttingStations {
  double annealed = 0;  // 0: none found
  double laminate = 0;
  std::string annealedName, laminateName;
};
CuttingStations FindCuttingStations();

struct CuttingCounts {
  xbase::Status status;
  CuttingStations stations;
  size_t walked = 0;   // stock items walked
  size_t changed = 0;  // items given another station
  size_t kept = 0;     // items left as they were: their kind of station is missing
  bool stopped = false;
  bool saved = false;  // a failure came after items already committed
};
// With write false nothing is locked: the counts of what a run changes.
CuttingCounts SetCuttingStations(bool write, const std::function<bool()>& advance = {});

using CuttingAnswer = CommandAnswer<CuttingCounts>;
CuttingAnswer SetStockCuttingStation(QWidget* owner);

}  // namespace didodevo::commands
