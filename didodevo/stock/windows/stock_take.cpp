/*
 * Keeps the entered lines twice: in lines_, which is what gets saved, and in the in-memory table
 * work_, which the grid shows. The two are matched by position, line i being record i + 1.
 * Scanning appends rows straight to the table, so adding, deleting, saving and cancelling first
 * call PickUpScanned to copy those rows into lines_. Changes are then made to lines_, and Refill
 * rebuilds the table from it.
 */
#include "didodevo/stock/windows/stock_take.h"
#include "peldll/windows/typed_date.h"

#include <QBoxLayout>
#include <algorithm>
#include <QHBoxLayout>

#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/decision.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

namespace {

double Number(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

quil::quillet* NumberEdit(QWidget* parent, const char* column, int width, const char* name) {
  auto* e = new quil::quillet(parent);
  e->SetFieldSpec({column, 'N', width, 0});
  e->setObjectName(QString::fromLatin1(name));
  e->FocusSelect = 0;
  return e;
}

}  // namespace

// The base gets no table because work_ is a member and is built only after it; the grid is
// attached in the body. Refill passes its values by position, so the order of the fields here must
// match the one there.
STOCKTAKE::STOCKTAKE(QObject* owner, const std::string& caption, int mode, double stationRef,
                     const std::string& description)
    : BrowseData(owner, nullptr, {}),
      mode_(mode),
      stationRef_(stationRef),
      description_(runtime::AllTrim(description)),
      work_(std::make_unique<xbase::MemTable>(std::vector<xbase::FieldSpec>{{"PRODUCTREF", 'N', 4, 0},
                                                                            {"STOCK", 'C', 50, 0},
                                                                            {"HEIGHT", 'N', 4, 0},
                                                                            {"WIDTH", 'N', 4, 0},
                                                                            {"QUANTITY", 'N', 8, 0},
                                                                            {"SAVED", 'L', 1, 0},
                                                                            {"ITEMCODE", 'N', 6, 0}})) {
  setObjectName("STOCKTAKE");
  setWindowTitle(QString::fromStdString(caption));
  oGrid->use(work_.get(), {"PRODUCTREF", "STOCK", "HEIGHT", "WIDTH", "QUANTITY", "SAVED", "ITEMCODE"});
  const std::pair<const char*, const char*> captions[] = {
      {"PRODUCTREF", "Ref"},    {"STOCK", "Stock"}, {"HEIGHT", "Height"},     {"WIDTH", "Width"},
      {"QUANTITY", "Quantity"}, {"SAVED", "Saved"}, {"ITEMCODE", "Item Code"}};
  for (const auto& [field, text] : captions) {
    if (auto* c = oGrid->getColumn(field)) c->setCaption(text);
  }
  if (auto* c = oGrid->getColumn("ITEMCODE")) c->setWidth(100);
  oGrid->SetColorCondition({});
  oGrid->SetWindow({}, {}, 0);
  setAMenu({1, 4});

  itemCode = NumberEdit(this, "ITEMCODE", 6, "ITEMCODE");
  quantity = NumberEdit(this, "QUANTITY", 8, "QUANTITY");
  // Starting at 1 lets a single piece be entered by its item code alone.
  quantity->setValue(runtime::Value(1.0));
  addButton = new QPushButton("Add", this);
  addButton->setObjectName("ADDBUTTON");
  DTAKE = new quil::DateSle(this);
  DTAKE->setObjectName("DTAKE");
  DTAKE->setValue(runtime::Value(runtime::Date::Today()));
  saveButton = new QPushButton("Save", this);
  saveButton->setObjectName("SAVEBUTTON");
  cancelButton = new QPushButton("Cancel", this);
  cancelButton->setObjectName("CANCELBUTTON");
  auto* row = new QHBoxLayout;
  row->addWidget(new peldll::PelFixedText(this, "Item Code:"));
  row->addWidget(itemCode);
  row->addWidget(new peldll::PelFixedText(this, "Quantity:"));
  row->addWidget(quantity);
  row->addWidget(addButton);
  row->addSpacing(16);
  row->addWidget(new peldll::PelFixedText(this, mode_ == 8 ? "Cut Date" : "Stock Take Date:"));
  row->addWidget(DTAKE);
  row->addStretch(1);
  row->addWidget(saveButton);
  row->addWidget(cancelButton);
  // The cast gives null when the window's layout is not a box layout, and the row is then not
  // added to it.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
    box->setDirection(QBoxLayout::TopToBottom);
    box->setContentsMargins(0, 0, 0, 6);
    box->addLayout(row);
  }
  connect(addButton, &QPushButton::clicked, this, [this] { AddFromEdits(); });
  connect(saveButton, &QPushButton::clicked, this, [this] { SAVEDATA(); });
  connect(cancelButton, &QPushButton::clicked, this, [this] { CANCELBUTTON(); });
}

// Members are destroyed before the base class, so the grid must let go of work_ here or it would
// be left pointing at a freed table.
STOCKTAKE::~STOCKTAKE() { oGrid->use(nullptr); }

