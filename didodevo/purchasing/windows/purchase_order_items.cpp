/*
 * Edits the lines of a purchase order through two windows: a page listing the lines of the order
 * its order table stands on, and a form for one line. The page opens the form with a record
 * number, 0 meaning a new line. The form works out metres and money from its own fields, stores
 * through SavePurchaseItem and then has the page Refresh. Receiving, deleting, transferring and
 * re-totalling are done by functions outside the windows, and each ends in Refresh, which reads
 * the order again, sets the scope anew and goes back to the current line.
 */
#include "didodevo/purchasing/windows/purchase_order_items.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <algorithm>
#include <vector>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/column_number.h"
#include "didodevo/stock/windows/stock_choosers.h"
#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/clients/windows/contract_pages.h"
#include "didodevo/data/purchasing/container.h"
#include "didodevo/data/purchasing/supplier_lookups.h"
#include "didodevo/orders/item_form_sizes.h"
#include "didodevo/orders/windows/item_transfer.h"
#include "didodevo/pricing/windows/service_link_lists.h"
#include "didodevo/purchasing/purchase_item_save.h"
#include "didodevo/purchasing/purchase_order_rules.h"
#include "didodevo/purchasing/purchasing_receive.h"
#include "didodevo/purchasing/supplier_rules.h"
#include "didodevo/purchasing/supplier_web.h"
#include "didodevo/purchasing/windows/purchase_item_services.h"
#include "didodevo/purchasing/windows/purchase_order_open.h"
#include "didodevo/purchasing/windows/purchase_order_print_dialog.h"
#include "didodevo/purchasing/windows/web_request_progress.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/decision.h"
#include "peldll/windows/tab_data_window.h"
#include "peldll/windows/typed_date.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/date_edits.h"

namespace didodevo::purchasing {

namespace {

// A code missing from the list selects entry 0. The form's lists keep their empty entry there with
// code 0, so an unknown code shows as empty.
void SetCode(QComboBox* box, double code) {
  const int i = box->findData(code);
  box->setCurrentIndex(i < 0 ? 0 : i);
}
// A list without a current entry gives 0, the same as its empty entry.
double CodeOf(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentData().toDouble(); }

// One single-line edit of the form. Decimals below 0 mark a text field, whose length is then its
// character limit; otherwise length counts digits, point and decimals together. The label stands
// at col and the edit at col + 1.
struct ItemEdit {
  const char* name;
  const char* label;
  int row, col, length, decimals;
  bool shown;  // read-only
};
// The names are the keys of edits_, and ControlOf finds an edit by putting M before a field's
// name, so a renamed entry must be followed up in both places.
const ItemEdit kItemEdits[] = {
    {"MSREFNUM", "Creditor:", 0, 0, 50, -1, true},
    {"PREFNUM", "Purchase Order:", 1, 0, 6, 0, true},
    {"MQUANT", "Quantity:", 2, 0, 5, 0, false},
    {"MLENGTH", "Cut Size:", 5, 2, 4, 0, false},
    {"MWIDTH", "x", 5, 4, 4, 0, false},
    {"MMETRES", "Metres:", 6, 2, 10, 4, true},
    {"MMARKGLASS", "Mark Glass:", 8, 2, 32, -1, false},
    {"MUCOST", "Unit Cost:", 9, 0, 9, 2, false},
    {"MNETT", "Nett:", 9, 2, 12, 2, false},
    {"MGSTPC", "GST %:", 10, 0, 6, 2, false},
    {"MSERVICES", "Services:", 10, 2, 10, 2, true},
    {"MGSTCR", "GST:", 11, 2, 8, 2, true},
    {"MORDER", "Order Entry Ref:", 12, 0, 8, 0, false},
    {"MITOTAL", "Total:", 12, 2, 12, 2, false},
};

// The line's fields as the form names them in a refusal, and the control
// that shows each.
const std::pair<const char*, const char*> kItemCaptions[] = {
    {"QUANT", "Quantity"},        {"PRODTYPE", "Stock Type"},  {"NTYPE", "Stock Type"},     {"PRODUCTREF", "Stock"},
    {"ITEMCODE", "Stock Size"},   {"LENGTH", "Cut Size"},      {"WIDTH", "Cut Size"},       {"NOTES", "Description"},
    {"UNIT", "Unit of Measure"},  {"MARKGLASS", "Mark Glass"}, {"UCOST", "Unit Cost"},      {"GSTRATE", "GST %"},
    {"ORDER", "Order Entry Ref"}, {"ETA", "E.T.A."},           {"CONTAINREF", "Container"},
};

// Tab goes through the form as it reads: row by row, each row left to
// right (a row's button bar button by button).
void TabInReadingOrder(QGridLayout* grid) {
  struct At {
    int row, col;
    QWidget* widget;
  };
  std::vector<At> order;
  const auto add = [&order](QLayoutItem* item, int row, int col) {
    QWidget* w = item ? item->widget() : nullptr;
    // Labels and other widgets that take no Tab focus drop out here.
    if (w && (w->focusPolicy() & Qt::TabFocus)) order.push_back({row, col, w});
  };
  for (int i = 0; i < grid->count(); ++i) {
    int row = 0, col = 0, rows = 0, cols = 0;
    grid->getItemPosition(i, &row, &col, &rows, &cols);
    QLayoutItem* item = grid->itemAt(i);
    if (QLayout* inner = item->layout()) {
      // Columns are spread by 100 so that the widgets of an inner layout fit between two grid
      // columns: the third button of a bar at column 2 gets 2 * 100 + 2 = 202, before anything at
      // column 3 (300).
      for (int k = 0; k < inner->count(); ++k) add(inner->itemAt(k), row, col * 100 + k);
    } else {
      add(item, row, col * 100);
    }
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const At& a, const At& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1].widget, order[i].widget);
}

}  // namespace

