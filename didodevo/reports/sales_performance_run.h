#pragma once
// The rows of the sales team performance (windows/sales_performance.h).
#include <string>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kPerformanceLayout[] = "repsppr";

struct PerformanceCriteria {
  runtime::Date first, last;
  bool salesReps = false;       // PAY_NO, else DEUSER
  bool intoProduction = false;  // by PRINTEDC, else by PRINTEDI
};

// The grid: Ref., Team Member; Orders, Transactions, Services, Items/Order,
// % Total, Value; Quotes, Transactions, Services, Items/Quote, % Total,
// Value.
const peldll::ReportStructure& PerformanceShape();
// " Invoiced" or " Order Into Production", then "- Order Entry" or "- Sales Rep".
std::string PerformanceSubtitle(const PerformanceCriteria& c);
peldll::ReportRows RunPerformance(const PerformanceCriteria& c, const peldll::RunProgress& progress);

}  // namespace didodevo::reports
