#pragma once
// REPSTOCKSIZEUSE ("Stock Size Usage"): how much of each stock size went
// out, was cut and broken in a period, month by month, in units, square
// metres and value, for the chosen departments and statuses; "Save Ave Ms"
// writes each size's weekly average and its minimum, maximum and re-order
// quantities from it (stock_size_usage.h holds the rules). The rows print
// through the work table REPSSALE and the layout "repssize".
#include <vector>

#include "didodevo/stock/stock_size_usage.h"
#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"

namespace didodevo::reports {

inline constexpr char kSizeUseLayout[] = "repssize";

// The grid's shape: the stock sales structure with the client, status,
// department, services, purchase, profit, rate and share columns closed and
// "Stock", "Ave Week Unit" for the product and the unit average.
const peldll::ReportStructure& SizeUseShape();
// The rows of the usage in the shape's column order.
peldll::ReportRows RunSizeUse(const stock::SizeUsageCriteria& criteria, const peldll::RunProgress& progress);
// Back from the shown rows: each row's size and weekly average.
std::vector<stock::SizeUsageRow> SizeUseRows(xbase::MemTable& rows);

class REPSTOCKSIZEUSE : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPSTOCKSIZEUSE(QObject* owner = nullptr);

  void ProcessButton() override;
  void GraphButton() override;
  bool PrintReport(int mode) override;
  // After "Confirm Save Averages To Stock?": every row's size (the rows on
  // show, selected or not).
  Q_INVOKABLE void SAVEWEEKLYAVERAGE();

  stock::SizeUsageCriteria Criteria();
};

}  // namespace didodevo::reports
