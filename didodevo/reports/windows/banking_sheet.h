#pragma once
// BANKINGSHEET ("Banking Report", the reports menu's "Banking Sheet -
// Receipts"): the client payments received in a period for the chosen
// payment types, in date order, with a total per type. A payment listed is
// posted (POSTED, the day of the run, under its own record lock) once the
// sheet has been printed or exported, never by Process, a preview or a
// cancelled print; with "Print Items Previously Printed" unticked a posted
// payment is left out. A payment of 0
// is neither listed nor posted; a type outside 1 to 9 counts as type 9. The
// rows print through REPBANK and "repbank.rpt", grouped by type.
#include "didodevo/reports/banking_sheet_run.h"
#include "didodevo/reports/windows/sales_report_base.h"

namespace didodevo::reports {

class BANKINGSHEET : public SalesReportBase {
  Q_OBJECT

 public:
  explicit BANKINGSHEET(QObject* owner = nullptr);

  BankingCriteria Criteria();
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  // The 21 heading values: company, caption, period, the nine type names
  // and the nine totals of the last run.
  runtime::Array PrintHeadings() const;
  Q_INVOKABLE void GraphButton() override;
  QWidget* CDCBASE(int tab);
  Q_INVOKABLE QWidget* CDCACCOUNT() { return CDCBASE(7); }
  const TypeTotals& typeTotals() const { return totals_; }

 private:
  runtime::Array types_;  // the "PAYMENT TYPE" pairs
  TypeTotals totals_{};
  std::vector<uint32_t> listed_;  // the last run's unposted payments, posted when printed
  runtime::Date postDate_;
};

}  // namespace didodevo::reports