// --- POITEMFORM

POITEMFORM::POITEMFORM(QWidget* parent, PURCHASEORDERITEMS* page, double prefnum, uint32_t itemRec)
    : QWidget(parent, Qt::Window), page_(page), prefnum_(prefnum), itemRec_(itemRec) {
  setObjectName("POITEMFORM");
  setWindowTitle("Purchase Order Item");
  setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new QGridLayout(this);
  MakeEdits(grid);
  MakeChoices(grid, prefnum);
  MakeButtons(grid);
  // Reads positions from the grid, so it has to follow the three steps that fill it.
  TabInReadingOrder(grid);
  ConnectControls();
  for (const auto& [field, caption] : kItemCaptions) loaded_.name(field, caption);
  ShowItem(prefnum);
  QuantityLeft();
  // A stored item opens its cut size by type: type 2 neither field, type 4 the length only, other
  // types both. A new item keeps both closed until StockLeft has taken its type.
  SetCutSize(itemRec_ != 0 && chosenType_ != 2, itemRec_ != 0 && chosenType_ != 2 && chosenType_ != 4);
  // Filling the form can switch the save buttons on, since setting the notes text and QuantityLeft
  // both run Changed. They are switched off last, so that saving waits for the user's first edit.
  SAVEBUTTON->setEnabled(false);
  SAVEADDBUTTON->setEnabled(false);
  peldll::MarkSaveButton(SAVEBUTTON, [this] {
    didodevo::PITEMS items;
    return peldll::SaveMarkOf(&items, itemRec_);
  });
}

void POITEMFORM::MakeEdits(QGridLayout* grid) {
  for (const ItemEdit& e : kItemEdits) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(e.name);
    if (e.decimals >= 0) {
      edit->setAlignment(Qt::AlignRight);
      // Becomes 10 to the power of the digits before the point. MUCOST, length 9 with 2 decimals,
      // has 9 - 3 = 6 of them, so its limit is 1000000 - 0.01 = 999999.99; MQUANT, length 5
      // without decimals, stops at 99999.
      double top = 1;
      for (int i = 0; i < e.length - (e.decimals > 0 ? e.decimals + 1 : 0); ++i) top *= 10;
      if (e.decimals > 0) {
        edit->setValidator(new QDoubleValidator(0, top - 0.01, e.decimals, edit));
      } else {
        edit->setValidator(new QIntValidator(0, static_cast<int>(top - 1), edit));
      }
    } else {
      edit->setMaxLength(e.length);
    }
    edit->setEnabled(!e.shown);
    // Room for what the field holds (a long text scrolls past twelve), so a
    // narrow column beside it does not cut the value.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(std::min(e.length, 12), '0')) + 16);
    grid->addWidget(new QLabel(e.label, this), e.row, e.col);
    grid->addWidget(edit, e.row, e.col + 1);
    edits_[e.name] = edit;
    // textEdited comes from typing and not from setText, so the values SetNumber fills in do not
    // count as a change.
    connect(edit, &QLineEdit::textEdited, this, [this] { Changed(); });
  }
}

