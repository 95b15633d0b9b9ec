#pragma once
// The rows of "Invoice Payment Days" (windows/payment_days.h).
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kPaymentDaysLayout[] = "repipd1";

struct PaymentDaysCriteria {
  runtime::Date end;    // the "As At" date
  runtime::Date today;  // unpaid invoices are aged to it
};

// The grid: Client, the previous 30 June, the end date, Un Paid, Oldest
// Inv.; the two date headings from the end date.
peldll::ReportStructure PaymentDaysShape(runtime::Date end);
// 30 June of the year before the end date's.
runtime::Date PreviousJune(runtime::Date end);
peldll::ReportRows RunPaymentDays(const PaymentDaysCriteria& c, const peldll::RunProgress& progress);

}  // namespace didodevo::reports
