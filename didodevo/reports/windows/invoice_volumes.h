#pragma once
// REPINVVOL ("Production Volumes"): the orders invoiced, or put into
// production, in a period, one row each with its value (nett, tax apart),
// its tax and the square metres and pieces delivered of its items; only the
// orders of the chosen sales team members (the order's own PAY_NO); remakes
// (NCRREF set) only when asked, with "N", no value and no tax. The rows
// print through REPSALES and "repivol" under the title "Invoice Volumes".
#include "didodevo/reports/invoice_volumes_run.h"
#include "didodevo/reports/windows/invoice_volume_base.h"

namespace didodevo::reports {

class REPINVVOL : public REPINVVOLBASE {
  Q_OBJECT

 public:
  explicit REPINVVOL(QObject* owner = nullptr);

  InvoiceVolumeCriteria Criteria();
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  runtime::Array PrintHeadings() const;

 protected:
  bool GraphByProduction() const override { return byProduction_; }

 private:
  bool byProduction_ = false;  // the last run's date kind
};

}  // namespace didodevo::reports