void POITEMFORM::MakeChoices(QGridLayout* grid, double prefnum) {
  grid->addWidget(new QLabel("Stock Type:", this), 3, 0);
  PRODUCTGROUP = new QComboBox(this);
  PRODUCTGROUP->setObjectName("PRODUCTGROUP");
  PRODUCTGROUP->addItem(QString(), 0);
  for (const didodevo::settings::CodePair& p : didodevo::settings::ASTOCKTYPES(true))
    PRODUCTGROUP->addItem(QString::fromStdString(p.text), p.code);
  grid->addWidget(PRODUCTGROUP, 3, 1);
  grid->addWidget(new QLabel("Stock:", this), 4, 0);
  MPRODUCTREF = new didodevo::stock::BCESTOCK(this);
  MPRODUCTREF->setObjectName("MPRODUCTREF");
  grid->addWidget(MPRODUCTREF, 4, 1, 1, 3);
  grid->addWidget(new QLabel("Stock Size:", this), 5, 0);
  STOCKSIZE = new QComboBox(this);
  STOCKSIZE->setObjectName("STOCKSIZE");
  grid->addWidget(STOCKSIZE, 5, 1);
  grid->addWidget(new QLabel("Description:", this), 7, 0);
  MNOTES = new QPlainTextEdit(this);
  MNOTES->setTabChangesFocus(true);  // Tab leaves the box
  MNOTES->setObjectName("MNOTES");
  grid->addWidget(MNOTES, 7, 1, 1, 5);
  grid->addWidget(new QLabel("Unit of Measure:", this), 8, 0);
  MUNIT = new QComboBox(this);
  MUNIT->setObjectName("MUNIT");
  MUNIT->addItem(QString(), 0);
  const char* units[] = {"Sheets", "Units", "Lengths", "Kilos"};
  for (int i = 0; i < 4; ++i) MUNIT->addItem(units[i], i + 1);
  grid->addWidget(MUNIT, 8, 1);
  grid->addWidget(new QLabel("E.T.A.:", this), 13, 0);
  META = new quil::DateSle(this);
  META->SetFieldSpec({"ETA", 'D', 8, 0});
  META->setObjectName("META");
  grid->addWidget(META, 13, 1);
  grid->addWidget(new QLabel("Container:", this), 14, 0);
  MCONTAINREF = new QComboBox(this);
  MCONTAINREF->setObjectName("MCONTAINREF");
  MCONTAINREF->addItem(QString(), 0);
  didodevo::CONTAINER containers;
  // The index keeps an order's containers together: the seek finds the first, and the loop reads
  // on until PREFNUM differs. The list is read once, so a container added while the form is open
  // is not offered.
  if (containers.isOpen() && containers.setOrder("CTNPREF") && containers.seek(runtime::Value(prefnum))) {
    for (; !containers.eof() && Num(containers, "PREFNUM") == prefnum; (void)containers.skip(1)) {
      MCONTAINREF->addItem(QString::fromStdString(runtime::AllTrim(containers.fieldGet("NUMBER").text())),
                           Num(containers, "CONTAINREF"));
    }
  }
  grid->addWidget(MCONTAINREF, 14, 1);
}

void POITEMFORM::MakeButtons(QGridLayout* grid) {
  SERVICECHECK = new QCheckBox("Add/View Services to This Item", this);
  SERVICECHECK->setObjectName("SERVICECHECK");
  SERVICECHECK->setLayoutDirection(Qt::RightToLeft);  // its text left of the box
  grid->addWidget(SERVICECHECK, 10, 4, 1, 2);
  auto* buttons = new QHBoxLayout;
  SAVEBUTTON = new QPushButton("Save And Exit", this);
  SAVEBUTTON->setObjectName("SAVEBUTTON");
  SAVEADDBUTTON = new QPushButton("Save And Add Another", this);
  SAVEADDBUTTON->setObjectName("SAVEADDBUTTON");
  CANCELBUTTON = new QPushButton("Cancel", this);
  CANCELBUTTON->setObjectName("CANCELBUTTON");
  buttons->addWidget(SAVEBUTTON);
  buttons->addWidget(SAVEADDBUTTON);
  buttons->addWidget(CANCELBUTTON);
  grid->addLayout(buttons, 15, 2, 1, 4);
}

void POITEMFORM::ConnectControls() {
  connect(SAVEBUTTON, &QPushButton::clicked, this, [this] { SAVEBUTTONCLICK(); });
  connect(SAVEADDBUTTON, &QPushButton::clicked, this, [this] { SAVEADDBUTTONCLICK(); });
  connect(CANCELBUTTON, &QPushButton::clicked, this, &QWidget::close);
  connect(edits_["MQUANT"], &QLineEdit::editingFinished, this, [this] { QuantityLeft(); });
  // Metres come before the total here and in every other pair of these calls, because SETTOTAL
  // reads the metres shown on the form.
  connect(edits_["MLENGTH"], &QLineEdit::editingFinished, this, [this] {
    SETMETRES();
    SETTOTAL();
  });
  connect(edits_["MWIDTH"], &QLineEdit::editingFinished, this, [this] {
    SETMETRES();
    SETTOTAL();
  });
  for (const char* money : {"MUCOST", "MGSTPC", "MNETT"})
    connect(edits_[money], &QLineEdit::editingFinished, this, [this] { SETTOTAL(); });
  connect(MPRODUCTREF, &QLineEdit::editingFinished, this, [this] { StockLeft(); });
  // activated comes from the user's pick and not from SetCode, so loading an item does not run
  // this. The pick reaches the stock entry at once, but chosenType_ follows only when that entry
  // is left (StockLeft).
  connect(PRODUCTGROUP, qOverload<int>(&QComboBox::activated), this, [this] {
    MPRODUCTREF->NTYPE(static_cast<int>(CodeOf(PRODUCTGROUP)));
    Changed();
  });
  connect(STOCKSIZE, qOverload<int>(&QComboBox::activated), this, [this] { SizePicked(); });
  for (QComboBox* box : {MUNIT, MCONTAINREF})
    connect(box, qOverload<int>(&QComboBox::activated), this, [this] { Changed(); });
  connect(MNOTES, &QPlainTextEdit::textChanged, this, [this] { Changed(); });
}

