/*
 * Builds the entry form for one client's special prices on one stock product and stores them
 * through the list's own view. The constructor fills the product list, lays out the price groups
 * and, for an existing row, calls Load. SAVEBUTTON either appends a row inside a scoped change or
 * checks for a duplicate and locks the current row; Put then writes the fields, and the change is
 * committed or the lock released. EachEdit ties columns to edits for loading, writing and undoing
 * alike.
 */
#include "didodevo/pricing/special_stock_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>
#include <utility>
#include <vector>

#include "didodevo/data/services/special_writes.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_helpers.h"
#include "peldll/tables/row_lock.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/quillet_edit.h"

namespace pricing {

namespace {

// Numbers get room for one digit more than the field, so width 7 shows eight and width 4 shows
// five. Text gets room for 18 characters only, though a label field holds 40; longer labels scroll
// in the edit.
quil::quillet* Edit(QWidget* parent, const std::string& column, char type, int width, int decimals) {
  auto* e = new quil::quillet(parent);
  e->setObjectName(QString::fromStdString("M" + column));
  e->SetFieldSpec({column, type, width, decimals});
  const int chars = type == 'C' ? 18 : width + 1;
  e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(chars, '9')) + 14);
  return e;
}

QGroupBox* Box(QWidget* parent, const char* caption) {
  auto* g = new QGroupBox(caption, parent);
  QFont bold = g->font();
  bold.setBold(true);
  g->setFont(bold);
  return g;
}

// Child widgets take over the bold font of their group box, so this sets a normal one on each and
// leaves just the caption bold. It reaches only widgets that exist already, so it must be called
// after the box is filled.
void Plain(QGroupBox* g) {
  QFont f = g->font();
  f.setBold(false);
  for (QWidget* w : g->findChildren<QWidget*>()) w->setFont(f);
}

}  // namespace

