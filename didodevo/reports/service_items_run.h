#pragma once
// The run of the service items report (windows/service_reports.h): each
// service line the service reports' walk keeps, one row a line.
#include "didodevo/reports/service_lines_run.h"
#include "peldll/reports/report_run.h"

namespace didodevo::reports {

inline constexpr char kServiceItemsLayout[] = "repprsc2";

using ServiceItemsCriteria = ServiceLineCriteria;

const peldll::ReportStructure& ServiceItemsShape();
peldll::ReportRows RunServiceItems(const ServiceItemsCriteria& criteria, const peldll::RunProgress& progress);
// The same rows, in the same order, handed to sink one by one as the walk
// meets them; a false from sink stops the walk. True when progress or sink
// stopped it.
bool RunServiceItems(const ServiceItemsCriteria& criteria, const peldll::RunProgress& progress,
                     const peldll::RowSink& sink);

}  // namespace didodevo::reports
