#pragma once
// The rows of the periodic sales statistics (windows/periodic_statistics.h).
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

enum class StatisticsSpan { kWeek = 1, kMonth = 2, kDay = 3 };

struct PeriodicCriteria {
  runtime::Date first, last;
  StatisticsSpan span = StatisticsSpan::kMonth;
  double taxRate = 10;  // percent
};

// The start of the period of d: d itself, the Sunday on or before it, or the
// first of its month.
runtime::Date PeriodStart(runtime::Date d, StatisticsSpan span);
// "Date", "Week" or "Month".
const char* SpanHeading(StatisticsSpan span);

// The grid: the period, Invoices, Nett Sales, Gst Sales, Gross Sales,
// Receipts, Credit Notes, Gst Receipts.
peldll::ReportStructure PeriodicStatisticsShape(StatisticsSpan span);
peldll::ReportRows RunPeriodicStatistics(const PeriodicCriteria& c, const peldll::RunProgress& progress);

}  // namespace didodevo::reports