// The order's supplier and number; a new item's ETA and tax rate from the
// order, an item's own values otherwise.
void POITEMFORM::ShowItem(double prefnum) {
  didodevo::PURCHASEORDER order;
  if (order.isOpen() && order.setOrder("PPREFNUM") && order.seek(runtime::Value(prefnum))) {
    edits_["MSREFNUM"]->setText(QString::fromStdString(GETSUPPLIER(Num(order, "SREFNUM"))));
  }
  edits_["PREFNUM"]->setText(QString::fromStdString(runtime::NTrim(prefnum)));
  if (itemRec_ == 0) {
    if (order.isOpen() && !order.eof()) META->setValue(order.fieldGet("ETA"));
    SetNumber("MGSTPC", didodevo::GSTRATE(), 2);
  } else {
    didodevo::PITEMSLIST item;
    if (item.isOpen() && item.goTo(itemRec_)) {
      // Keeps the line as it was loaded; SAVEDATA passes it to SavePurchaseItem and reads any
      // conflicting fields from it.
      loaded_.take(item);
      SetNumber("MQUANT", Num(item, "QUANT"));
      SetCode(PRODUCTGROUP, Num(item, "PRODTYPE"));
      // Remembered apart from the box, since the cut-size rule, the size list and the question
      // about a missing stock size all read chosenType_.
      chosenType_ = static_cast<int>(Num(item, "PRODTYPE"));
      MPRODUCTREF->PRODUCTREF(static_cast<int>(Num(item, "PRODUCTREF")));
      MPRODUCTREF->setText(QString::fromStdString(item.SHOWSTOCK()));
      // Puts stock_ on the item's product, because SETMETRES and SAVEDATA take the metres type
      // from the record it stands on.
      if (Num(item, "PRODUCTREF") != 0) (void)stock_.seek(item.fieldGet("PRODUCTREF"));
      for (const auto& e :
           didodevo::orders::ASTOCKSIZE(Num(item, "PRODUCTREF"), runtime::Str(Num(item, "PRODTYPE"), 2)))
        STOCKSIZE->addItem(QString::fromStdString(e.text), e.itemCode);
      // The empty entry must be in first place before SetCode runs, so that an item code without a
      // listed size falls back to it.
      STOCKSIZE->insertItem(0, QString(), 0);
      SetCode(STOCKSIZE, Num(item, "ITEMCODE"));
      SetNumber("MLENGTH", Num(item, "LENGTH"));
      SetNumber("MWIDTH", Num(item, "WIDTH"));
      const runtime::Value notes = item.fieldGet("NOTES");
      MNOTES->setPlainText(QString::fromStdString(notes.isText() ? notes.text() : std::string()));
      SetCode(MUNIT, Num(item, "UNIT"));
      SetNumber("MUCOST", Num(item, "UCOST"), 2);
      SetNumber("MGSTCR", Num(item, "GSTCR"), 2);
      SetNumber("MGSTPC", Num(item, "GSTRATE"), 2);
      SetNumber("MNETT", Num(item, "CREDIT"), 2);
      SetNumber("MITOTAL", Num(item, "ITOTAL"), 2);
      SetNumber("MORDER", Num(item, "ORDER"));
      SetCode(MCONTAINREF, Num(item, "CONTAINREF"));
      SetNumber("MMETRES", Num(item, "METRES"), 4);
      SetNumber("MSERVICES", Num(item, "SERVICES"), 2);
      edits_["MMARKGLASS"]->setText(QString::fromStdString(runtime::AllTrim(item.fieldGet("MARKGLASS").text())));
      META->setValue(item.fieldGet("ETA"));
    }
    SAVEADDBUTTON->hide();
  }
}

// Null for an unknown name; a caller has to test for it, as SAVEDATA does with the result of
// ControlOf.
QLineEdit* POITEMFORM::Edit(const std::string& name) const {
  const auto it = edits_.find(name);
  return it == edits_.end() ? nullptr : it->second;
}

// An unknown name, an empty field or text that is no number reads as 0, so the calculations can
// use fields not yet filled.
double POITEMFORM::Number(const char* name) const {
  const auto it = edits_.find(name);
  return it == edits_.end() ? 0 : it->second->text().trimmed().toDouble();
}

// Without decimals a 0 leaves the edit empty, with decimals it is written out: 0 clears MLENGTH,
// but MNETT shows 0.00. A stored quantity of 0 therefore loads as an empty quantity. The name must
// be one of kItemEdits, as edits_[name] gives a null pointer for any other.
void POITEMFORM::SetNumber(const char* name, double v, int decimals) {
  edits_[name]->setText(
      v == 0 && decimals == 0 ? QString() : QString::fromStdString(runtime::AllTrim(runtime::Str(v, 14, decimals))));
}

// A line can be saved once it has a quantity: while that is empty both buttons stay off, whatever
// else was typed. Adding another also needs a new-item form.
void POITEMFORM::Changed() {
  const bool open = !edits_["MQUANT"]->text().trimmed().isEmpty();
  SAVEBUTTON->setEnabled(open);
  SAVEADDBUTTON->setEnabled(open && itemRec_ == 0);
}

