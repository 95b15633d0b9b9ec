#pragma once
// PRINTPRODUCTIONINVOICES: the report of the orders an order list shows.
// It reads the list's own order table in its current order, scope and
// filter, keeps the orders created (INVDATE) in the window's date range
// (this month at first) and lists each with its gross amount (0 for a
// remake), what was paid, its client, dates and site phone. Print and
// Preview copy the grid into REPORDER and print it through "repicust.rpt"
// under the company name, the window's caption and "Selected".
#include "didodevo/reports/invoice_list_run.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

class PRINTPRODUCTIONINVOICES : public peldll::ReportCentre {
  Q_OBJECT

 public:
  // orders: the order list's table, which the window reads and keeps open
  // while it lives (also when the list has closed).
  PRINTPRODUCTIONINVOICES(QObject* owner, std::shared_ptr<INVOICEBLIST> orders, const std::string& caption);

  const std::string& reportFile() const { return cReportFile; }
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  // The heading values the print hands the layout.
  runtime::Array PrintHeadings() const;

 private:
  std::shared_ptr<INVOICEBLIST> orders_;
  std::string cReportFile;
};

}  // namespace didodevo::reports
