#pragma once
// REPSTOCKSALESRATEANALYSIS ("Stock Sales Rate Analysis"): every pair of
// stock item and client in which the client bought the item on the
// invoices of a period, on the grid of the stock special prices (whose
// price columns stay empty here). Remake items and the items of remake
// (NCR) orders are not sales; a pair is one row however often it sold.
// The rows print through the work table REPPRSCH and the layout
// "RepSAnal".
#include <vector>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kRatesLayout[] = "RepSAnal";

struct SalesRatesCriteria {
  runtime::Date start, end;
  // Empty: every one. A sheet sold toughened counts as type 5 too.
  std::vector<int> types, stock, statuses;
};

// The special prices grid: groups "Product", "Annealed", "IGU",
// "Toughened"; "Ref.", "Client", "Thick", "Stock", the five annealed, two
// IGU and twelve toughened rates, and the stock item's reference (closed).
const peldll::ReportStructure& SpecialRatesShape();
// The group headings of the shape.
std::vector<std::string> SpecialRatesGroups();
// One row per stock item and client, in the order first invoiced.
peldll::ReportRows RunSalesRates(const SalesRatesCriteria& criteria, const peldll::RunProgress& progress);
// {name and thickness, PRODUCTREF} of the active stock of the types.
runtime::Array ActiveStockOf(const std::vector<int>& types);

class REPSTOCKSALESRATEANALYSIS : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPSTOCKSALESRATEANALYSIS(QObject* owner = nullptr);

  void ProcessButton() override;
  bool PrintReport(int mode) override;
  // A change of the types fills "Stock" with their active items.
  void ListBoxSelect(QWidget* control) override;
  SalesRatesCriteria Criteria();
};

}  // namespace didodevo::reports