void POITEMFORM::SetCutSize(bool length, bool width) {
  edits_["MLENGTH"]->setEnabled(length);
  edits_["MWIDTH"]->setEnabled(width);
}

// Opens or closes most of the form by whether a quantity is typed. Without one the cut size is
// closed too; with one it is left as it stands, since which of its fields open depends on the
// stock type.
void POITEMFORM::QuantityLeft() {
  const bool open = !edits_["MQUANT"]->text().trimmed().isEmpty();
  for (QWidget* w : std::initializer_list<QWidget*>{MPRODUCTREF, STOCKSIZE, MNOTES, MUNIT, edits_["MUCOST"],
                                                    edits_["MGSTPC"], edits_["MORDER"], META})
    w->setEnabled(open);
  if (!open) SetCutSize(false, false);
  SAVEBUTTON->setEnabled(open && SAVEBUTTON->isEnabled());
  SAVEADDBUTTON->setEnabled(open && itemRec_ == 0 && SAVEADDBUTTON->isEnabled());
  if (open) {
    Changed();
    SETTOTAL();
  }
}

// Takes over the product picked for a new item: description, sizes, cost and tax rate. A stored
// item returns at once, so leaving the stock entry does not replace its own description or prices.
void POITEMFORM::StockLeft() {
  if (itemRec_ != 0) return;
  chosenType_ = static_cast<int>(CodeOf(PRODUCTGROUP));
  const int ref = MPRODUCTREF->PRODUCTREF();
  // Reference 0 means nothing was picked and is not sought. Without a match the description
  // becomes n/a, and the unit cost and tax rate keep their values.
  const bool found = ref != 0 && stock_.isOpen() && stock_.seek(runtime::Value(static_cast<double>(ref)));
  MNOTES->setPlainText(
      found ? QString::fromStdString(runtime::AllTrim(stock_.STOCKDISPLAY(false, chosenType_ == 5, false, false)))
            : QString("n/a"));
  STOCKSIZE->clear();
  STOCKSIZE->addItem(QString(), 0);
  for (const auto& e : didodevo::orders::ASTOCKSIZE(ref, runtime::Str(chosenType_, 2)))
    STOCKSIZE->addItem(QString::fromStdString(e.text), e.itemCode);
  if (found) {
    SetNumber("MUCOST", Num(stock_, "PURCHASE"), 2);
    SetNumber("MGSTPC", Num(stock_, "STAX2"), 2);
  }
  // The same type rule as in the constructor; change the two together.
  SetCutSize(chosenType_ != 2, chosenType_ != 2 && chosenType_ != 4);
  // These come last: the metres depend on the product stock_ now stands on, and the total on the
  // cost and tax rate set above.
  SETMETRES();
  SETTOTAL();
  Changed();
}

// Copies the picked size into the cut size. The box holds only a text and a code, so the measures
// are looked up again in the product's size list; a code that matches none leaves the cut size as
// typed.
void POITEMFORM::SizePicked() {
  const int ref = MPRODUCTREF->PRODUCTREF();
  for (const auto& e : didodevo::orders::ASTOCKSIZE(ref, runtime::Str(chosenType_, 2))) {
    if (e.itemCode == static_cast<int>(CodeOf(STOCKSIZE))) {
      SetNumber("MLENGTH", e.length);
      SetNumber("MWIDTH", e.width);
    }
  }
  SETMETRES();
  SETTOTAL();
  Changed();
}

// The type comes from the stock record and not from the type box, and is 0 when there is no such
// record. The result is kept only as the text of MMETRES, so later steps use it at 4 decimals.
void POITEMFORM::SETMETRES() {
  const int type = stock_.isOpen() && !stock_.eof() ? static_cast<int>(Num(stock_, "TYPE")) : 0;
  SetNumber("MMETRES", PurchaseItemMetres(type, Number("MLENGTH"), Number("MWIDTH"), Number("MQUANT")), 4);
}

// Takes its inputs back from the edits, so the money agrees with the figures on the screen, and
// writes nett, tax and total together.
void POITEMFORM::SETTOTAL() {
  const PurchaseItemTotals t =
      PurchaseItemMoney(Number("MMETRES"), Number("MUCOST"), Number("MGSTPC"), Number("MSERVICES"));
  SetNumber("MNETT", t.nett, 2);
  SetNumber("MGSTCR", t.tax, 2);
  SetNumber("MITOTAL", t.total, 2);
}

// Finds the control to focus for a field in conflict. Fields shown in something other than a plain
// edit are listed; the others are found by name, so QUANT gives MQUANT. The result is null when no
// edit has that name.
QWidget* POITEMFORM::ControlOf(const std::string& field) const {
  const std::pair<const char*, QWidget*> shown[] = {
      {"PRODTYPE", PRODUCTGROUP},
      {"NTYPE", PRODUCTGROUP},
      {"PRODUCTREF", MPRODUCTREF},
      {"ITEMCODE", STOCKSIZE},
      {"NOTES", MNOTES},
      {"UNIT", MUNIT},
      {"ETA", META},
      {"CONTAINREF", MCONTAINREF},
  };
  for (const auto& [f, control] : shown) {
    if (field == f) return control;
  }
  return Edit("M" + field);
}