bool STOCKTAKE::AddItem(double code, double count) {
  // Must come before the new line is added: Refill empties the table, and scanned rows not yet in
  // lines_ would go with it. With 2 lines and 3 rows, row 3 becomes the third line and the new one
  // the fourth.
  PickUpScanned();
  didodevo::STOCKSIZE sizes;
  // The tests run left to right, so the seek happens only in an open table with its order set. A
  // failure at any step gives the same message and adds nothing.
  if (!sizes.isOpen() || !sizes.setOrder("ITEMCODE") || !sizes.seek(runtime::Value(code)) || sizes.eof()) {
    pel2dll::WarningMessage("Item Code : " + runtime::AllTrim(runtime::Str(code, 6)) + " Not Found");
    return false;
  }
  StockTakeLine line;
  line.productRef = Number(sizes, "PRODUCTREF");
  line.itemCode = code;
  line.height = Number(sizes, "HEIGHT");
  line.width = Number(sizes, "WIDTH");
  line.quantity = count;
  didodevo::STOCKLOOKUP stock;
  // The display text is optional: when the lookup table does not open, the line is still added
  // with an empty text.
  line.stock = stock.isOpen() ? stock.STOCKDISPLAYSEEK(line.productRef) : std::string();
  lines_.push_back(line);
  Refill();
  return true;
}

void STOCKTAKE::ADDRECORD() {
  const auto scan = gui::Services::shell().offered(kStockTakeScan);
  if (!scan) {
    AddFromEdits();
    return;
  }
  PickUpScanned();
  scan(*this, description_, mode_ == 8 ? "Stock Size Usage" : "");
}

// Finds new rows by count alone, which works because rows are appended at the end and Refill keeps
// the older ones in step with lines_. Records count from 1: with 3 lines and 5 rows, records 4 and
// 5 are read. The SAVED column is not read, so a new line keeps the default of StockTakeLine.
void STOCKTAKE::PickUpScanned() {
  const uint32_t rows = work_->recCount();
  if (rows <= lines_.size()) return;
  // The position is put back after the loop, since DeleteRecord falls back on the current record
  // when no row is selected.
  const uint32_t at = work_->recNo();
  for (uint32_t rec = static_cast<uint32_t>(lines_.size()) + 1; rec <= rows; ++rec) {
    if (!work_->goTo(rec)) break;
    StockTakeLine line;
    line.productRef = Number(*work_, "PRODUCTREF");
    line.itemCode = Number(*work_, "ITEMCODE");
    line.height = Number(*work_, "HEIGHT");
    line.width = Number(*work_, "WIDTH");
    line.quantity = Number(*work_, "QUANTITY");
    line.stock = runtime::AllTrim(work_->fieldGet("STOCK").text());
    lines_.push_back(line);
  }
  (void)work_->goTo(at);
}

void STOCKTAKE::AddFromEdits() {
  const runtime::Value code = itemCode->value();
  const runtime::Value count = quantity->value();
  // An empty or zero code gives no message; the cursor just goes back to the code.
  if (!code.isNumber() || code.number() == 0) {
    itemCode->setFocus();
    return;
  }
  // A quantity that is not a number is entered as 0. The edits are reset only on success, so an
  // unknown code stays there to be corrected.
  if (AddItem(code.number(), count.isNumber() ? count.number() : 0)) {
    itemCode->setValue(runtime::Value(0.0));
    quantity->setValue(runtime::Value(1.0));
    itemCode->setFocus();
  }
}

// Rebuilding numbers the records from 1 in the order of lines_, which PickUpScanned and
// DeleteRecord rely on. It also moves the grid back to the first row.
void STOCKTAKE::Refill() {
  (void)work_->zap();
  for (const StockTakeLine& l : lines_) {
    (void)work_->appendRow({runtime::Value(l.productRef), runtime::Value(l.stock), runtime::Value(l.height),
                            runtime::Value(l.width), runtime::Value(l.quantity), runtime::Value(l.saved),
                            runtime::Value(l.itemCode)});
  }
  work_->goTop();
  oGrid->refresh();
}

void STOCKTAKE::DeleteRecord() {
  PickUpScanned();
  if (lines_.empty() || work_->eof()) return;
  if (!peldll::IfDeleteRecords("Confirm Delete Highlighted Item(s)?")) return;
  std::vector<uint32_t> recnos = oGrid->selectedRecnos();
  if (recnos.empty()) recnos.push_back(work_->recNo());
  std::vector<StockTakeLine> kept;
  for (size_t i = 0; i < lines_.size(); ++i) {
    // Record numbers are one higher than indexes. With records 2 and 4 of 5 selected, indexes 1
    // and 3 are dropped, and Refill renumbers the remaining three as 1 to 3.
    if (std::find(recnos.begin(), recnos.end(), static_cast<uint32_t>(i + 1)) == recnos.end()) {
      kept.push_back(lines_[i]);
    }
  }
  // Only the list loses them: a saved line's movement stays.
  lines_ = std::move(kept);
  Refill();
}

int STOCKTAKE::SAVEDATA() {
  PickUpScanned();
  runtime::Date date;
  // The date is checked before any line is handed over, so a bad one leaves the whole list as it
  // was.
  if (!peldll::DateTyped(DTAKE, &date)) return 0;  // told; nothing saved
  // A blank date counts as today. Refill afterwards redraws the grid, with its SAVED column, from
  // lines_ as the call left it.
  const int saved = SaveStockTake(lines_, mode_, stationRef_, date.isBlank() ? runtime::Date::Today() : date);
  Refill();
  return saved;
}

bool STOCKTAKE::CANCELBUTTON() {
  PickUpScanned();
  // The first unsaved line decides: the question is asked once at most, and an empty or fully
  // saved list closes without it.
  for (const StockTakeLine& l : lines_) {
    if (l.saved) continue;
    if (!peldll::IfDecisionEnterFirst("Exit Stock", "Stock Has Not Been Saved - Confirm Exit", {})) return false;
    break;
  }
  close();
  return true;
}

}  // namespace didodevo::stock
