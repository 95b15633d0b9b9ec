#pragma once
// REPINVVOL ("Production Volumes"): the orders invoiced, or put into
// production, in a period, one row each with its value (nett, tax apart),
// its tax and the square metres and pieces delivered of its items; only the
// orders of the chosen sales team members (the order's own PAY_NO); remakes
// (NCRREF set) only when asked, with "N", no value and no tax. The rows
// print through REPSALES and "repivol" under the title "Invoice Volumes".
#include "didodevo/reports/windows/invoice_volume_base.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kInvoiceVolumeLayout[] = "repivol";

struct InvoiceVolumeCriteria {
  bool intoProduction = false;  // by PRINTEDC, else by PRINTEDI
  bool includeNcrs = false;
  runtime::Array members;  // pay numbers; empty: every order
  runtime::Date first, last;
};

// The rows of InvoiceVolumeShape, by the chosen date, orders of one date in
// record order. Progress moves for each order counted.
peldll::ReportRows RunInvoiceVolumes(const InvoiceVolumeCriteria& c, const peldll::RunProgress& progress);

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