// Checks the entries, gathers them and stores the line. Each false return leaves the form open
// with what was typed.
bool POITEMFORM::SAVEDATA() {
  runtime::Date eta;
  if (!peldll::DateTyped(META, &eta)) return false;
  // Types 1, 4 and 5 ask before saving without a stock size, and anything but a yes stops the
  // save; other types are saved without the question.
  if ((chosenType_ == 1 || chosenType_ == 4 || chosenType_ == 5) && CodeOf(STOCKSIZE) == 0 &&
      !peldll::IfDecisionEnterFirst(
          "Stock Size Selection",
          "Stock Size Not Selected - Item Will Not Be Put Into Stock - Do You Still Wish To Save?", {})) {
    return false;
  }
  // Brings the shown money up to date only: nett, tax and total are not part of the input below,
  // which carries metres, unit cost and tax rate.
  SETTOTAL();
  PurchaseItemInput in;
  in.quant = Number("MQUANT");
  in.stockType = CodeOf(PRODUCTGROUP);
  in.productRef = MPRODUCTREF->PRODUCTREF();
  in.itemCode = CodeOf(STOCKSIZE);
  in.length = Number("MLENGTH");
  in.width = Number("MWIDTH");
  in.metres = Number("MMETRES");
  in.unit = CodeOf(MUNIT);
  in.unitCost = Number("MUCOST");
  in.gstRate = Number("MGSTPC");
  in.order = Number("MORDER");
  in.containRef = CodeOf(MCONTAINREF);
  in.notes = MNOTES->toPlainText().toStdString();
  in.markGlass = edits_["MMARKGLASS"]->text().toStdString();
  in.eta = eta;
  // The same source SETMETRES uses, so the type passed on belongs to the metres passed with it.
  in.metresType = stock_.isOpen() && !stock_.eof() ? static_cast<int>(Num(stock_, "TYPE")) : 0;
  std::string refusal;
  // An item shown is saved as it was loaded: only what the user changed is
  // written, and a refusal (deleted, changed elsewhere) keeps the typing.
  const uint32_t saved = SavePurchaseItem(prefnum_, itemRec_, in, &refusal, itemRec_ != 0 ? &loaded_ : nullptr);
  // Record 0 means nothing was stored. After the message the first conflicting field, if it has a
  // control, gets the focus.
  if (saved == 0) {
    pel2dll::WarningMessage(refusal);
    if (!loaded_.conflicts().empty()) {
      if (QWidget* control = ControlOf(loaded_.conflicts().front())) control->setFocus();
    }
    return false;
  }
  // A new-item form stays one: each save adds a further item.
  savedRec_ = saved;
  if (page_) page_->Refresh();
  // The services list opens on the saved record, so a new item has to be stored before this point.
  if (SERVICECHECK->isChecked()) SERVICELIST();
  return true;
}

void POITEMFORM::SERVICELIST() {
  // Both pointers turn null when their window is deleted. The callback refreshes the page first
  // and stops there if the form has gone.
  QPointer<POITEMFORM> self = this;
  // The list outlives a form closed by Save and Exit: the order's page
  // still shows the re-totalled order.
  QPointer<PURCHASEORDERITEMS> page = page_;
  services_ = OpenItemServices(this, savedRec(), [self, page] {
    if (page) page->Refresh();
    if (!self) return;
    // The item's services amount as the re-total left it.
    didodevo::PITEMSLIST item;
    if (item.isOpen() && item.goTo(self->savedRec())) self->SetNumber("MSERVICES", Num(item, "SERVICES"), 2);
    // The services amount just set is one of the inputs of the total.
    self->SETTOTAL();
  });
}

void POITEMFORM::SAVEBUTTONCLICK() {
  // A refused save keeps the form open. Closing deletes it (WA_DeleteOnClose), so close() stays
  // the last step.
  if (SAVEDATA()) close();
}

// --- PURCHASEORDERITEMS

PURCHASEORDERITEMS::PURCHASEORDERITEMS(QObject* owner, didodevo::PURCHASEORDER& orders)
    : BrowseData(owner, nullptr, {}), orders_(orders), items_(std::make_unique<didodevo::PITEMSLIST>()) {
  setObjectName("PURCHASEORDERITEMS");
  setWindowTitle("Items");
  // SetKeyBase scopes by order number, so this index must be in use before it is called below.
  if (items_->isOpen()) (void)items_->setOrder("IPREFNUM");
  didodevo::clients::PURCHASEORDERITEMBROWSER(*oGrid, *items_, false, true, {48});
  // Delete, transfer and labels work on the marked rows.
  oGrid->setSelectionMode(grid::SelectionMode::kMultiple);
  setAMenu({1, 2, 4, 48});
  SetKeyBase();
}

