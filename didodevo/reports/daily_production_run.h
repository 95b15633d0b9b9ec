#pragma once
// The rows of the daily production (windows/daily_production.h).
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kDailyProductionLayout[] = "repdayp.rpt";

// The grid: Date, then Sqs, Metres, Value $, Services $ under Toughened,
// Laminated and Annealed.
const peldll::ReportStructure& DailyProductionShape();
peldll::ReportRows RunDailyProduction(runtime::Date first, runtime::Date last, const peldll::RunProgress& progress);
// The same rows handed to sink day by day as the walk passes each (a long
// period's first days through the tag, the rest from passes of the orders
// and items); true when progress or sink stopped the run.
bool RunDailyProduction(runtime::Date first, runtime::Date last, const peldll::RunProgress& progress,
                        const peldll::RowSink& sink);

}  // namespace didodevo::reports
