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

}  // namespace didodevo::reports