// The members are destroyed right after this body, so the grid lets go of items_ while the table
// still exists.
PURCHASEORDERITEMS::~PURCHASEORDERITEMS() { oGrid->use(nullptr); }

// -1 stands for no current order. The methods that test for a number of 0 or less then open or
// print nothing.
double PURCHASEORDERITEMS::prefnum() const { return orders_.eof() ? -1 : Num(orders_, "PREFNUM"); }

// Narrows the items to one order by giving both ends of the scope the same key: with order 1200
// only lines whose PREFNUM is 1200 remain. The scope is a fixed key, so it has to be set again
// whenever orders_ moves. The table is left on the first line.
void PURCHASEORDERITEMS::SetKeyBase() {
  if (!items_->isOpen()) return;
  const runtime::Value key(prefnum());
  (void)items_->table().setScope(xbase::ScopeEnd::kTop, key);
  (void)items_->table().setScope(xbase::ScopeEnd::kBottom, key);
  items_->goTop();
  if (oGrid) oGrid->goTop();
}

void PURCHASEORDERITEMS::Refresh() {
  // Taken before SetKeyBase, which goes to the top; 0 means there was no current line to return
  // to.
  const uint32_t at = items_->eof() ? 0 : items_->recNo();
  // The order's totals changed on file: the window shows them again.
  if (!orders_.eof()) {
    (void)orders_.goTo(orders_.recNo());
    // orders_ belongs to the caller, so other windows showing it can follow the change too.
    orders_.notify(xbase::kNotifyRecordChange);
  }
  SetKeyBase();
  if (at != 0) (void)items_->goTo(at);
  oGrid->refresh();
}

// Returns null with nothing opened when there is no order, no current line to edit, or the order
// may not be changed.
POITEMFORM* PURCHASEORDERITEMS::OpenForm(bool adding) {
  if (prefnum() <= 0 || (!adding && items_->eof())) return nullptr;
  if (!MayChangePurchaseOrder(orders_)) return nullptr;
  auto* form = new POITEMFORM(peldll::WindowOwner(this), this, prefnum(), adding ? 0 : items_->recNo());
  // One of the shell's windows: the bar's lines (Item Services) reach it.
  peldll::ShowChildWindow(form);
  form_ = form;
  return form;
}

void PURCHASEORDERITEMS::DeleteRecord() {
  if (items_->eof()) return;
  if (!MayChangePurchaseOrder(orders_)) return;
  if (!peldll::IfDeleteRecords("Confirm Delete Selected Item(s)")) return;
  // The marked rows, or the current one when none is marked. The numbers are gathered before the
  // first delete.
  std::vector<uint32_t> rows = oGrid->selectedRecnos();
  if (rows.empty()) rows.push_back(items_->recNo());
  // Each line is deleted on its own and a refusal does not end the loop: of three rows the first
  // and third can go while the second stays.
  for (uint32_t rec : rows) {
    std::string refusal;
    if (!DeletePurchaseItem(rec, &refusal)) pel2dll::WarningMessage(refusal);
  }
  oGrid->selectNone();
  Refresh();
}

void PURCHASEORDERITEMS::ITEMRECEIVED() {
  if (items_->eof()) return;
  // Held across the question below, so the receipt goes to the line that was current when the
  // command began.
  const uint32_t at = items_->recNo();
  // The act is the one the line showed: an open line is received, a
  // received one reversed only when the user says so. Under the lock an
  // item another workstation changed meanwhile is refused, never toggled.
  const runtime::Value seen = items_->fieldGet("RECDATE");
  ReceiptAct act = ReceiptAct::kReceive;
  if (seen.isDate() && !seen.date().isBlank()) {
    if (!peldll::IfDecisionButton("Reverse Receipt",
                                  "Item Received On " + runtime::DTOC(seen.date()) + " - Reverse The Receipt?",
                                  {"Reverse Receipt", "Cancel"}, {}))
      return;
    act = ReceiptAct::kReverse;
  }
  const ReceiptResult r = ReceivePurchaseItem(at, act);
  if (!r.done) pel2dll::WarningMessage(r.refusal);
  // Runs after a refusal too, since the line may have been changed elsewhere and should show as it
  // is on file.
  Refresh();
  // The last open item in: the order may be tagged received.
  if (r.done && r.fullyReceived) ORDERRECEIVED();
}

// Gathers the refused lines into one message instead of one for each, and refreshes whether or not
// there were refusals.
void PURCHASEORDERITEMS::TAGALLITEMS() {
  const TagResult r = TagAllItems(prefnum());
  if (!r.refused.empty()) {
    std::string text = "Not Received:";
    for (const std::string& line : r.refused) text += "\n" + line;
    pel2dll::WarningMessage(text);
  }
  Refresh();
}

// Also called by ITEMRECEIVED when the last open item is in, so the user confirms there as well
// before anything is tagged.
void PURCHASEORDERITEMS::ORDERRECEIVED() {
  if (peldll::IfDecisionEnterFirst("Tag Purchase Order Received", "Confirm Tag Purchase Order Received",
                                   {"Tag Received", "Cancel"}))
    TAGALLITEMS();
}

