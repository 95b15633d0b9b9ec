#pragma once
// The rows of the sales team member summary (windows/sales_team_summary.h).
#include <string>

#include "peldll/reports/report_run.h"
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

}  // namespace didodevo::reports
