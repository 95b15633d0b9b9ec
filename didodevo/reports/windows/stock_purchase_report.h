#pragma once
// REPSTOCKPURCHASE ("Stock Sheet Purchase History - (Into Stock)"): for
// every sheet size (Sheets and Tough Sheets) of the chosen departments and
// statuses, the pieces, square metres and value received into stock in a
// period, month by month, with the average receipt a month (in the column
// HIGHAUG) and the size's ledger balance on the day after the period (in
// HIGHJUL); a size with no receipt has a row of zeros. Reading changes
// nothing (stock_size_usage.h). The rows print through REPSSALE and the
// layout "repspur".
#include "didodevo/stock/stock_size_usage.h"
#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"

namespace didodevo::reports {

inline constexpr char kPurchaseLayout[] = "repspur";

// The stock sales structure without the averages, services, purchase,
// profit and client columns.
const peldll::ReportStructure& PurchaseShape();
peldll::ReportRows RunPurchase(const stock::SizeUsageCriteria& criteria, const peldll::RunProgress& progress);

class REPSTOCKPURCHASE : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPSTOCKPURCHASE(QObject* owner = nullptr);

  void ProcessButton() override;
  void GraphButton() override;
  bool PrintReport(int mode) override;
  stock::SizeUsageCriteria Criteria();
};

}  // namespace didodevo::reports
