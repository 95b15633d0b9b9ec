#pragma once
// REPSTOCKITEMMOVEMENTHISTORY ("Stock Size Movement History - <stock> -
// <size>"): every movement of one stock size, in date and time order, with
// the pieces in stock after it. A receipt adds, a sale, a cut and a
// breakage take off (never below 0) and a stock take stands on its count,
// the ledger's own balance rule applied movement by movement. Reading
// changes nothing. The rows print through REPSMOVE and the layout
// "repsimh".
#include <string>

#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"

namespace didodevo::stock {

inline constexpr char kMovementHistoryLayout[] = "repsimh";

// "In", "Out", "Stock Take", "Cut", "Breakage"; empty for another type.
std::string MovementText(int moveType);

// The columns of REPSMOVE, in its order.
const peldll::ReportStructure& MovementHistoryShape();
// The movements of the size itemCode, first to last.
peldll::ReportRows RunMovementHistory(double itemCode, const peldll::RunProgress& progress = peldll::NoProgress);

class REPSTOCKITEMMOVEMENTHISTORY : public peldll::ReportCentre {
  Q_OBJECT

 public:
  // stock: on the size's stock item; sizes: on the size.
  REPSTOCKITEMMOVEMENTHISTORY(QObject* owner, xbase::DataServer& stock, xbase::DataServer& sizes);

  double itemCode() const { return itemCode_; }
  void ProcessButton() override;
  bool PrintReport(int mode) override;

 private:
  double itemCode_ = 0;
};

}  // namespace didodevo::stock
