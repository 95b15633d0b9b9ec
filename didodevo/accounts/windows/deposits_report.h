#pragma once
// REPDEPOSITS ("Deposits Report"): for a range of payment dates, the
// payments that sit wholly on account and the allocations to orders not
// invoiced by the end of the range, one row each, with the totals of the
// range's payments by type. The allocation to an order with no invoice
// date is a deposit; one to an order invoiced after the range is aged from
// its invoice date to the payment date. Reads only; printed as the payment
// allocation report is, through its work table REPBANK and layout
// "reppaloc", headed "Deposits Report".
#include <array>
#include <vector>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::accounts {

// The payment allocation's layout over its work table REPBANK.
inline constexpr char kDepositsLayout[] = "reppaloc";

struct DepositCriteria {
  runtime::Date start, end;
  std::vector<int> types;  // the payment types chosen; empty for every type
};

// Ref., Client, Description, Date, Amount $, Type, Allocated $, Invoice,
// Deposit $, Current, Due, Overdue, Overdue 2, GST, Ref (closed).
const peldll::ReportStructure& DepositsShape();
// The rows; totals (when given) gets the AMOUNT of every payment of a
// chosen type in the range by type 1 to 9 (a type outside counts as 9).
peldll::ReportRows RunDeposits(const DepositCriteria& c, const peldll::RunProgress& progress,
                               std::array<double, 9>* totals = nullptr);

class REPDEPOSITS : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPDEPOSITS(QObject* owner = nullptr);
  void ProcessButton() override;
  // The rows into REPBANK, then "reppaloc" with the company, the caption,
  // the range, the nine type names and the nine type totals.
  bool PrintReport(int mode) override;
  runtime::Array PrintHeadings() const;
  const std::array<double, 9>& typeTotals() const { return totals_; }

 private:
  std::array<double, 9> totals_{};
};

}  // namespace didodevo::accounts
