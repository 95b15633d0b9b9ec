#pragma once
// REPDAYINVOICE ("Daily Production - Invoiced Volumes", Production > "Daily
// Production Volumes - Invoiced"): per invoice day, the goods lines of the
// orders invoiced that day (remakes left out) split into toughened (a
// toughening station), laminated (a "LAMI" stock product) and annealed,
// each with its pieces less rebatched ones, metres, nett value and services.
// The rows print through REPDAYP and "repdayp.rpt".
#include "didodevo/reports/daily_production_run.h"
#include "didodevo/reports/windows/sales_report_base.h"

namespace didodevo::reports {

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
