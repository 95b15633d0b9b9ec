#pragma once
// PAYALLOCATION ("Payment Allocation Report", the reports menu's "Payment
// Allocations"): the client payments of a period for the chosen types, one
// row per invoice each was allocated to (one row with invoice 0 for a
// payment without allocations), each allocated amount aged by the calendar
// months from the invoice's month to the payment's, an order not yet
// invoiced counting as a deposit. The GST an amount holds is taken at the
// tax rate of the settings. Nothing is written. The rows print through
// REPBANK and "reppaloc", grouped by payment type.
#include "didodevo/reports/payment_allocation_run.h"
#include "didodevo/reports/windows/banking_sheet.h"

namespace didodevo::reports {

class PAYALLOCATION : public SalesReportBase {
  Q_OBJECT

 public:
  explicit PAYALLOCATION(QObject* owner = nullptr);

  AllocationCriteria Criteria();
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  runtime::Array PrintHeadings() const;
  Q_INVOKABLE void GraphButton() override;
  QWidget* CDCBASE(int tab);
  Q_INVOKABLE QWidget* CDCACCOUNT() { return CDCBASE(7); }
  const TypeTotals& typeTotals() const { return totals_; }

 protected:
  runtime::Array types_;  // the "PAYMENT TYPE" pairs
  TypeTotals totals_{};
};

}  // namespace didodevo::reports
