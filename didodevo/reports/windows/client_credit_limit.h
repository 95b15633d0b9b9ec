#pragma once
// REPCLIENTCREDITLIMIT ("Client Credit Limit Analysis"): per client, month by
// month over a July to June year, the value of the orders booked (by the
// date each was created) beside the value invoiced (by the date its invoice
// was printed), next to the client's credit limit and monthly limit. Only
// clients whose sales team member is chosen (and has a user record) take
// part; remake (NCR) orders never count; "Include GST" adds the tax. The
// grid is viewed and exported only: no Print, Preview or Graph.
#include "didodevo/reports/client_credit_limit_run.h"
#include "peldll/reports/report_centre.h"
#include "didodevo/reports/windows/client_sales_statistics.h"
#include "didodevo/reports/windows/client_row.h"

namespace didodevo::reports {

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
