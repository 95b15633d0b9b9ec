#pragma once
// BANKINGSHEET ("Banking Report", the reports menu's "Banking Sheet -
// Receipts"): the client payments received in a period for the chosen
// payment types, in date order, with a total per type. Listing a payment
// posts it (POSTED, today, under its own record lock); with "Print Items
// Previously Printed" unticked a posted payment is left out. A payment of 0
// is neither listed nor posted; a type outside 1 to 9 counts as type 9. The
// rows print through REPBANK and "repbank.rpt", grouped by type.
#include <array>

#include "didodevo/reports/windows/sales_report_base.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kBankingLayout[] = "repbank.rpt";

struct BankingCriteria {
  runtime::Date first, last;  // a blank side leaves that side open
  runtime::Array types;       // payment type numbers; empty: every type
  bool previouslyPrinted = true;
  runtime::Date today;  // the posting date
};

// The amount listed per payment type 1 to 9.
using TypeTotals = std::array<double, 9>;

// The grid: Date, Client, Description, Amount $, Type, and the client's
// reference (closed).
const peldll::ReportStructure& BankingSheetShape();
// The rows, each listed payment posted; totals gets the amounts per type.
// typeNames: {text, number} pairs of the "PAYMENT TYPE" code table.
peldll::ReportRows RunBankingSheet(const BankingCriteria& c, const runtime::Array& typeNames, TypeTotals& totals,
                                   const peldll::RunProgress& progress);
// The name of type number (1 to 9) in the pairs; empty when none.
std::string TypeName(const runtime::Array& typeNames, int number);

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
};

}  // namespace didodevo::reports
