#pragma once
// REPSALESPERSONSUMMARY ("Team Member Sales Summary", the reports menu's
// "Sales Summary"): for one sales team member, month by month from July to
// June, the gross sales, credits (payment type 4 allocated in the period)
// and nett sales of the member's clients (the client's PAY_NO), their share
// of the business's, the active and new customers and how many of them are
// among the month's top clients. Fifteen rows, printed through REPTOP50 and
// "repsps.rpt".
#include "didodevo/reports/sales_team_summary_run.h"
#include "didodevo/reports/windows/sales_report_base.h"

namespace didodevo::reports {

class REPSALESPERSONSUMMARY : public SalesReportBase {
  Q_OBJECT

 public:
  explicit REPSALESPERSONSUMMARY(QObject* owner = nullptr);

  // False when no member is chosen (the user is told).
  bool Criteria(SalesSummaryCriteria* c);
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  runtime::Array PrintHeadings() const;
};

}  // namespace didodevo::reports