SPECIALSTOCKFORM::SPECIALSTOCKFORM(QObject*, peldll::TableObject& view, bool adding, double clientRef,
                                   const std::string& clientName)
    : PelDataWindowBase(nullptr), view_(view), adding_(adding), client_(clientRef) {
  setObjectName("SPECIALSTOCKFORM");
  setWindowTitle("Special Stock Price Details");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  layout->addLayout(top);
  MCLIENTREF = new QLineEdit(QString::fromStdString(runtime::AllTrim(clientName)), this);
  MCLIENTREF->setObjectName("MCLIENTREF");
  MCLIENTREF->setReadOnly(true);
  MCLIENTREF->setFocusPolicy(Qt::NoFocus);
  MPRODUCTREF = new QComboBox(this);
  MPRODUCTREF->setObjectName("MPRODUCTREF");
  // Must stay the first entry: Load falls back to index 0, and Put takes index 0 to mean that
  // there is no product name to store.
  MPRODUCTREF->addItem("Adjustment", 0.0);
  {
    didodevo::STOCKALPHA stock;
    for (; stock.isOpen() && !stock.eof(); stock.skip()) {
      const runtime::Value ref = stock.fieldGet("PRODUCTREF");
      MPRODUCTREF->addItem(QString::fromStdString(stock.STOCKDISPLAY()), ref.isNumber() ? ref.number() : 0.0);
    }
  }
  saveButton = new peldll::ButtonSaveExit(this, "Save");
  saveButton->setObjectName("SAVEBUTTON");
  saveButton->setDefault(true);
  cancelButton = new peldll::ButtonCancel(this);
  cancelButton->setObjectName("CANCEL");
  top->addWidget(new QLabel("Client:", this), 0, 0);
  top->addWidget(MCLIENTREF, 0, 1);
  top->addWidget(saveButton, 0, 2);
  top->addWidget(new QLabel("Stock:", this), 1, 0);
  top->addWidget(MPRODUCTREF, 1, 1);
  top->addWidget(cancelButton, 1, 2);
  top->setColumnStretch(1, 1);

  auto* groups = new QHBoxLayout;
  layout->addLayout(groups);
  auto* left = new QVBoxLayout;
  groups->addLayout(left);
  QGroupBox* annealed = Box(this, "Annealed");
  {
    auto* g = new QGridLayout(annealed);
    g->addWidget(new QLabel("Price", annealed), 0, 1, Qt::AlignHCenter);
    // Captions and columns do not share names: "Blocks:" edits PACK, "Sheets:" edits BLOCK and
    // "Sqs Cts:" edits SHEETS. The edits array below must keep this order, since i picks from
    // both.
    const std::pair<const char*, const char*> rows[] = {
        {"Cases:", "CASES"}, {"Blocks:", "PACK"}, {"Sheets:", "BLOCK"}, {"Sqs Cts:", "SHEETS"}, {"Blocks Cts:", "CUT"}};
    quil::quillet** edits[] = {&MCASES, &MPACK, &MBLOCK, &MSHEETS, &MCUT};
    for (int i = 0; i < 5; ++i) {
      g->addWidget(new QLabel(rows[i].first, annealed), i + 1, 0);
      *edits[i] = Edit(annealed, rows[i].second, 'N', 7, 2);
      g->addWidget(*edits[i], i + 1, 1);
    }
  }
  QGroupBox* igu = Box(this, "IGU");
  {
    auto* g = new QGridLayout(igu);
    g->addWidget(new QLabel("Price", igu), 0, 1, Qt::AlignHCenter);
    g->addWidget(new QLabel("Annealed:", igu), 1, 0);
    g->addWidget(new QLabel("Toughened:", igu), 2, 0);
    MIGUANN = Edit(igu, "IGUANN", 'N', 7, 2);
    MIGUTOUGH = Edit(igu, "IGUTOUGH", 'N', 7, 2);
    g->addWidget(MIGUANN, 1, 1);
    g->addWidget(MIGUTOUGH, 2, 1);
  }
  Plain(annealed);
  Plain(igu);
  left->addWidget(annealed);
  left->addWidget(igu);
  left->addStretch();
  QGroupBox* tough = Box(this, "Toughened");
  {
    auto* g = new QGridLayout(tough);
    const char* heads[] = {"Label", "Price", "Min Qty", "Max Qty"};
    for (int c = 0; c < 4; ++c) g->addWidget(new QLabel(heads[c], tough), 0, c, Qt::AlignHCenter);
    // n counts from 1 to match both the column names and the grid rows below the headings, while
    // the arrays count from 0: n = 12 puts LABEL12 in MLABEL[11].
    for (int n = 1; n <= 12; ++n) {
      const std::string s = std::to_string(n);
      MLABEL[n - 1] = Edit(tough, "LABEL" + s, 'C', 40, 0);
      MTOUGH[n - 1] = Edit(tough, "TOUGH" + s, 'N', 7, 2);
      MMIN[n - 1] = Edit(tough, "MIN" + s, 'N', 4, 0);
      MMAX[n - 1] = Edit(tough, "MAX" + s, 'N', 4, 0);
      g->addWidget(MLABEL[n - 1], n, 0);
      g->addWidget(MTOUGH[n - 1], n, 1);
      g->addWidget(MMIN[n - 1], n, 2);
      g->addWidget(MMAX[n - 1], n, 3);
    }
  }
  Plain(tough);
  groups->addWidget(tough, 1);
  connect(saveButton, &QPushButton::clicked, this, &SPECIALSTOCKFORM::SAVEBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
  if (!adding_) Load();
}

namespace {

// The form's edits with their columns, in the order they are written.
template <class F>
void EachEdit(SPECIALSTOCKFORM& f, F&& fn) {
  // Seven fixed columns and twelve rows of four make 55. Load, Put and the copy taken in
  // SAVEBUTTON all walk this list, so an edit missing here would be neither shown, written nor put
  // back.
  const std::pair<const char*, quil::quillet*> fixed[] = {
      {"CASES", f.MCASES}, {"PACK", f.MPACK},     {"BLOCK", f.MBLOCK},      {"SHEETS", f.MSHEETS},
      {"CUT", f.MCUT},     {"IGUANN", f.MIGUANN}, {"IGUTOUGH", f.MIGUTOUGH}};
  for (const auto& [column, edit] : fixed) fn(std::string(column), edit);
  for (int n = 1; n <= 12; ++n) {
    const std::string s = std::to_string(n);
    fn("LABEL" + s, f.MLABEL[n - 1]);
    fn("TOUGH" + s, f.MTOUGH[n - 1]);
    fn("MIN" + s, f.MMIN[n - 1]);
    fn("MAX" + s, f.MMAX[n - 1]);
  }
}

}  // namespace

void SPECIALSTOCKFORM::Load() {
  if (!view_.isOpen() || view_.eof()) return;
  const runtime::Value ref = view_.fieldGet("PRODUCTREF");
  const int at = MPRODUCTREF->findData(ref.isNumber() ? ref.number() : 0.0);
  // A product that is not in the list shows as "Adjustment". The box therefore has a current entry
  // in any case, and SAVEBUTTON reads its number without a test.
  MPRODUCTREF->setCurrentIndex(at >= 0 ? at : 0);
  EachEdit(*this, [&](const std::string& column, quil::quillet* e) { e->setValue(view_.fieldGet(column)); });
}

// Needs the view on a row that is already appended or locked. After the first refused write ok
// stays false and the later edits are passed over, but the earlier columns are not undone here.
bool SPECIALSTOCKFORM::Put() {
  bool ok = view_.fieldPut("PRODUCTREF", runtime::Value(MPRODUCTREF->currentData().toDouble()));
  const std::string product = MPRODUCTREF->currentIndex() > 0 ? MPRODUCTREF->currentText().toStdString() : "";
  ok = ok && view_.fieldPut("PRODUCT", runtime::Value(product));
  EachEdit(*this, [&](const std::string& column, quil::quillet* e) {
    if (!ok) return;
    runtime::Value v = e->value();
    // An emptied number is stored as 0; a label goes to the table as typed, blank or not.
    if (e->type() != 'C' && !v.isNumber()) v = runtime::Value(0.0);
    ok = view_.fieldPut(column, v);
  });
  return ok;
}

bool SPECIALSTOCKFORM::SAVEBUTTON() {
  const double product = MPRODUCTREF->currentData().toDouble();
  // The warning text follows the view's table; a view without a pair rule gets the stock wording.
  // It is used for a changed row, while a new one shows the message that AppendSpecialRow returns.
  const didodevo::services::PairRule* rule = didodevo::services::PairRuleOf(view_);
  const std::string duplicate(rule ? rule->duplicateText : didodevo::services::kDuplicateStock);
  // A new row and its key are one change under the table's file lock.
  std::optional<pel3dll::ScopedChange> added;
  if (adding_) {
    // Opened in place, so that the change lasts beyond this branch until Put has written the
    // prices and commit is called. Each return before that ends it uncommitted.
    added.emplace(nullptr, nullptr);
    const xbase::Status st = didodevo::services::AppendSpecialRow(*added, view_, client_, product);
    if (!st.ok()) {
      pel2dll::WarningMessage(st.message());
      return false;  // the form stays with what was typed
    }
  } else {
    const uint32_t rec = view_.recNo();
    const uint32_t other = didodevo::services::FindPairRow(view_, client_, product);
    if (other != 0 && other != rec) {
      pel2dll::WarningMessage(duplicate);
      return false;
    }
    // goTo takes the view to the row number noted before the search, so that the lock is asked for
    // on the row being changed.
    if (!view_.goTo(rec) || !pel2dll::RecLockNS(view_)) return false;  // told by the helper
    // Checked again under the lock: another workstation may have added it.
    const uint32_t again = didodevo::services::FindPairRow(view_, client_, product);
    if (again != 0 && again != rec) {
      (void)peldll::Release(view_.table());
      pel2dll::WarningMessage(duplicate);
      return false;
    }
  }
  const uint32_t rec = view_.recNo();
  // Holds the old value of each column Put writes, so it must be filled before Put runs. It serves
  // a changed row only, as an uncommitted new row goes as a whole.
  std::vector<std::pair<std::string, runtime::Value>> before;
  for (const char* column : {"PRODUCTREF", "PRODUCT"}) before.emplace_back(column, view_.fieldGet(column));
  EachEdit(*this,
           [&](const std::string& column, quil::quillet*) { before.emplace_back(column, view_.fieldGet(column)); });
  const bool written = Put();
  if (added) {
    // A refusal ends the change: the new row goes again.
    if (!written || !added->commit()) {
      pel2dll::WarningMessage("Unable To Store The Special Price - Nothing Saved");
      return false;
    }
  } else {
    // Nothing of it stays: a changed row is put back.
    if (!written) {
      // Done while the row lock is still held, as the release follows straight after.
      for (const auto& [column, value] : before) (void)view_.fieldPut(column, value);
    }
    if (!pel2dll::DbRelease(view_)) return false;  // told by the release
  }
  // Only a changed row gets here unwritten; a new row has returned above.
  if (!written) {
    pel2dll::WarningMessage("Unable To Store The Special Price - Nothing Saved");
    return false;
  }
  // The record number and adding_ are settled before saved is called, so the callback finds the
  // form standing on a stored row.
  saved_ = rec;
  adding_ = false;
  if (saved) saved(client_);
  close();
  return true;
}

}  // namespace pricing
