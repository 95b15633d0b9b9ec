#pragma once
// The rows of "Invoice Payment Days" (windows/payment_days.h).
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kPaymentDaysLayout[] = "repipd1";

struct PaymentDaysCriteria {
  runtime::Date end;    // the "As At" date
  runtime::Date today;  // unpaid invoices are aged to it
  // Store the two averages on the clients (INVDAYS1, INVDAYS2), one record
  // lock at a time; otherwise the run writes nothing.
  bool update = false;
};

// The grid: Client, this period's average (headed by the end date), the
// year before's (headed by the 30 June that ends it), Un Paid, Oldest Inv.
peldll::ReportStructure PaymentDaysShape(runtime::Date end);
// 30 June of the year before the end date's.
runtime::Date PreviousJune(runtime::Date end);
peldll::ReportRows RunPaymentDays(const PaymentDaysCriteria& c, const peldll::RunProgress& progress);
// The same rows handed to sink client by client; true when progress or sink
// stopped the run.
bool RunPaymentDays(const PaymentDaysCriteria& c, const peldll::RunProgress& progress, const peldll::RowSink& sink);

}  // namespace didodevo::reports
