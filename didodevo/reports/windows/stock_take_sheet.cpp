/*
 * Gathers the lines of a stock take sheet, writes them to the REPPRICE work table and prints them
 * from a dialog. Criteria turns the dialog's boxes into a StockSheetCriteria, StockSheetLines
 * reads stock, sizes and ledger into memory, and WriteStockTakeSheet copies the result to the
 * table. PrintReport ties these together and depends on their order: valid date, report turn,
 * reading, writing, then the layout.
 */
#include "didodevo/reports/windows/stock_take_sheet.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/data/reports/repprice.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/stock/stock_balances.h"
#include "didodevo/stock/windows/stock_report_common.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/progress.h"
#include "peldll/app/report_print.h"
#include "peldll/reports/report_turn.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/date_edits.h"
#include "peldll/windows/typed_date.h"

namespace didodevo::reports {

using runtime::Value;

// Codes 2 to 5 stand for themselves and everything else falls back to 1: 4 gives 4, while 0
// (nothing chosen) and 6 both give 1. PrintReport uses the same mapping for its count, so the
// progress range fits the stock that is read.
int StockSheetStockType(int chosen) {
  switch (chosen) {
    case 2:
    case 3:
    case 4:
    case 5:
      return chosen;
    default:
      return 1;
  }
}

std::vector<StockSheetLine> StockSheetLines(const StockSheetCriteria& c, const std::function<bool()>& advance) {
  std::vector<StockSheetLine> lines;
  const int type = StockSheetStockType(c.type);
  // These two types are listed per item: one line with an empty size, a bar code made with size
  // code 0, and the item's own QUANTITY field. The ledger is not consulted for them, so the date,
  // last take and negative choices do not change their lines.
  const bool wholeItems = c.type == 2 || c.type == 3;
  didodevo::ISTOCKS stock(type);
  didodevo::STOCKLEVEL ledger;
  if (!stock.isOpen()) return lines;
  for (bool more = !stock.eof(); more && !stock.eof(); more = stock.skip(1)) {
    // Asked before the inactive test, so it is called for skipped items too and keeps step with a
    // count of the whole stock. An empty function means the reading cannot be stopped.
    if (advance && !advance()) break;
    if (didodevo::stock::Inactive(stock) && !c.inactive) continue;
    const double ref = didodevo::stock::Number(stock, "PRODUCTREF");
    const std::string name = stock.STOCKDISPLAY();
    if (wholeItems) {
      lines.push_back(
          {name, std::string(), didodevo::stock::StockBarcode(ref, 0), didodevo::stock::Number(stock, "QUANTITY")});
      continue;
    }
    didodevo::ISTOCKSIZE sizes(ref);
    if (!sizes.isOpen()) continue;
    for (bool on = !sizes.eof(); on && !sizes.eof(); on = sizes.skip(1)) {
      // Tested apart from the item: an active item can still lose some of its sizes here, and one
      // with no size left gives no line at all.
      if (stock::Inactive(sizes) && !c.inactive) continue;
      const double itemCode = stock::Number(sizes, "ITEMCODE");
      // The date, last take and negative choices are all handed to StoredLevelOn; only the balance
      // of its answer goes on the sheet.
      const stock::LevelOn level = stock::StoredLevelOn(ledger, c.asAt, itemCode, c.lastTake, c.negative);
      lines.push_back({name, runtime::AllTrim(sizes.SIZESTRING()), stock::StockBarcode(ref, itemCode), level.balance});
    }
  }
  return lines;
}

int WriteStockTakeSheet(const std::vector<StockSheetLine>& lines) {
  didodevo::REPPRICE sheet;
  if (!sheet.isOpen()) return -1;
  int rows = 0;
  for (const StockSheetLine& line : lines) {
    // A failed append ends the writing, and the result counts only the rows before it: if the
    // third of five fails, 2 is returned.
    if (!sheet.table().append()) break;
    (void)sheet.fieldPut("ITEM", Value(runtime::Left(line.item, 60)));
    (void)sheet.fieldPut("SIZE", Value(runtime::Left(line.size, 15)));
    (void)sheet.fieldPut("BARCODE", Value(line.barcode));
    (void)sheet.fieldPut("PRICE", Value(line.quantity));
    ++rows;
  }
  // Closed here so that this object no longer holds the table when the caller goes on to print.
  sheet.close();
  return rows;
}

REPSTOCKTAKE::REPSTOCKTAKE(QWidget* parent) : QDialog(parent) {
  setObjectName("REPSTOCKTAKE");
  setWindowTitle("Stock Take");
  PRODUCTTYPE = new QListWidget(this);
  PRODUCTTYPE->setObjectName("PRODUCTTYPE");
  PRODUCTTYPE->setToolTip("Select The Stock Type - Only 1 Is Allowed");
  PRODUCTTYPE->setSelectionMode(QAbstractItemView::SingleSelection);
  for (const didodevo::settings::CodePair& t : didodevo::settings::ASTOCKTYPES(false)) {
    auto* item = new QListWidgetItem(QString::fromStdString(t.text), PRODUCTTYPE);
    // The type's code travels with the list entry, so Criteria does not depend on the order of the
    // list.
    item->setData(Qt::UserRole, t.code);
  }
  STOCKTAKEBOX = new QCheckBox("As At Last Stock Take", this);
  STOCKTAKEBOX->setObjectName("STOCKTAKEBOX");
  STOCKTAKEBOX->setToolTip("Calculate Stock Levels Upto The Last Stock Take Date On Or Prior To Date Below");
  MSTOCKDATE = new quil::DateSle(this);
  MSTOCKDATE->setObjectName("MSTOCKDATE");
  MSTOCKDATE->setToolTip("Calculate Stock Levels Upto And Including This Date");
  MSTOCKDATE->setValue(Value(runtime::Date::Today()));
  INACTIVEBOX = new QCheckBox("Display Inactive Stock Items", this);
  INACTIVEBOX->setObjectName("INACTIVEBOX");
  SHOWNEGATIVEBOX = new QCheckBox("Display Negative Stock Levels", this);
  SHOWNEGATIVEBOX->setObjectName("SHOWNEGATIVEBOX");
  previewButton = new QPushButton("Preview", this);
  printButton = new QPushButton("Print", this);
  cancelButton = new QPushButton("Cancel", this);
  // Enter in the dialog therefore prints rather than previews.
  printButton->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Stock Type", this), 0, 0, 1, 2);
  grid->addWidget(PRODUCTTYPE, 1, 0, 1, 2);
  grid->addWidget(STOCKTAKEBOX, 2, 0, 1, 2);
  grid->addWidget(new QLabel("As At", this), 3, 0);
  grid->addWidget(MSTOCKDATE, 3, 1);
  grid->addWidget(INACTIVEBOX, 4, 0, 1, 2);
  grid->addWidget(SHOWNEGATIVEBOX, 5, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(previewButton);
  buttons->addWidget(printButton);
  buttons->addWidget(cancelButton);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 2, 6, 1);
  connect(previewButton, &QPushButton::clicked, this, &REPSTOCKTAKE::PREVIEWBUTTON);
  connect(printButton, &QPushButton::clicked, this, &REPSTOCKTAKE::PRINTBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &REPSTOCKTAKE::CANCELBUTTON);
  PRODUCTTYPE->setFocus();
}

StockSheetCriteria REPSTOCKTAKE::Criteria() const {
  StockSheetCriteria c;
  const QList<QListWidgetItem*> chosen = PRODUCTTYPE->selectedItems();
  // With nothing selected the type stays 0, which StockSheetStockType reads as 1.
  if (!chosen.isEmpty()) c.type = chosen.front()->data(Qt::UserRole).toInt();
  c.asAt = peldll::DateShown(MSTOCKDATE);
  c.lastTake = STOCKTAKEBOX->isChecked();
  c.inactive = INACTIVEBOX->isChecked();
  c.negative = SHOWNEGATIVEBOX->isChecked();
  return c;
}

bool REPSTOCKTAKE::PrintReport(int mode) {
  // The sheet fills the report folder's REPPRICE and prints under its turn.
  const peldll::ReportPrint print;
  // Checked first, so a date that is refused ends the call before a report turn is taken or
  // anything is read.
  if (!peldll::DateTyped(MSTOCKDATE, nullptr)) return false;
  // The turn goes by the work table's file name and must be held before WriteStockTakeSheet
  // touches that table.
  if (!peldll::TakeReportTurn(std::string(didodevo::REPPRICE::Description().file))) return false;
  const StockSheetCriteria c = Criteria();
  std::vector<StockSheetLine> lines;
  {
    unsigned count = 0;
    {
      // Opened only to count the items; the inner block closes it before StockSheetLines opens the
      // stock for itself.
      didodevo::ISTOCKS stock(StockSheetStockType(c.type));
      if (stock.isOpen()) count = stock.keyCount();
    }
    // The range is at least 1, also for empty or unreadable stock. The enclosing block ends the
    // progress window before a message or the print appears.
    peldll::Progress progress(this, 1, static_cast<int>(count == 0 ? 1 : count), "Stock Take");
    progress.Show();
    lines = StockSheetLines(c, [&] { return progress.Advance(); });
  }
  // Covers both 0 rows and the -1 of a table that did not open. A reading stopped by the user also
  // comes through here, and the lines gathered up to then are printed.
  if (WriteStockTakeSheet(lines) <= 0) {
    pel2dll::WarningMessage("No Items Found.");
    return false;
  }
  const QList<QListWidgetItem*> chosen = PRODUCTTYPE->selectedItems();
  const std::string typeText = chosen.isEmpty() ? std::string() : chosen.front()->text().toStdString();
  // The layout's base name names an exported file.
  peldll::AEmailgoprint(
      {Value(std::string("Stock Take"))}, 1, kStockTakeLayout, mode,
      {Value(peldll::LicenceName()), Value(std::string("Stock Take")), Value(runtime::DTOC(c.asAt)), Value(typeText)},
      "repstake", 1, false);
  return true;
}

}  // namespace didodevo::reports
