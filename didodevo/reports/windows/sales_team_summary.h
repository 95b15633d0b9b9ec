#pragma once
// REPSALESPERSONSUMMARY ("Team Member Sales Summary", the reports menu's
// "Sales Summary"): for one sales team member, month by month from July to
// June, the gross sales, credits (payment type 4 allocated in the period)
// and nett sales of the member's clients (the client's PAY_NO), their share
// of the business's, the active and new customers and how many of them are
// among the month's top clients. Fifteen rows, printed through REPTOP50 and
// "repsps.rpt".
#include <string>

#include "didodevo/reports/windows/sales_report_base.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kSalesSummaryLayout[] = "repsps.rpt";

struct SalesSummaryCriteria {
  runtime::Date first, last;
  double member = 0;  // pay number; 0: the clients without a member
  bool includeGst = true;
  bool intoProduction = false;  // by PRINTEDC, else by PRINTEDI
  int top = 0;                  // 0: all clients
  std::string topText = "All";
};

// The grid: Label, July ... June, Total.
const peldll::ReportStructure& SalesSummaryShape();
// The column (1 for July ... 12 for June) of a calendar month.
int FinancialMonthColumn(int month);
// The fifteen rows.
peldll::ReportRows RunSalesSummary(const SalesSummaryCriteria& c, const peldll::RunProgress& progress);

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
