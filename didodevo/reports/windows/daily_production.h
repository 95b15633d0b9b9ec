#pragma once
// REPDAYINVOICE ("Daily Production - Invoiced Volumes", Production > "Daily
// Production Volumes - Invoiced"): per invoice day, the goods lines of the
// orders invoiced that day (remakes left out) split into toughened (a
// toughening station), laminated (a "LAMI" stock product) and annealed,
// each with its pieces less rebatched ones, metres, nett value and services.
// The rows print through REPDAYP and "repdayp.rpt".
#include "didodevo/reports/windows/sales_report_base.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kDailyProductionLayout[] = "repdayp.rpt";

// The grid: Date, then Sqs, Metres, Value $, Services $ under Toughened,
// Laminated and Annealed.
const peldll::ReportStructure& DailyProductionShape();
peldll::ReportRows RunDailyProduction(runtime::Date first, runtime::Date last, const peldll::RunProgress& progress);

class REPDAYINVOICE : public SalesReportBase {
  Q_OBJECT

 public:
  explicit REPDAYINVOICE(QObject* owner = nullptr);

  void ProcessButton() override;
  bool PrintReport(int mode) override;
  runtime::Array PrintHeadings() const;
  Q_INVOKABLE void GraphButton() override;
};

}  // namespace didodevo::reports
