#pragma once
// REPSTOCKRATESSPECIAL ("Stock Special Prices"): the client special prices
// of the chosen stock, one row per special price whose client exists, with
// the annealed, IGU and toughened rates, for review. The rows are only
// taken out by Export To CSV: the report is not printed.
#include <vector>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"

namespace didodevo::reports {

struct SpecialPricesCriteria {
  std::vector<int> types, stock;  // empty: every one
};

// The stock read: the stock that can be toughened when Tough Sheets is in
// the types (or none is chosen), else the laminated stock when Laminated
// is, else every item with a type; active items of the chosen stock only.
peldll::ReportRows RunSpecialPrices(const SpecialPricesCriteria& criteria, const peldll::RunProgress& progress);

class REPSTOCKRATESSPECIAL : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPSTOCKRATESSPECIAL(QObject* owner = nullptr);

  void ProcessButton() override;
  // A change of the types fills "Stock" with their active items.
  void ListBoxSelect(QWidget* control) override;
  SpecialPricesCriteria Criteria();
  // A double click or "Client Details": the row's client.
  Q_INVOKABLE bool CDCSHOWCLIENT();
};

}  // namespace didodevo::reports
