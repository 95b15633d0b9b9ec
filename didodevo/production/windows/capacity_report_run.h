#pragma once
// The station capacity report's run, without its window: for each chosen
// station one row of its daily capacity and the pending work scheduled on
// each of fourteen days from the first day (order items by the kind's
// pending tag and amount; service lines of servicing and painting stations
// by their units), and the row shape its grid, work table and layout share.
#include <string>
#include <utility>
#include <vector>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::production {

inline constexpr int kReportDays = 14;

struct CapacityReportCriteria {
  runtime::Date first;                                   // "As At :"
  std::vector<std::pair<std::string, double>> stations;  // {list text, STATIONREF}, in list order
};

// "Station", "Capacity", "Day1" .. "Day14" headed by their dates, "Ref"
// (closed).
peldll::ReportStructure CapacityReportShape(runtime::Date first);
// The heading of day n (1 based) of the grid: "Mon, Jan 5".
std::string CapacityDayHeading(runtime::Date first, int n);
// The other heading form the report offers: "Mon 5 Jan".
std::string DATEHEADINGSET(runtime::Date first, int n);

// A row per station in criteria order. A station the table lacks keeps an
// empty row; a stop asked by progress leaves the rows not reached empty.
peldll::ReportRows RunCapacityReport(const CapacityReportCriteria& criteria, const peldll::RunProgress& progress);

}  // namespace didodevo::production
