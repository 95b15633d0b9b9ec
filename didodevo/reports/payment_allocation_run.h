#pragma once
// The rows of "Payment Allocation" (windows/payment_allocation.h).
#include "didodevo/reports/banking_sheet_run.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kPaymentAllocationLayout[] = "reppaloc";

struct AllocationCriteria {
  runtime::Date first, last;
  runtime::Array types;  // payment type numbers; empty: every type
  double taxRate = 10;   // percent, from the settings
};

// The tax an amount that includes it holds at the rate (percent).
double TaxIncluded(double amount, double ratePercent);

// The grid: Ref., Client, Description, Date, Amount $, Type, Allocated $,
// Invoice, Deposit $, Current, Due, Overdue, Overdue 2, GST, and the
// client's reference (closed).
const peldll::ReportStructure& PaymentAllocationShape();
// The rows; totals gets each payment's amount once under its type.
peldll::ReportRows RunPaymentAllocation(const AllocationCriteria& c, const runtime::Array& typeNames,
                                        TypeTotals& totals, const peldll::RunProgress& progress);
// The same rows handed to sink payment by payment as the walk finds them
// (the totals whole only at the end); true when progress or sink stopped the run.
bool RunPaymentAllocation(const AllocationCriteria& c, const runtime::Array& typeNames, TypeTotals& totals,
                          const peldll::RunProgress& progress, const peldll::RowSink& sink);

}  // namespace didodevo::reports
