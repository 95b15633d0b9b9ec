#pragma once
// The rows of the station production volume reports (windows/station_reports.h).
#include <string>

#include "didodevo/data/production/station.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kProductionVolumesLayout[] = "reppvol";

// The thickness band of t millimetres: 4, 5, 6, 8, 10, 12, 15 or 19 (each
// takes what is over the band before it, up to its own bound; 19 all above 15).
int ThicknessBand(double t);

struct StationVolumeCriteria {
  double station = 0;
  runtime::Date start, end;
};

const peldll::ReportStructure& ProductionVolumesShape();
// Nothing for a station not found or of a kind that is not cutting,
// toughening, despatch or servicing.
peldll::ReportRows RunProductionVolumes(const StationVolumeCriteria& criteria, const peldll::RunProgress& progress);
// The same rows handed to sink as they are found, in the done tag's order:
// a long period's first page through the tag, the rest from passes of the
// files. True when progress or sink stopped the run.
bool RunProductionVolumes(const StationVolumeCriteria& criteria, const peldll::RunProgress& progress,
                          const peldll::RowSink& sink);

}  // namespace didodevo::reports
