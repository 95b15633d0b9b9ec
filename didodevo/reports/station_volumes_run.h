#pragma once
// The run of the station volume reports (windows/station_volumes.h): per
// station and stock product, or per station, the order items a station
// handled, month by month over a July to June year.
#include <string>

#include "peldll/reports/report_run.h"
#include "peldll/reports/report_structure.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace didodevo::reports {

inline constexpr char kStationVolumesLayout[] = "RepStatVol";

struct StationWalk {
  const char* order = nullptr;  // the index tag walked
  const char* station = nullptr;
  const char* date = nullptr;
  bool serviceLines = false;  // DELSERV's lines rather than the items
};
// The walk of a station kind ("1" cutting ... "6" painting) on a basis (1
// scheduled, 2 processed); an order of nullptr for a kind with none.
StationWalk StationVolumeWalk(const std::string& kind, int basis);

struct StationVolumesCriteria {
  runtime::Date start, end;
  int basis = 1;                         // 1 "Scheduled Date", 2 "Processed Date"
  runtime::Array stations, departments;  // the ticked codes; empty: all
  bool perStation = false;               // the year-to-date window's rows
};

peldll::ReportStructure StationVolumesShape(bool perStation);
// Rows by station, then product; averages over the months of the range.
peldll::ReportRows RunStationVolumes(const StationVolumesCriteria& criteria, const peldll::RunProgress& progress);
// The same rows handed to sink, each station's once its walk is done (by
// processed date those of the stations below the first servicing one once
// the items' first pass ends, the rest after the service lines); true when
// progress or sink stopped the run.
bool RunStationVolumes(const StationVolumesCriteria& criteria, const peldll::RunProgress& progress,
                       const peldll::RowSink& sink);

}  // namespace didodevo::reports
