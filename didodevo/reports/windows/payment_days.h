#pragma once
// REPINVOICEPAYMENTDAYS ("Invoice Payment Days", the reports menu's
// "Invoice Payments - Days To Pay "): per client, the average days it took
// to pay its invoices of the current period (1 July of the year before the
// "As At" date up to it) and of the financial year before, the average age
// of its unpaid invoices (to today) and the date of its oldest unpaid one.
// Processing stores the two averages on every client (INVDAYS1, INVDAYS2),
// one record lock at a time, only with "Update Clients' Days To Pay"
// ticked; otherwise it writes nothing. Remakes are left out everywhere. The
// rows print through REPATB and "repipd1", the end date heading this
// period's column and the 30 June before it the year before's.
#include "didodevo/reports/payment_days_run.h"
#include "didodevo/reports/windows/sales_report_base.h"

namespace didodevo::reports {

class REPINVOICEPAYMENTDAYS : public SalesReportBase {
  Q_OBJECT

 public:
  explicit REPINVOICEPAYMENTDAYS(QObject* owner = nullptr);

  void ProcessButton() override;
  bool PrintReport(int mode) override;
  runtime::Array PrintHeadings() const;

 private:
  std::string endText_, juneText_;  // of the last run
};

}  // namespace didodevo::reports
