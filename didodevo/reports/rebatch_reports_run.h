#pragma once
// The rows of the re-batch reports (windows/rebatch_reports.h).
#include <string>
#include <utility>
#include <vector>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kRebatchVolumesLayout[] = "RepRebatchv";

struct RebatchCriteria {
  runtime::Date start, end;
};

const peldll::ReportStructure& RebatchVolumesShape();
peldll::ReportRows RunRebatchVolumes(const RebatchCriteria& criteria, const peldll::RunProgress& progress);

// {name, STATIONREF} of each monitored station in station sequence, the
// name trimmed and in proper case.
std::vector<std::pair<std::string, double>> MonitoredStations();
// The statistics grid: order (hidden), reason, the totals and a value,
// pieces and square metres group per monitored station (d1, q1, v1, ...).
peldll::ReportStructure RebatchStatsShape(size_t stations);
// A row per re-batch at a monitored station, its figures in the totals and
// in its station's columns; re-batches elsewhere are left out.
peldll::ReportRows RunRebatchStats(const RebatchCriteria& criteria,
                                   const std::vector<std::pair<std::string, double>>& stations,
                                   const peldll::RunProgress& progress);

}  // namespace didodevo::reports
