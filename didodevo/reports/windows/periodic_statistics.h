#pragma once
// REPSTATISTICSCALC ("Periodic Sales Statistics", the reports menu's "Sales
// Statistics - Daily/Weekly/Monthly"): per day, per week (from its Sunday)
// or per month, the number and value of the invoices printed (remakes
// included) and the payments received, split into receipts with the tax
// they hold at the settings' rate and credit notes (payment type 4). One
// row per period that has an invoice or a payment, in date order; the graph
// charts any of the figures. Nothing prints: the window has no layout, so
// Preview and Print are not offered; "Export To CSV" writes the grid.
#include "didodevo/reports/periodic_statistics_run.h"
#include "didodevo/reports/windows/sales_report_base.h"

namespace didodevo::reports {

class REPSTATISTICSCALC : public SalesReportBase {
  Q_OBJECT

 public:
  explicit REPSTATISTICSCALC(QObject* owner = nullptr);

  PeriodicCriteria Criteria();
  void ProcessButton() override;
  // No layout: nothing is copied or printed.
  bool PrintReport(int) override { return true; }
  Q_INVOKABLE void GraphButton() override;

 private:
  StatisticsSpan span_ = StatisticsSpan::kMonth;  // of the last run
};

}  // namespace didodevo::reports
