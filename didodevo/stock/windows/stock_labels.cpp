/*
 * Collects the sizes to label, turns each into six text lines, writes those lines as rows of the
 * label work table and prints them through a layout. The dialog supplies the choice of sizes and
 * the number of copies, and PrintLabels runs the chain. It reads the sizes first, then takes the
 * label turn, and only then fills the table, picks the layout and prints. The row count from the
 * writing step decides whether printing goes ahead.
 */
#include "didodevo/stock/windows/stock_labels.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QVBoxLayout>

#include "didodevo/data/documents/document_turn.h"
#include "didodevo/data/documents/label.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/documents/label_rules.h"
#include "didodevo/stock/stock_balances.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

namespace {

using runtime::Value;

// A column that does not hold a number reads as 0, so callers can do arithmetic or test for 0
// without checking the type.
double Number(xbase::DataServer& t, const char* column) {
  const Value v = t.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// Reads the row sizes stands on and does not move it, so the caller must have placed the cursor. A
// CORVANREF of 0 leaves universal empty, which later gives a blank line on the label.
StockLabelSize SizeOf(const std::string& stock, xbase::DataServer& sizes) {
  StockLabelSize s;
  s.stock = stock;
  s.size = runtime::AllTrim(
      didodevo::StockSizeString(Number(sizes, "HEIGHT"), Number(sizes, "WIDTH"), Number(sizes, "LENGTH")));
  s.itemCode = Number(sizes, "ITEMCODE");
  s.productRef = Number(sizes, "PRODUCTREF");
  const double universal = Number(sizes, "CORVANREF");
  if (universal != 0) s.universal = runtime::NTrim(universal);
  return s;
}

}  // namespace

// The order here must match the columns array in WriteStockLabels, which pairs the two by index. A
// size without a universal code still yields an empty fifth entry, so the bar code stays at index
// 5 and lands in LINE20. Item code 123 gives "Item Code 123".
std::vector<std::string> StockLabelLines(const StockLabelSize& size, const std::string& company) {
  const std::string code = runtime::NTrim(size.itemCode);
  return {runtime::AllTrim(company),
          size.stock,
          size.size,
          "Item Code " + code,
          size.universal.empty() ? std::string() : "Universal " + size.universal,
          StockBarcode(size.productRef, size.itemCode)};
}

std::vector<StockLabelSize> StockLabelSizes(xbase::DataServer& stock, xbase::DataServer& sizes, bool all) {
  std::vector<StockLabelSize> out;
  // With no current item the list is empty, and PrintLabels then reports that there is nothing to
  // print.
  if (stock.eof()) return out;
  didodevo::StockDisplayRow item;
  item.product = stock.fieldGet("PRODUCT").text();
  item.type = static_cast<int>(Number(stock, "TYPE"));
  item.thick = Number(stock, "THICK");
  const std::string name = runtime::AllTrim(didodevo::StockDisplayText(item, {}));
  if (!all) {
    if (!sizes.eof()) out.push_back(SizeOf(name, sizes));
    return out;
  }
  // A table of its own, so the list keeps its place.
  didodevo::ISTOCKSIZE own(Number(stock, "PRODUCTREF"));
  if (!own.isOpen()) return out;
  for (own.goTop(); !own.eof(); own.skip(1)) out.push_back(SizeOf(name, own));
  // The sort is stable, so sizes sharing an item code keep the order in which the table gave them.
  std::stable_sort(out.begin(), out.end(),
                   [](const StockLabelSize& a, const StockLabelSize& b) { return a.itemCode < b.itemCode; });
  return out;
}

int WriteStockLabels(const std::vector<StockLabelSize>& sizes, int copies, const std::string& company) {
  didodevo::LABEL label;
  if (!label.isOpen()) return -1;
  static const char* const columns[] = {"LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE20"};
  int rows = 0;
  for (const StockLabelSize& size : sizes) {
    const std::vector<std::string> lines = StockLabelLines(size, company);
    for (int n = 0; n < copies; ++n) {
      if (!label.table().append()) return rows;
      for (size_t i = 0; i < lines.size(); ++i) {
        // A column the table lacks has position 0 and is passed over, while the other lines are
        // still written.
        const int pos = label.fieldPos(columns[i]);
        // Text longer than the column is cut to the column's own length, so a long stock name
        // loses its end.
        if (pos != 0) (void)label.fieldPut(pos, Value(runtime::Left(lines[i], label.field(pos).length)));
      }
      (void)label.fieldPut("GLASSSIZE", Value(runtime::Left(size.size, 10)));
      ++rows;
    }
  }
  // Closed before returning, so this object no longer has the table open when the caller starts
  // the print.
  label.close();
  return rows;
}

// The item's own layout counts only if PlainLayoutName returns something for it. An empty result,
// or no current item, falls through to the default.
std::string StockLabelLayout(xbase::DataServer& stock) {
  if (!stock.eof()) {
    std::string own = didodevo::documents::PlainLayoutName(stock.fieldGet("LABELFILE").text());
    if (!own.empty()) return own;
  }
  return kStockLabelLayout;
}

// The dialog holds references to both tables and reads them when a button is pressed, so they must
// outlive it and stay on the wanted rows until then.
PRINTSTOCKLABELS::PRINTSTOCKLABELS(QWidget* parent, xbase::DataServer& sizes, xbase::DataServer& stock)
    : QDialog(parent), sizes_(sizes), stock_(stock) {
  setObjectName("PRINTSTOCKLABELS");
  setWindowTitle("Print Stock Labels");
  CURRENTSIZE = new QRadioButton("Current Size", this);
  ALLSIZES = new QRadioButton("All Sizes", this);
  CURRENTSIZE->setChecked(true);
  MCOPIES = new QLineEdit("1", this);
  MCOPIES->setObjectName("MCOPIES");
  // The validator keeps typed numbers within 1 to 9999, but the field can still be left empty.
  // That converts to 0 copies, so no rows are written and PrintLabels ends with its "No Labels To
  // Print" warning.
  MCOPIES->setValidator(new QIntValidator(1, 9999, MCOPIES));
  previewButton = new QPushButton("Preview", this);
  printButton = new QPushButton("Print", this);
  cancelButton = new QPushButton("Cancel", this);
  printButton->setDefault(true);
  auto* form = new QFormLayout;
  form->addRow(CURRENTSIZE);
  form->addRow(ALLSIZES);
  form->addRow("Labels Per Size", MCOPIES);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(previewButton);
  buttons->addWidget(printButton);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  connect(previewButton, &QPushButton::clicked, this, [this] { (void)PrintLabels(1); });
  connect(printButton, &QPushButton::clicked, this, [this] { (void)PrintLabels(2); });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  CURRENTSIZE->setFocus();
}

bool PRINTSTOCKLABELS::PrintLabels(int mode) {
  const std::vector<StockLabelSize> sizes = StockLabelSizes(stock_, sizes_, ALLSIZES->isChecked());
  // The label table is the report folder's: filled and printed in its turn.
  const documents::LabelTurn turn;
  if (!turn.held()) return false;
  const int rows = WriteStockLabels(sizes, MCOPIES->text().toInt(), peldll::LicenceName());
  if (rows <= 0) {
    pel2dll::WarningMessage(rows < 0 ? "Label File Not Available - Cannot Print" : "No Labels To Print");
    return false;
  }
  const std::string layout = StockLabelLayout(stock_);
  peldll::AEmailgoprint({Value(std::string("Stock Labels"))}, 1, layout, mode, {}, layout, 1, false);
  // Reached only after the print call. The earlier exits leave the dialog open, so the choice or
  // the copies can be changed and tried again.
  accept();
  return true;
}

}  // namespace didodevo::stock
