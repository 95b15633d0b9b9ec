#pragma once
// REPSTOCKTAKE ("Stock Take"): the stock take sheet of one stock type, each
// stock size (Units and Manufactured: each item) with its bar-code text and
// the quantity the ledger holds as at a date, for the counters to check
// against the shelves. The lines go into the work table REPPRICE and print
// through the layout "repstake.rpt"; the dialog stays open for the next
// type or date. Reading changes nothing.
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace quil {
class DateSle;
}

namespace didodevo::reports {

inline constexpr char kStockTakeLayout[] = "repstake.rpt";

struct StockSheetCriteria {
  int type = 0;  // the list's value; 0 none chosen
  runtime::Date asAt;
  bool lastTake = false;  // the latest stock take on or before asAt, not the latest row
  bool inactive = false;  // inactive items and sizes listed too
  bool negative = false;  // a negative balance shown as it is, not as 0
};

struct StockSheetLine {
  std::string item, size, barcode;
  double quantity = 0;
  bool operator==(const StockSheetLine&) const = default;
};

// The stock read for a chosen type: Tough Sheets, Manufactured, Lengths
// and Units their own; any other choice (Laminated, none) Sheets.
int StockSheetStockType(int chosen);
// The sheet's lines in the stock's order, sizes by height and width;
// advance (when given) is asked once per stock item and stops the reading
// when it answers false (the lines so far are kept).
std::vector<StockSheetLine> StockSheetLines(const StockSheetCriteria& criteria,
                                            const std::function<bool()>& advance = {});
// Empties REPPRICE and writes the lines; the rows written, -1 when the work
// table did not open.
int WriteStockTakeSheet(const std::vector<StockSheetLine>& lines);

class REPSTOCKTAKE : public QDialog {
  Q_OBJECT

 public:
  explicit REPSTOCKTAKE(QWidget* parent = nullptr);

  QListWidget* PRODUCTTYPE = nullptr;
  QCheckBox* STOCKTAKEBOX = nullptr;
  quil::DateSle* MSTOCKDATE = nullptr;
  QCheckBox* INACTIVEBOX = nullptr;
  QCheckBox* SHOWNEGATIVEBOX = nullptr;
  QPushButton* previewButton = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* cancelButton = nullptr;

  StockSheetCriteria Criteria() const;
  // Fills the work table and prints it (1 preview, 2 print, 3 to 5 PDF);
  // false after "No Items Found." when no line was gathered.
  Q_INVOKABLE bool PrintReport(int mode);
  Q_INVOKABLE void PREVIEWBUTTON() { (void)PrintReport(1); }
  Q_INVOKABLE void PRINTBUTTON() { (void)PrintReport(2); }
  Q_INVOKABLE void CANCELBUTTON() { close(); }
};

}  // namespace didodevo::reports
