#pragma once
// REPSTOCKSALESTOPNN ("Stock Sales Top NN"): the sales of each stock item
// over a period, month by month, from the items of the orders created (or
// invoiced) in it, with each item's share of the whole. Remake items and
// the items of remake (NCR) orders are not sales. The chosen quantity
// (units unless another is chosen) also fills the value columns, so the
// grid and the print show it. The rows print through REPSSALE and the
// layout "reptop50".
#include <vector>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kTopLayout[] = "reptop50";

struct TopSalesCriteria {
  runtime::Date start, end;
  bool invoiced = false;  // by the invoice date, else by the date created
  // Empty: every one. A sheet sold toughened counts as type 5 too.
  std::vector<int> types, departments, statuses;
  int quantity = 3;  // the share's quantity: 1 square metres, 2 value, else units
};

// The grid's shape: the stock sales structure without the client's,
// services', purchase, profit and rate columns.
const peldll::ReportStructure& TopSalesShape();
// One row per stock item sold, in the order first sold.
peldll::ReportRows RunTopSales(const TopSalesCriteria& criteria, const peldll::RunProgress& progress);

class REPSTOCKSALESTOPNN : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPSTOCKSALESTOPNN(QObject* owner = nullptr);

  void ProcessButton() override;
  void GraphButton() override;
  bool PrintReport(int mode) override;
  TopSalesCriteria Criteria();
};

}  // namespace didodevo::reports
