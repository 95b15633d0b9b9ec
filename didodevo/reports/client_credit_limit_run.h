#pragma once
// The run of the client credit limit analysis
// (windows/client_credit_limit.h): per client, month by month over a July to
// June year, the orders booked beside those invoiced.
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace didodevo::reports {

struct CreditLimitCriteria {
  runtime::Date start, end;
  bool withTax = false;
  runtime::Array branches;  // the Branch list's selection; empty: every branch
  runtime::Array reps;      // the Sales Team Member list's; empty: every member
};

// The stock sales grid with "Booked" (VAL) and "Invoiced" (SERV) a month,
// their year totals and averages, the client and its limits.
const peldll::ReportStructure& CreditLimitShape();
// One row per client, by client reference.
peldll::ReportRows RunCreditLimit(const CreditLimitCriteria& criteria, const peldll::RunProgress& progress);

}  // namespace didodevo::reports
