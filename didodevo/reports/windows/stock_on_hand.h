#pragma once
// STOCKONHAND ("Stock On Hand"): for the chosen stock types and
// departments, every active stock size with its quantity on hand as at a
// date (or as at its last stock take on or before it), its unit cost, its
// real volume and value, and its minimum, maximum, re-order and on-order
// quantities; Units and Manufactured stock, which keep their quantity on
// the item, one row an item. The rows print through the work table REPSOH
// and the layout "repsoh". Reading the ledger changes nothing.
#include <vector>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kOnHandLayout[] = "repsoh";

struct OnHandCriteria {
  runtime::Date asAt;
  bool lastTake = false;                    // each size's latest stock take, not its latest row
  bool includeZero = false;                 // sizes with nothing in stock listed too
  std::vector<int> types{}, departments{};  // empty: every one
};

const peldll::ReportStructure& OnHandShape();
// The rows by stock type, name and thickness, sizes by height and width.
// A size's volume is its balance as at the date times its real area (a
// Lengths size's balance times its length in metres), its value that
// volume at the unit cost, rounded to cents.
peldll::ReportRows RunStockOnHand(const OnHandCriteria& criteria, const peldll::RunProgress& progress);

class STOCKONHAND : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit STOCKONHAND(QObject* owner = nullptr);

  void ProcessButton() override;
  bool PrintReport(int mode) override;
  OnHandCriteria Criteria();
};

}  // namespace didodevo::reports
