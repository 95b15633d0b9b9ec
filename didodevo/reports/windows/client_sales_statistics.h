#pragma once
// REPCUSTSALES ("Client Sales Statistics - By Client"): every client of the
// chosen branches, in name order, with the number and the value with tax of
// its invoices of the period (remake orders left out) and its payments of
// the period by payment type (a payment without a type, or of a type past
// the ninth, under "Other"); a client without either still has its row of
// zeros. A double click, or the grid's "Client Details", opens the client's
// Account page. Print and Preview copy the grid into REPCLFIG
// and print "repclfig" with the payment types' names.
#include "didodevo/reports/client_figures_run.h"
#include "didodevo/reports/windows/client_row.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

class REPCUSTSALES : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPCUSTSALES(QObject* owner = nullptr);

  void ProcessButton() override;
  bool PrintReport(int mode) override;
  runtime::Array PrintHeadings() const;
  void CDCBASE(int page) { OpenClientOfRow(*this, page); }
  Q_INVOKABLE void CDCACCOUNT() { CDCBASE(2); }
};

}  // namespace didodevo::reports
