#pragma once
// REPSTOCKUSAGE ("Stock Usage"): for each stock item, month by month over
// the July to June year, the square metres that came into stock ("In"),
// went out, were cut or broken ("Out") and the nett of the two, read from
// the stock-level ledger for the chosen departments and statuses; stock
// takes count neither way. Square metres are the pieces' real areas,
// rounded only when the row is shown. The rows print through the work
// table REPSSALE and the layout "repssur"; Graph charts the selected items
// by month. Reading changes nothing.
#include <vector>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kUsageLayout[] = "repssur";

struct UsageCriteria {
  runtime::Date start, end;
  std::vector<int> departments{}, statuses{};  // empty: every one
};

// The stock sales structure showing the item, its thickness and, per month
// and in total, "In", "Out" and "Nett" (the VAL, SERV and PRO columns).
const peldll::ReportStructure& UsageShape();
// One row per stock item, in the order first met in the period.
peldll::ReportRows RunStockUsage(const UsageCriteria& criteria, const peldll::RunProgress& progress);

class REPSTOCKUSAGE : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPSTOCKUSAGE(QObject* owner = nullptr);

  void ProcessButton() override;
  bool PrintReport(int mode) override;
  // The selected items across the months, "In" or "Out" ("In" chosen at
  // first).
  void GraphButton() override;
  UsageCriteria Criteria();
};

}  // namespace didodevo::reports
