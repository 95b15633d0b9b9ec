#pragma once
// REPCLIENTCREDITLIMIT ("Client Credit Limit Analysis"): per client, month by
// month over a July to June year, the value of the orders booked (by the
// date each was created) beside the value invoiced (by the date its invoice
// was printed), next to the client's credit limit and monthly limit. Only
// clients whose sales team member is chosen (and has a user record) take
// part; remake (NCR) orders never count; "Include GST" adds the tax. The
// grid is viewed and exported only: no Print, Preview or Graph.
#include <vector>

#include "peldll/reports/report_centre.h"
#include "didodevo/reports/windows/client_sales_statistics.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"
#include "didodevo/reports/windows/client_row.h"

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

class REPCLIENTCREDITLIMIT : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPCLIENTCREDITLIMIT(QObject* owner = nullptr);

  CreditLimitCriteria Criteria();
  void ProcessButton() override;
  // Nothing is printed from this window.
  bool PrintReport(int) override { return true; }
  // The client window of the current row on its Account page.
  Q_INVOKABLE void CDCACCOUNT() { OpenClientOfRow(*this, 2); }
};

}  // namespace didodevo::reports