void PURCHASEORDERITEMS::TRANSFERITEM() {
  if (items_->eof()) return;
  didodevo::orders::ITEMTRANSFER ask(peldll::WindowOwner(this),
                                     {"Transfer Item(s) To Another Purchase Order", "Purchase Order Reference:"});
  ask.exec();
  // A result of 0 or less moves nothing. The rows are read in TransferTo, after the dialog has
  // closed.
  if (ask.NRESULT > 0) TransferTo(ask.NRESULT);
}

void PURCHASEORDERITEMS::TransferTo(double target) {
  std::vector<uint32_t> rows = oGrid->selectedRecnos();
  if (rows.empty() && !items_->eof()) rows.push_back(items_->recNo());
  const TransferResult r = TransferPurchaseItems(rows, target);
  // Cleared before the refresh, because rows that moved no longer belong to the order listed here.
  oGrid->selectNone();
  Refresh();
  // The refusal and the count are looked at separately, so a result that carries both shows two
  // messages.
  if (!r.refusal.empty()) pel2dll::WarningMessage(r.refusal);
  if (r.moved > 0) peldll::InformUser("Items(s) Transferred - Purchase Order : " + runtime::NTrim(target));
}

void PURCHASEORDERITEMS::PRINTLABELS() {
  if (prefnum() <= 0) return;
  // An empty selection is passed on as it is; unlike delete and transfer, this does not fall back
  // to the current row.
  std::vector<uint32_t> rows = oGrid->selectedRecnos();
  auto* d = new PURCHASEORDERLABELS(peldll::WindowOwner(this), std::move(rows), GETSUPPLIER(Num(orders_, "SREFNUM")));
  // show() returns at once with the dialog still open, so the dialog frees itself when it is
  // closed.
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->show();
  print_ = d;
}

void PURCHASEORDERITEMS::PRINTPURCHASEORDER() {
  if (prefnum() <= 0) return;
  auto* d = new PURCHASEORDERPRINT(peldll::WindowOwner(this), prefnum());
  // The connection below has this page as its context, so it ends with the page if the dialog
  // stays open longer.
  d->setAttribute(Qt::WA_DeleteOnClose);
  // Printing stamps the order: the window shows its printed date after.
  connect(d, &QDialog::finished, this, [this] { Refresh(); });
  d->show();
  print_ = d;
}

void PURCHASEORDERITEMS::SERVICELIST() {
  // A line without a stock item (PRODUCTREF 0) opens no list.
  if (items_->eof() || Num(*items_, "PRODUCTREF") == 0) return;
  QPointer<PURCHASEORDERITEMS> self = this;
  services_ = OpenItemServices(this, items_->recNo(), [self] {
    // The list can outlive this page, hence the test of the guarded pointer.
    if (self) self->Refresh();
  });
}

// The re-total goes by order number and not through orders_, so this window shows the new totals
// only after Refresh.
void PURCHASEORDERITEMS::BALANCEORDER() {
  if (prefnum() <= 0 || !MayChangePurchaseOrder(orders_)) return;
  std::string refusal;
  if (!RetotalPurchaseOrder(prefnum(), &refusal) && !refusal.empty()) pel2dll::WarningMessage(refusal);
  Refresh();
}

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

// Asks the supplier's web service to e-mail the invoice. It needs an invoice reference on the
// order and the supplier's record; the reply must then have arrived and pass the access check
// before success is reported.
void PURCHASEORDERITEMS::WEBINVOICEREQUEST() {
  if (orders_.eof()) return;
  // Any fraction is dropped, and 0 counts as no reference.
  const double extOrder = runtime::Int(Num(orders_, "EXTORDER"));
  if (extOrder == 0) {
    pel2dll::WarningMessage("No Supplier Invoice Reference Attached To This Purchase Order");
    return;
  }
  didodevo::SUPPLIERLOOKUP supplier(orders_.fieldGet("SREFNUM"));
  if (supplier.eof()) return;
  const std::string request = SupplierParameterRequest(
      "RUVInvoiceRequest", {{"G006", runtime::NTrim(Num(supplier, "EXTREF"))}, {"G001", runtime::NTrim(extOrder)}});
  SupplierWebReply r;
  {
    // The block ends the progress display before any message about the reply appears.
    WebRequestProgress progress(this);
    r = SUPPLIERWEBREQUEST(supplier, request);
  }
  if (!r.ok) {
    pel2dll::WarningMessage(r.error);
    return;
  }
  if (CORVANSUPPLIERACCESSOK(WebValue(r.pairs, "G072"), runtime::AllTrim(supplier.fieldGet("SUPPNAME").text()),
                             runtime::AllTrim(supplier.fieldGet("PHONE").text())))
    (void)peldll::SuccesfulMessage("Your Invoice Will Be Emailed - You Should Receive It Within a Few Seconds");
}

}  // namespace didodevo::purchasing
