/*
 * Runs the item page on which an order's or quote's item is typed, priced and given its services.
 * Leaving a field passes through eventFilter to EditFocusChange, which looks up the stock,
 * refreshes the size list and pricing, and ends in SETTOTAL. The stock table, the service buffer
 * and the last accepted product number are shared by most of these steps, and a stock lookup moves
 * the table for all of them. lResetting is raised while code fills the controls, so that the
 * handlers do not take the filling for typing. Services wait in a buffer shown in the grid, and a
 * template's panels go to an item buffer.
 */
#include "didodevo/orders/windows/item_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/data/column_number.h"
#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/data/money.h"
#include "didodevo/orders/item_pricing.h"
#include "didodevo/orders/item_writer.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/orders/windows/order_form.h"
#include "peldll/app/colour_schemes.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/richtext/notes_editor.h"
#include "platform/richtext/plain_text.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

// A value of another type reads as empty text here, and as false in Logic, so a missing column
// does not stop the form from loading.
std::string Text(const runtime::Value& v) { return v.isText() ? v.text() : std::string(); }
bool Logic(const runtime::Value& v) { return v.isLogic() && v.logic(); }

peldll::PelFixedText* Caption(QWidget* parent, const char* text) {
  return new peldll::PelFixedText(parent, QString::fromLatin1(text));
}

// Holds the writer set through SetItemWriter. It is empty until then, and an empty one makes
// CurrentItemWriter fall back to the library's.
ItemWriter& Writer() {
  static ItemWriter writer;
  return writer;
}
quil::quillet* NumberBox(QWidget* parent, const char* name, int width, int decimals, bool readOnly = false) {
  auto* e = new quil::quillet(parent);
  // The field name is the control's name without its first letter: "MPIECES" gives "PIECES".
  e->SetFieldSpec({name + 1, 'N', width, decimals});
  e->setObjectName(QString::fromLatin1(name));
  if (readOnly) e->SetReadOnly(true);
  return e;
}

QLineEdit* TextBox(QWidget* parent, const char* name, int width) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMaxLength(width);
  return e;
}

QCheckBox* Tick(QWidget* parent, const char* caption, const char* name) {
  auto* c = new peldll::PelCheckBox(parent, QString::fromLatin1(caption));
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

QString Dollars(double v) { return QString::fromStdString("$" + runtime::Transform(runtime::Value(v), "99,999.99")); }

}  // namespace

TemplateDialog& Dialog() {
  static TemplateDialog dialog;
  return dialog;
}

void SetItemWriter(ItemWriter writer) { Writer() = std::move(writer); }
void SetTemplateDialog(TemplateDialog dialog) { Dialog() = std::move(dialog); }
// Both candidates are statics, so the returned reference stays valid; a later SetItemWriter
// changes what a kept reference to the replaced writer calls.
const ItemWriter& CurrentItemWriter() {
  static const ItemWriter library = LibraryWriter;
  return Writer() ? Writer() : library;
}

// Opens the lookup tables, builds the controls, and then sets their starting state, in that order
// because each part uses the one before. The controls are switched off by rights and settings
// before a stored item is loaded.
ORDERITEMFORM::ORDERITEMFORM(peldll::PageOf page, bool newItem, peldll::dbServerData* order,
                             didodevo::COMPANYPARENT* client, int docKind)
    : PelDataWindow(page, {newItem}), oOrder(order), oClient(client), nDocKind(docKind), lNewItem(newItem) {
  setWindowTitle("Order Item Details");
  oStock = std::make_unique<didodevo::STOCKLOOKUP>();
  oService = std::make_unique<didodevo::SERVICE>();
  oPrice = std::make_unique<didodevo::PRICELOOKUP>();
  oGlass = std::make_unique<didodevo::GLASS>();
  oGlass->goTop();
  oGcp = std::make_unique<didodevo::GCP>();
  oGcp->goTop();
  oItemBuffer = ITEMBUFFERSERVER();
  Build();

  // POSTINIT
  MSPECIALPRICE->setEnabled(false);
  // The delivered quantity can be typed only when ModuleID is 32.
  if (peldll::ModuleID() != 32) MDELIVERED->setEnabled(false);
  // Reference 0 stands for no stock chosen throughout the form.
  MPRODUCTREF->PRODUCTREF(0);
  MPRODUCTREFO->PRODUCTREF(0);
  if (lNewItem) {
    // SetValue is used rather than the box itself, so the zeros are set with lSuspend raised.
    for (quil::quillet* b : {MPIECES, MLENGTH, MWIDTH, MNETT, MDEBIT, MDISCOUNT, MDELIVERED, MMETRES}) SetValue(b, 0);
    ChooseStockType(1);
    MSTAMPPOS->setEnabled(false);
  } else {
    if (didodevo::GETDISPLAYSTAMPPOS()) MSTAMPPOS->setEnabled(false);
  }
  // The supply-and-fit box needs its service.
  (void)oService->setOrder("service");
  // The result is kept so that SFITSERVICE can return 0 at once when the service does not exist.
  supplyFitService_ = oService->seek(runtime::Value(std::string("SUPPLY AND FIT")));
  SUPPLYFIT->setEnabled(supplyFitService_);
  if (Logic(oGlass->fieldGet("LSHAPEDIT"))) MSHAPEFILE->setEnabled(false);
  // Without the order-price right no amount shows; the boxes keep them.
  if (!didodevo::USERORDERPRICE()) {
    for (QWidget* w : std::initializer_list<QWidget*>{MUNITCOST, MNETT, MSERVICES, MDEBIT, MARKUPPRICE, MSPECIALPRICE})
      w->hide();
    for (QLabel* l : MARKUPPRICES) l->hide();
    for (QLabel* l : moneyLabels_) l->hide();
  }
  PostInit();
  // Loading fills the same controls the user types in. With lResetting up, the focus and list
  // handlers ignore it, so stored prices are not worked out anew as if something had been typed.
  lResetting = true;
  if (!lNewItem) LoadRecord();
  SetValue(MMINFACTOR, nMinFactor);
  lResetting = false;
  lSuspend = false;
}

ORDERITEMFORM::~ORDERITEMFORM() = default;

// The controls must exist before the layouts place them, and the connections come last so that
// nothing reacts during the building.
void ORDERITEMFORM::Build() {
  MakeControls();
  QGridLayout* grid = ItemGrid();
  QVBoxLayout* right = PricingColumn();
  auto* top = new QHBoxLayout;
  top->addLayout(grid, 3);
  top->addLayout(right, 2);
  auto* box = new QVBoxLayout(this);
  box->addLayout(top);
  box->addWidget(BSERVICE);
  box->addWidget(MSERVICEPROP);
  ConnectControls();
}

void ORDERITEMFORM::MakeControls() {
  PRODUCTGROUP = new peldll::PelcomboBox(this);
  PRODUCTGROUP->setObjectName("PRODUCTGROUP");
  // The type's code travels as the entry's data. StockType reads that code back, so the order of
  // the list is free to change.
  for (const didodevo::settings::CodePair& p : didodevo::settings::ASTOCKTYPES(true))
    PRODUCTGROUP->addItem(QString::fromStdString(p.text), p.code);
  MPRODUCTREF = new didodevo::stock::BCESTOCK(this);
  MPRODUCTREF->setObjectName("MPRODUCTREF");
  MPRODUCTREFO = new didodevo::stock::BCESTOCK(this);
  MPRODUCTREFO->setObjectName("MPRODUCTREFO");
  STOCKSIZEBOX = new peldll::PelcomboBox(this);
  STOCKSIZEBOX->setObjectName("STOCKSIZEBOX");
  STOCKSIZEBOX->setMinimumWidth(260);
  SUPPLYFIT = Tick(this, "Auto Add 'Supply and Fit' Service:", "SUPPLYFIT");
  MBLOCKRATE = Tick(this, "Use Block Rate:", "MBLOCKRATE");
  MPIECES = NumberBox(this, "MPIECES", 4, 0);
  MDELIVERED = NumberBox(this, "MDELIVERED", 4, 0);
  MLENGTH = NumberBox(this, "MLENGTH", 4, 0);
  MWIDTH = NumberBox(this, "MWIDTH", 4, 0);
  MOLENGTH = new QLabel(this);
  MOLENGTH->setObjectName("MOLENGTH");
  MOLENGTH->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  MOWIDTH = new QLabel(this);
  MOWIDTH->setObjectName("MOWIDTH");
  MOWIDTH->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  MMETRES = NumberBox(this, "MMETRES", 12, 6, true);
  MMINFACTOR = NumberBox(this, "MMINFACTOR", 10, 2, true);
  MUNITCOST = NumberBox(this, "MUNITCOST", 12, 2);
  MDISCOUNT = NumberBox(this, "MDISCOUNT", 10, 2);
  MNETT = NumberBox(this, "MNETT", 12, 2);
  MSERVICES = NumberBox(this, "MSERVICES", 12, 2, true);
  MDEBIT = NumberBox(this, "MDEBIT", 12, 2, true);
  MSHAPEFILE = TextBox(this, "MSHAPEFILE", 50);
  MDESCRIPT = TextBox(this, "MDESCRIPT", 30);
  MDEPARTMT = TextBox(this, "MDEPARTMT", 30);
  MSTAMPPOS = new peldll::PelcomboBox(this);
  MSTAMPPOS->setObjectName("MSTAMPPOS");
  // The blank first entry has code 0. GetData falls back to index 0 when a stored code is not in
  // the list, which then shows no stamp position.
  MSTAMPPOS->addItem(QString(), 0);
  for (const auto& [text, code] : CodePairs("Stamp Position")) MSTAMPPOS->addItem(QString::fromStdString(text), code);
  MNOTES = new richtext::NotesEditor(this);
  MNOTES->setObjectName("MNOTES");
  // Tab goes on to the services and the Save buttons; Ctrl+Tab types one.
  MNOTES->setTabLeaves(true);
  MSPECIALPRICE = new QListWidget(this);
  MSPECIALPRICE->setObjectName("MSPECIALPRICE");
  MSPECIALPRICE->setMaximumHeight(70);
  MARKUPLABEL = new peldll::PelFixedText(this);
  MARKUPLABEL->setObjectName("MARKUPLABEL");
  MARKUPRATE = new peldll::PelFixedText(this);
  MARKUPRATE->setObjectName("MARKUPRATE");
  MARKUPPRICE = new peldll::PelFixedText(this);
  MARKUPPRICE->setObjectName("MARKUPPRICE");
  // Nine price levels, with object names counted from 1: index 0 is MARKUPLABEL1 and MARKUPPRICE1.
  for (int i = 0; i < 9; ++i) {
    MARKUPLABELS[i] = new peldll::PelFixedText(this);
    MARKUPLABELS[i]->setObjectName(QString("MARKUPLABEL%1").arg(i + 1));
    MARKUPPRICES[i] = new peldll::PelFixedText(this);
    MARKUPPRICES[i]->setObjectName(QString("MARKUPPRICE%1").arg(i + 1));
    MARKUPPRICES[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  LAUNCHBUTTON = new QPushButton("Launch Shape Generator ", this);
  LAUNCHBUTTON->setObjectName("LAUNCHBUTTON");
  LAUNCHBUTTON->setToolTip("Launch the Shape Generator Software.");
  LAUNCHBUTTON->setAutoDefault(false);
  CHECKDIDODEVO = new QPushButton("Vitrasel", this);
  CHECKDIDODEVO->setObjectName("CHECKDIDODEVO");
  CHECKDIDODEVO->setToolTip("Launch the Vitrasel Tool");
  CHECKDIDODEVO->setAutoDefault(false);
  BSERVICE = new QTableWidget(0, 6, this);
  BSERVICE->setObjectName("BSERVICE");
  BSERVICE->setHorizontalHeaderLabels({"Service", "Rate", "Units", "Cost", "Comments", " "});
  BSERVICE->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Cells are not edited in place; a double click opens the row in the service dialog, which works
  // on the buffer behind the grid.
  BSERVICE->setEditTriggers(QAbstractItemView::NoEditTriggers);
  BSERVICE->verticalHeader()->hide();
  BSERVICE->horizontalHeader()->setStretchLastSection(true);
  BSERVICE->setMinimumHeight(110);
  // Arrows move in the grid; Tab leaves it.
  BSERVICE->setTabKeyNavigation(false);
  MSERVICEPROP = Tick(this, "Retain Services For Next Item(s):", "MSERVICEPROP");
}

// The row counter r moves on with the last widget of a row, so a new field must keep its r++ on
// the final addWidget of its line.
QGridLayout* ORDERITEMFORM::ItemGrid() {
  auto* grid = new QGridLayout;
  int r = 0;
  grid->addWidget(Caption(this, "Stock Type:"), r, 0);
  grid->addWidget(PRODUCTGROUP, r++, 1, 1, 3);
  grid->addWidget(Caption(this, "Stock Item:"), r, 0);
  grid->addWidget(MPRODUCTREF, r++, 1, 1, 3);
  grid->addWidget(Caption(this, "Template:"), r, 0);
  grid->addWidget(MPRODUCTREFO, r++, 1, 1, 3);
  grid->addWidget(Caption(this, "Stock Size:"), r, 0);
  grid->addWidget(STOCKSIZEBOX, r++, 1, 1, 3);
  grid->addWidget(SUPPLYFIT, r, 0, 1, 2);
  grid->addWidget(MBLOCKRATE, r++, 2, 1, 2);
  grid->addWidget(Caption(this, "Quantity Ordered:"), r, 0);
  grid->addWidget(MPIECES, r, 1);
  grid->addWidget(Caption(this, "Delivered:"), r, 2);
  grid->addWidget(MDELIVERED, r++, 3);
  grid->addWidget(Caption(this, "Size:"), r, 0);
  grid->addWidget(MLENGTH, r, 1);
  grid->addWidget(Caption(this, "x"), r, 2, Qt::AlignCenter);
  grid->addWidget(MWIDTH, r++, 3);
  grid->addWidget(Caption(this, "Optimise:"), r, 0);
  grid->addWidget(MOLENGTH, r, 1);
  grid->addWidget(Caption(this, "x"), r, 2, Qt::AlignCenter);
  grid->addWidget(MOWIDTH, r++, 3);
  grid->addWidget(Caption(this, "Volume:"), r, 0);
  grid->addWidget(MMETRES, r, 1);
  grid->addWidget(Caption(this, "Min Cost Factor:"), r, 2);
  grid->addWidget(MMINFACTOR, r++, 3);
  // The captions of amounts are collected in moneyLabels_ so that the constructor can hide them
  // together with their boxes.
  moneyLabels_.push_back(Caption(this, "Unit Cost:"));
  grid->addWidget(moneyLabels_.back(), r, 0);
  grid->addWidget(MUNITCOST, r, 1);
  grid->addWidget(Caption(this, "Discount %:"), r, 2);
  grid->addWidget(MDISCOUNT, r++, 3);
  moneyLabels_.push_back(new peldll::PelFixedTextB(this, "Sub-Total:"));
  grid->addWidget(moneyLabels_.back(), r, 0);
  grid->addWidget(MNETT, r, 1);
  moneyLabels_.push_back(Caption(this, "Services:"));
  grid->addWidget(moneyLabels_.back(), r, 2);
  grid->addWidget(MSERVICES, r++, 3);
  moneyLabels_.push_back(new peldll::PelFixedTextB(this, "Total:"));
  grid->addWidget(moneyLabels_.back(), r, 0);
  grid->addWidget(MDEBIT, r++, 1);
  grid->addWidget(Caption(this, "Shape File:"), r, 0);
  grid->addWidget(MSHAPEFILE, r++, 1, 1, 3);
  grid->addWidget(Caption(this, "Mark Glass (Label):"), r, 0);
  grid->addWidget(MDESCRIPT, r++, 1, 1, 3);
  grid->addWidget(Caption(this, "Tough Stamp Position:"), r, 0);
  grid->addWidget(MSTAMPPOS, r++, 1, 1, 3);
  grid->addWidget(Caption(this, "Client Description:"), r, 0);
  grid->addWidget(MDEPARTMT, r++, 1, 1, 3);
  return grid;
}

QVBoxLayout* ORDERITEMFORM::PricingColumn() {
  auto* prices = new QGridLayout;
  prices->addWidget(Caption(this, "Pricing:"), 0, 0);
  prices->addWidget(MARKUPLABEL, 0, 1);
  prices->addWidget(MARKUPRATE, 0, 2);
  prices->addWidget(MARKUPPRICE, 0, 3);
  prices->addWidget(new peldll::PelFixedTextB(this, "Level"), 1, 1);
  prices->addWidget(new peldll::PelFixedTextB(this, "Rate"), 1, 3);
  for (int i = 0; i < 9; ++i) {
    // The level rows start at grid row 2, below the current price and the headings.
    prices->addWidget(MARKUPLABELS[i], i + 2, 1, 1, 2);
    prices->addWidget(MARKUPPRICES[i], i + 2, 3);
  }
  auto* right = new QVBoxLayout;
  right->addLayout(prices);
  right->addWidget(MSPECIALPRICE);
  auto* launch = new QHBoxLayout;
  launch->addWidget(LAUNCHBUTTON);
  launch->addWidget(CHECKDIDODEVO);
  right->addLayout(launch);
  right->addWidget(Caption(this, "Notes:"));
  right->addWidget(MNOTES, 1);
  return right;
}

void ORDERITEMFORM::ConnectControls() {
  // Leaving a field re-prices; the lists and boxes react at once.
  for (QWidget* w : std::initializer_list<QWidget*>{PRODUCTGROUP, MPRODUCTREF, MPRODUCTREFO, STOCKSIZEBOX, MPIECES,
                                                    MDELIVERED, MLENGTH, MWIDTH, MUNITCOST, MNETT, MDISCOUNT})
    w->installEventFilter(this);
  MPRODUCTREF->installEventFilter(this);
  BSERVICE->installEventFilter(this);
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so filling
  // the list in code does not reach this handler.
  connect(PRODUCTGROUP, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
    if (lResetting || index < 0) return;
    ChooseStockType(PRODUCTGROUP->valueAt(index));
  });
  connect(STOCKSIZEBOX, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
    if (lResetting) return;
    // An index below 0 is passed on as code 0, which means no stock size and frees the length and
    // width.
    ChooseStockSize(index < 0 ? 0 : STOCKSIZEBOX->valueAt(index));
  });
  connect(MSPECIALPRICE, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    if (!lResetting && item) ChooseSpecialPrice(MSPECIALPRICE->row(item));
  });
  // The inner handler copies the box pointer, since the parameter is gone when the click arrives.
  // Like activated, clicked is not sent by setChecked, so loading the block rate does not
  // re-price.
  const auto clicked = [this](QCheckBox* box) {
    connect(box, &QCheckBox::clicked, this, [this, box] {
      if (lResetting || MPRODUCTREF->PRODUCTREF() == 0) return;
      // The supply-and-fit price depends on the stock type, so without one a click changes nothing
      // yet.
      if (box == SUPPLYFIT && StockType() == 0) return;
      lStockChanged = true;
      CHECKSPECIAL(MPRODUCTREF->PRODUCTREF(), MPRODUCTREF->NTYPE(), MPRODUCTREF->NSOLD());
      SETTOTAL(false);
    });
  };
  clicked(MBLOCKRATE);
  clicked(SUPPLYFIT);
  connect(BSERVICE, &QTableWidget::cellDoubleClicked, this, [this](int, int) { VIEWFORM(); });
  connect(LAUNCHBUTTON, &QPushButton::clicked, this, &ORDERITEMFORM::LAUNCHBUTTONCLICK);
  connect(CHECKDIDODEVO, &QPushButton::clicked, this, &ORDERITEMFORM::CHECKDIDODEVOCLICK);
}

// Watches the fields for loss of focus and the service grid and choosers for keys. A focus change
// is still handed on to the base class; a key that is dealt with here returns true and goes no
// further.
bool ORDERITEMFORM::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (event->type() == QEvent::FocusOut && w && !lResetting) EditFocusChange(w);
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == BSERVICE && key->key() == Qt::Key_Delete) {
      DELETERECORD();
      return true;
    }
    // Space, and Enter while no stock is chosen, open the list as Down does.
    const auto* chooser = qobject_cast<didodevo::stock::BCESTOCK*>(w);
    // The keypad flag is masked out, so Enter on the keypad counts as a plain Enter.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool opens = chooser != nullptr && plain &&
                       (key->key() == Qt::Key_Space ||
                        ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && chooser->PRODUCTREF() == 0));
    // Keys with Alt are let through. The Alt+Down sent below passes this same filter again and
    // would otherwise call itself without end.
    if ((watched == MPRODUCTREF || watched == MPRODUCTREFO) && !(key->modifiers() & Qt::AltModifier) &&
        (key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown || opens)) {
      // The stock type is applied first, so the list opens for the type now shown; SETGROUP may
      // also switch the chooser off for a template type.
      if (watched == MPRODUCTREF && StockType() != 0) SETGROUP();
      // The chooser opens its list on Alt+Down.
      QKeyEvent open(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
      QCoreApplication::sendEvent(w, &open);
      // Opened by Space or Enter, the list takes the keys: Enter picks its row.
      if (opens && chooser->OWIN() != nullptr) chooser->OWIN()->oChoiceBrowser->dataViewport()->setFocus();
      return true;
    }
  }
  return PelDataWindow::eventFilter(watched, event);
}

double ORDERITEMFORM::Value(const quil::quillet* box) const { return Num(box->value()); }

// The earlier lSuspend is put back rather than cleared, so a call made while the form is already
// suspended does not end that suspension.
void ORDERITEMFORM::SetValue(quil::quillet* box, double value) {
  const bool suspended = lSuspend;
  lSuspend = true;
  box->setValue(runtime::Value(value));
  lSuspend = suspended;
}

void ORDERITEMFORM::ShowMoney(quil::quillet* box, double value) { SetValue(box, value); }

// No selection reads as type 0, which the callers treat as no type chosen.
int ORDERITEMFORM::StockType() const {
  return PRODUCTGROUP->currentIndex() < 0 ? 0 : PRODUCTGROUP->valueAt(PRODUCTGROUP->currentIndex());
}

int ORDERITEMFORM::StockSizeCode() const {
  return STOCKSIZEBOX->currentIndex() < 0 ? 0 : STOCKSIZEBOX->valueAt(STOCKSIZEBOX->currentIndex());
}

// With no record, or past the end of the table, a number reads as 0, so callers need no test of
// their own.
double ORDERITEMFORM::ItemNum(const char* column) const {
  return Item() && !Item()->eof() ? Num(Item()->fieldGet(column)) : 0;
}

// Moves oStock to the product, and callers read its fields straight afterwards. Another call moves
// it again, so values needed later must be copied first. Reference 0 is not sought and gives
// false.
bool ORDERITEMFORM::StockFound(int productRef) {
  (void)oStock->setOrder("pprodref");
  return productRef != 0 && oStock->seek(runtime::Value(static_cast<double>(productRef)));
}

std::string ORDERITEMFORM::NotesText() const { return MNOTES->storedText(); }

// Fills the form from the item's record. It does nothing for a new item, while a template's lines
// are being saved, or without a record, so a refresh then cannot overwrite what is on the form.
void ORDERITEMFORM::GetData() {
  if (lNewItem || lLoadingTemplate || !Item() || Item()->eof()) return;
  xbase::DataServer& it = *Item();
  const bool held = lResetting;
  lResetting = true;
  // Read before the stock section because SETGROUP uses it to lock the stock and quantity of a cut
  // item.
  lCut = Logic(it.fieldGet("CUTFLAG"));
  MDESCRIPT->setText(QString::fromStdString(runtime::Trim(Text(it.fieldGet("DESCRIPT")))));
  MDEPARTMT->setText(QString::fromStdString(runtime::Trim(Text(it.fieldGet("DEPARTMT")))));
  // What the save compares the form with: a column the user leaves as
  // loaded keeps what the record holds then, another workstation's change too.
  // Every column, so that one the form leaves alone is never put back. A
  // refill over the user's typing keeps the item as first loaded, so that
  // the save still tells a field changed both here and elsewhere.
  if (!Refreshing()) {
    loadedValues_.clear();
    for (int pos = 1; pos <= it.fieldCount(); ++pos) loadedValues_[it.field(pos).name] = it.fieldGet(pos);
    loadedRow_.take(it);
  }
  SetValue(MPIECES, Num(it.fieldGet("PIECES")));
  // DELIVERED is read for orders only; the block rate further down is likewise skipped for a
  // contract.
  if (nDocKind == kOrderDoc) SetValue(MDELIVERED, Num(it.fieldGet("DELIVERED")));
  SetValue(MLENGTH, Num(it.fieldGet("LENGTH")));
  SetValue(MWIDTH, Num(it.fieldGet("WIDTH")));
  SetValue(MDEBIT, Num(it.fieldGet("DEBIT")));
  SetValue(MMETRES, Num(it.fieldGet("METRES")));
  SetValue(MNETT, Num(it.fieldGet("NETT")));
  MSHAPEFILE->setText(QString::fromStdString(runtime::Trim(Text(it.fieldGet("SHAPEFILE")))));
  MSTAMPPOS->setCurrentIndex(std::max(0, MSTAMPPOS->findData(static_cast<int>(Num(it.fieldGet("STAMPPOS"))))));
  (void)MNOTES->setStoredText(Text(it.fieldGet("NOTES")));
  nIgu = static_cast<int>(Num(it.fieldGet("IGU")));
  if (nDocKind != kContractDoc) MBLOCKRATE->setChecked(Logic(it.fieldGet("BLOCKRATE")));
  SetValue(MSERVICES, Num(it.fieldGet("SERVICES")));
  const int productRef = static_cast<int>(Num(it.fieldGet("PRODUCTREF")));
  if (productRef != 0) {
    const bool found = StockFound(productRef);
    int type = static_cast<int>(Num(it.fieldGet("NTYPE")));
    // An item stored without a type gets one: with TOUGHSTAT set it is 5, otherwise the stock
    // record's TYPE, or 0 when the stock is gone.
    if (type == 0)
      type = Num(it.fieldGet("TOUGHSTAT")) != 0 ? 5 : (found ? static_cast<int>(Num(oStock->fieldGet("TYPE"))) : 0);
    const int sold = static_cast<int>(Num(it.fieldGet("NSOLD")));
    // The item's own NSOLD wins over the stock's PRODTYPE, so a later change to the stock record
    // does not alter a saved item.
    MPRODUCTREF->NSOLD(sold != 0 ? sold : (found ? static_cast<int>(Num(oStock->fieldGet("PRODTYPE"))) : 0));
    // The list is set before SETGROUP, which reads the type from it. A stored type that is not in
    // the list leaves nothing selected.
    PRODUCTGROUP->setCurrentIndex(PRODUCTGROUP->findData(type));
    SETGROUP();
    // SETGROUP gives the chooser type 1 for the types 6 to 11, so the item's own type is put back
    // here, before SETSTOCKBOX and the pricing read it.
    MPRODUCTREF->NTYPE(type);
    SETSTOCKBOX(false);
    MPRODUCTREF->PRODUCTREF(productRef);
    MPRODUCTREF->STATIONA(static_cast<int>(Num(it.fieldGet("ASSEMSTAT"))));
    // Recording the product as already accepted keeps a mere visit to the chooser from counting as
    // a change of stock and raising the warning about services.
    nProductRef = productRef;
    MPRODUCTREF->setText(
        QString::fromStdString(found ? oStock->STOCKDISPLAY(false, type == 5, true, false) : std::string("n/a")));
    cStockSize.clear();
    // Refilling the size list clears its selection, so the stored size is selected after it.
    SETSTOCKSIZE(productRef, type);
    STOCKSIZEBOX->setCurrentIndex(STOCKSIZEBOX->findData(static_cast<int>(Num(it.fieldGet("ITEMCODE")))));
    CHECKSPECIAL(productRef, type, MPRODUCTREF->NSOLD());
  }
  // The stored discount holds the user's and an oversize surcharge in one.
  const int type = StockType();
  // The surcharge is worked out again from the stored size and the current settings, so that the
  // box can show the user's part alone; types without a surcharge take 0.
  nSurcharge = items::TakesOversizeSurcharge(type)
                   ? items::OversizeSurcharge(
                         static_cast<int>(Num(it.fieldGet("LENGTH"))), static_cast<int>(Num(it.fieldGet("WIDTH"))),
                         {static_cast<int>(Num(oGcp->fieldGet("TGOVERLEN"))),
                          static_cast<int>(Num(oGcp->fieldGet("TGOVERWID"))), Num(oGcp->fieldGet("TGOVERPC"))})
                   : 0;
  nStoredDiscount = Num(it.fieldGet("DISCOUNT"));
  SetValue(MDISCOUNT, items::UserDiscount(nStoredDiscount, nSurcharge));
  // The stored cost includes the minimum factor, so it is divided out: a COST of 30 with a factor
  // of 1.5 gives a base of 20. A factor of 0 gives 0 instead of a division by zero.
  nBaseCost = nMinFactor != 0 ? Num(it.fieldGet("COST")) / nMinFactor : 0;
  nUnitCost = nBaseCost;
  SETTOTAL(false);
  // OLENGTH and OWIDTH are allowances on top of the item's size: length 1000 with OLENGTH 6 shows
  // 1006.
  MOLENGTH->setText(QString::fromStdString(runtime::Str(Num(it.fieldGet("LENGTH")) + Num(it.fieldGet("OLENGTH")), 4)));
  MOWIDTH->setText(QString::fromStdString(runtime::Str(Num(it.fieldGet("WIDTH")) + Num(it.fieldGet("OWIDTH")), 4)));
  // Taken last, because the size list has been emptied and refilled on the way and an earlier
  // index would not be the loaded one.
  loadedIndex_ = {{"STAMPPOS", MSTAMPPOS->currentIndex()}, {"ITEMCODE", STOCKSIZEBOX->currentIndex()}};
  lResetting = held;
}

// Readies the form for another new item after a save. Quantity, size, shape file and money are
// cleared, while the stock, descriptions and notes are left as they are. lNewItem becomes true, so
// GetData will not reload the saved record.
void ORDERITEMFORM::RESET() {
  lResetting = true;
  selection_.reset();
  for (quil::quillet* b : {MPIECES, MLENGTH, MWIDTH, MMETRES}) SetValue(b, 0);
  lNewItem = true;
  // The next item shows what it will store: the services retained for it
  // (none unless asked) and, with nothing entered yet, no money.
  double services = 0;
  // Services of 12.50 and 7.50 still in the buffer show as 20.00; an empty buffer shows 0.
  for (const didodevo::pricing::ServiceBufferRow& r : oServiceBuffer) services += r.cost;
  SetValue(MSERVICES, services);
  for (quil::quillet* b : {MNETT, MDEBIT}) SetValue(b, 0);
  SETTOTAL(false);
  nMinFactor = 1;
  SetValue(MMINFACTOR, 1);
  // The optimised size was the saved item's.
  MOLENGTH->clear();
  MOWIDTH->clear();
  MSHAPEFILE->clear();
  lTempCost = false;
  // Taking the focus makes the field that had it lose it. lResetting is still up, so that loss
  // does not start a pricing run.
  MPIECES->setFocus();
  // The next item starts at its pieces, scrolled into view wherever the
  // page was left.
  for (QWidget* p = MPIECES->parentWidget(); p != nullptr; p = p->parentWidget()) {
    if (auto* scroller = qobject_cast<QScrollArea*>(p)) scroller->ensureWidgetVisible(MPIECES);
  }
  lResetting = false;
  ButtonDisable();
}

// Sets which fields are open for the chosen type. The product fields are first set to a common
// state and then opened by case, so nothing is left over from the previous type; types 2 and 3
// keep just the stock chooser.
void ORDERITEMFORM::SETGROUP() {
  const int type = StockType();
  MPRODUCTREF->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{MPRODUCTREFO, STOCKSIZEBOX, MLENGTH, MWIDTH, MBLOCKRATE})
    w->setEnabled(false);
  MPRODUCTREF->NTYPE(type);
  lTemplateReady = false;
  // A cut item is tested before the types, so its stock, size list and quantity stay closed
  // whatever its type. Length and width were already closed above.
  if (lCut) {
    for (QWidget* w : std::initializer_list<QWidget*>{MPRODUCTREF, MPRODUCTREFO, PRODUCTGROUP, STOCKSIZEBOX, MPIECES})
      w->setEnabled(false);
  } else if (type == 1 || type == 5 || type == 12) {
    for (QWidget* w : std::initializer_list<QWidget*>{MWIDTH, MBLOCKRATE, MLENGTH}) w->setEnabled(true);
    // An empty size list stays off until a stock with sizes is chosen.
    STOCKSIZEBOX->setEnabled(STOCKSIZEBOX->count() > 0);
  } else if (type >= 6 && type <= 11) {
    MPRODUCTREFO->setEnabled(true);
    MPRODUCTREF->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{MWIDTH, MBLOCKRATE, MLENGTH}) w->setEnabled(true);
    MPRODUCTREFO->NTYPE(type);
    MPRODUCTREF->NTYPE(1);
    lTemplateReady = true;
  } else if (type == 4) {
    STOCKSIZEBOX->setEnabled(STOCKSIZEBOX->count() > 0);
    MLENGTH->setEnabled(true);
  }
  if (type == 5 && !didodevo::GETDISPLAYSTAMPPOS()) {
    // The default goes in only when nothing is selected, so a stamp position that was loaded or
    // picked is kept.
    if (MSTAMPPOS->currentIndex() <= 0)
      MSTAMPPOS->setCurrentIndex(std::max(0, MSTAMPPOS->findData(didodevo::GETDEFAULTSTAMPPOS())));
    MSTAMPPOS->setEnabled(true);
  } else if (type != 5) {
    MSTAMPPOS->setEnabled(false);
    MSTAMPPOS->setCurrentIndex(0);
  }
  cLabelLet.clear();
}

// Opens or closes the length and width. The type comes from the stock chooser and not from the
// type list, so the chooser's NTYPE must be set before the call. A chosen stock size closes both
// boxes because it supplies both values.
void ORDERITEMFORM::SETSTOCKBOX(bool sizeChosen) {
  const int type = MPRODUCTREF->NTYPE();
  if (sizeChosen || type == 2 || type == 3) {
    MLENGTH->setEnabled(false);
    MWIDTH->setEnabled(false);
  } else if (type == 4) {
    MLENGTH->setEnabled(true);
    MWIDTH->setEnabled(false);
  } else {
    MLENGTH->setEnabled(true);
    MWIDTH->setEnabled(true);
  }
}

// Refills the size list for a product. The other types get an empty, closed list. The rows of the
// list and of aStockSizes must stay in step, since ChooseStockSize uses the row number as an index
// into the vector.
void ORDERITEMFORM::SETSTOCKSIZE(int productRef, int stockType) {
  aStockSizes.clear();
  if (stockType == 1 || stockType == 12 || stockType == 4 || stockType == 5)
    aStockSizes = ASTOCKSIZE(productRef, std::to_string(stockType));
  const bool held = lResetting;
  lResetting = true;
  STOCKSIZEBOX->clear();
  for (const StockSizeEntry& e : aStockSizes) STOCKSIZEBOX->addItem(QString::fromStdString(e.text), e.itemCode);
  STOCKSIZEBOX->setCurrentIndex(-1);
  STOCKSIZEBOX->setEnabled(!aStockSizes.empty());
  lResetting = held;
}

// Selects the type in code with the same effect on the fields as a user's choice. SETSTOCKBOX
// follows SETGROUP because it reads the type that SETGROUP gave the chooser.
void ORDERITEMFORM::ChooseStockType(int type) {
  const bool held = lResetting;
  lResetting = true;
  PRODUCTGROUP->setCurrentIndex(PRODUCTGROUP->findData(type));
  lResetting = held;
  nProductGroup = type;
  SETGROUP();
  SETSTOCKBOX(false);
}

// Chooses a product from code by taking the path of a user leaving the chooser, so pricing and
// service checks run the same way. An unknown product changes nothing.
void ORDERITEMFORM::ChooseStock(int productRef) {
  if (!StockFound(productRef)) return;
  MPRODUCTREF->PRODUCTREF(productRef);
  MPRODUCTREF->setText(QString::fromStdString(oStock->STOCKDISPLAY(false, StockType() == 5, true, false)));
  EditFocusChange(MPRODUCTREF);
}

// Takes a size by its code. Code 0 and a code that is not in the list both end with no selection,
// which reopens the length and width as the type allows.
void ORDERITEMFORM::ChooseStockSize(int itemCode) {
  const bool held = lResetting;
  lResetting = true;
  STOCKSIZEBOX->setCurrentIndex(itemCode == 0 ? -1 : STOCKSIZEBOX->findData(itemCode));
  lResetting = held;
  const int index = STOCKSIZEBOX->currentIndex();
  if (index >= 0 && index < static_cast<int>(aStockSizes.size())) {
    const StockSizeEntry& e = aStockSizes[index];
    SETSTOCKBOX(true);
    // The entry's own sizes: its text holds them only for four-digit sizes.
    SetValue(MLENGTH, e.length);
    SetValue(MWIDTH, e.width);
    lStockChanged = true;
    CHECKSPECIAL(MPRODUCTREF->PRODUCTREF(), MPRODUCTREF->NTYPE(), MPRODUCTREF->NSOLD());
    // lSpecial is tested after CHECKSPECIAL has run for this size, so the order of these lines
    // matters.
    if (!lSpecial) cStockSize = e.text;
    // SETTOTAL gets true where the size has changed, as here and on leaving length or width, and
    // false where the size is the same.
    SETTOTAL(true);
  } else {
    lStockChanged = true;
    CHECKSPECIAL(MPRODUCTREF->PRODUCTREF(), MPRODUCTREF->NTYPE(), MPRODUCTREF->NSOLD());
    SETSTOCKBOX(false);
  }
  ButtonEnable();
}

// Returns the supply-and-fit amount for the chosen stock, or 0 when the box is not ticked, no
// stock is chosen or the service is missing. It also adds the service's comments to the notes.
// Clearing the tick returns before the notes are reached, so comments already added stay.
double ORDERITEMFORM::SFITSERVICE() {
  if (!SUPPLYFIT->isChecked() || MPRODUCTREF->PRODUCTREF() == 0 || !supplyFitService_) return 0;
  (void)oService->setOrder("service");
  if (!oService->seek(runtime::Value(std::string("SUPPLY AND FIT")))) return 0;
  const bool found = StockFound(MPRODUCTREF->PRODUCTREF());
  const SupplyFitKind kind = SupplyFitKindOf(StockType(), found && oStock->ISLAMI(), oClient);
  const auto g = [this](const char* c) { return Num(oGlass->fieldGet(c)); };
  const std::string band =
      ThicknessBand(found ? Num(oStock->fieldGet("THICK")) : 0, g("SWID1"), g("SWID2"), g("SWID3"), g("SWID4"));
  double price = -1;
  {
    didodevo::SPECIALSERVICELOOKUP specials;
    // The client's own price is looked up first. Its key is the kind, a 1 and the thickness band,
    // so for band 2 it ends in "12".
    price = specials.SEEKSERVICE(oClient ? Num(oClient->fieldGet("CLIENTREF")) : 0,
                                 Num(oService->fieldGet("SERVICEREF")), kind.kind + "1" + band);
  }
  // A client price of 0 or less counts as none, and the service's standard price for the kind and
  // band is used.
  if (price <= 0) price = Num(oService->fieldGet(SupplyFitPriceField(kind, band)));
  // The comments go into the notes once, through the rich-text layer.
  const std::string comment =
      runtime::Trim(Text(oService->fieldGet("COMMENTS"))) + " " + runtime::Trim(Text(oService->fieldGet("COMMENT2")));
  const std::string stored = MNOTES->storedText();
  const std::string added = richtext::AppendOnce(stored, comment);
  // Pricing can run many times for one item; writing just when the text differs leaves the notes
  // control alone on the repeats.
  if (added != stored) (void)MNOTES->setStoredText(added);
  return price;
}

// Applies what leaving a field means, one branch for each kind of field. It is also called
// directly by ChooseStock. Nothing happens while the form is being filled.
void ORDERITEMFORM::EditFocusChange(QWidget* control) {
  if (lResetting) return;
  if (control == PRODUCTGROUP) {
    if (StockType() != 0) SETGROUP();
  } else if (control == MPRODUCTREF) {
    const int ref = MPRODUCTREF->PRODUCTREF();
    if (ref == 0 || !StockFound(ref)) return;
    MPRODUCTREF->STATIONREF(static_cast<int>(Num(oStock->fieldGet("STATIONREF"))));
    MPRODUCTREF->STATIONT(static_cast<int>(Num(oStock->fieldGet("STATIONT"))));
    MPRODUCTREF->STATIONA(static_cast<int>(Num(oStock->fieldGet("STATIONA"))));
    const int type = StockType();
    // A saved item that keeps its product keeps its own NSOLD. A different product, or a new item
    // of a type other than 3, takes the stock's PRODTYPE.
    if ((lNewItem && type != 3) || ref != static_cast<int>(ItemNum("PRODUCTREF")))
      MPRODUCTREF->NSOLD(static_cast<int>(Num(oStock->fieldGet("PRODTYPE"))));
    // nProductRef is the last product accepted and 0 before the first, so a first choice neither
    // warns nor touches the services.
    if (ref != nProductRef) {
      if (nProductRef != 0 && !lNewItem) {
        pel2dll::WarningMessage("Stock Item Has Changed - All Services Will Be Deleted");
        // The services are not removed at this point; the flag records that a saved item has
        // changed product.
        lProductChanged = true;
      }
      if (!oServiceBuffer.empty() && nProductRef != 0) {
        // Listed services were priced for the old product, so they are priced again for the new
        // one before the item's own price is looked up.
        lServicesChanged = true;
        RESETSERVICECOSTS();
      }
      if (type != 0) {
        lStockChanged = true;
        SETSTOCKSIZE(ref, type);
        CHECKSPECIAL(ref, type, MPRODUCTREF->NSOLD());
      }
      nProductRef = ref;
      cStockSize = "xxx";
    } else {
      lProductChanged = false;
      // The product is the same, but its type or other entries may not be, so the sizes and the
      // price are still worked out again.
      lStockChanged = true;
      SETSTOCKSIZE(ref, type);
      CHECKSPECIAL(ref, type, MPRODUCTREF->NSOLD());
    }
    SETTOTAL(false);
  } else if (control == MPRODUCTREFO) {
    TemplateLeft();
  } else if (control == STOCKSIZEBOX) {
    ChooseStockSize(StockSizeCode());
  } else if (control == MPIECES || control == MDELIVERED) {
    SETTOTAL(false);
  } else if (control == MLENGTH || control == MWIDTH) {
    SETTOTAL(true);
  } else if (control == MUNITCOST) {
    TypedUnitCost();
  } else if (control == MNETT) {
    TypedNett();
  } else if (control == MDISCOUNT) {
    TypedDiscount();
  }
}

// Handles a chosen template in one of two ways. A stock record with LUSETEMP set opens the dialog,
// which returns several lines to be saved at once. Any other is looked up in CONSTRUC and fills
// this form with a single item; if it is not there, the form stays as it is.
void ORDERITEMFORM::TemplateLeft() {
  const int ref = MPRODUCTREFO->PRODUCTREF();
  const bool found = StockFound(ref);
  cLabelLet = found ? runtime::Trim(Text(oStock->fieldGet("LABELLET"))) : std::string();
  if (found && Logic(oStock->fieldGet("LUSETEMP"))) {
    if (lTemplateReady && ref != 0) {
      // Cleared before the dialog opens. The dialog takes the focus, and another loss of focus by
      // the chooser must not open a second one.
      lTemplateReady = false;
      nConstrucRef = 0;
      MPRODUCTREF->PRODUCTREF(ref);
      nProductRef = ref;
      MPRODUCTREF->NTYPE(6);
      MPRODUCTREF->setText(QString::fromStdString(oStock->STOCKDISPLAY()));
      // With no dialog set the list is empty, which is handled like a dialog the user gave up.
      APANELS = Dialog() ? Dialog()(*this, ref) : std::vector<PanelLine>{};
      if (APANELS.empty()) {
        // Given up: the field empties and the dialog may open again.
        MPRODUCTREFO->clear();
        MPRODUCTREFO->PRODUCTREF(0);
        lTemplateReady = true;
      } else {
        // The lines stay until a save of them commits, so a refused save loses none.
        lLoadingTemplate = true;
        // lLoadingTemplate keeps GetData from refilling the form during the save, and lResetting
        // keeps the field handlers quiet.
        lResetting = true;
        if (saveTemplate) saveTemplate();
        lLoadingTemplate = false;
      }
    }
  } else if (ref != 0) {
    didodevo::CONSTRUC made;
    if (made.setOrder("CONSTRUC") && made.seek(runtime::Value(static_cast<double>(ref)))) {
      // The template's settings are read while oStock is still on the template; the StockFound
      // call further down moves it to the product the template is made from.
      lTempCost = Logic(oStock->fieldGet("LTEMPPRICE"));
      const int templateSold = static_cast<int>(Num(oStock->fieldGet("PRODTYPE")));
      MPRODUCTREF->NSOLD(templateSold);
      const int stock = static_cast<int>(Num(made.fieldGet("P2REF")));
      MPRODUCTREF->PRODUCTREF(stock);
      nProductRef = stock;
      const int ntype = static_cast<int>(Num(made.fieldGet("PRODTYPE")));
      MPRODUCTREF->NTYPE(ntype);
      if (StockFound(stock)) {
        MPRODUCTREF->STATIONREF(static_cast<int>(Num(oStock->fieldGet("STATIONREF"))));
        MPRODUCTREF->STATIONT(static_cast<int>(Num(oStock->fieldGet("STATIONT"))));
        MPRODUCTREF->STATIONA(static_cast<int>(Num(oStock->fieldGet("STATIONA"))));
        MPRODUCTREF->setText(QString::fromStdString(oStock->STOCKDISPLAY(false, ntype == 5)));
      }
      SetValue(MLENGTH, Num(made.fieldGet("LENGTH")));
      SetValue(MWIDTH, Num(made.fieldGet("WIDTH")));
      lStockChanged = true;
      // With LTEMPPRICE set the price is looked up for the template itself, otherwise for the
      // product it is made from.
      if (lTempCost) {
        CHECKSPECIAL(ref, ntype, templateSold);
      } else {
        CHECKSPECIAL(stock, ntype, MPRODUCTREF->NSOLD());
      }
      cStockSize = "xxx";
      nConstrucRef = Num(made.fieldGet("DELREF"));
      nMinPiecePrice = Num(made.fieldGet("MINPRICE"));
      SETTOTAL(true);
    }
  }
  nTemplateRef = ref;
}

// Turns the collected panel lines into rows of the item buffer, one row a line. If a row cannot be
// added it stops, and the rows already added stay in the buffer.
void ORDERITEMFORM::SAVEAPANELS() {
  // Worked out before the loop, because the stock lookups inside it move oStock away from the
  // template.
  const bool insulated = StockFound(MPRODUCTREFO->PRODUCTREF()) && Num(oStock->fieldGet("TYPE")) == 7;
  // A line may be shorter than the highest position read here; a missing entry gives an empty
  // value instead of a read past its end.
  const auto at = [](const PanelLine& l, size_t i) { return i < l.size() ? l[i] : runtime::Value(); };
  const auto n = [&](const PanelLine& l, size_t i) { return Num(at(l, i)); };
  for (const PanelLine& l : APANELS) {
    if (!oItemBuffer->append()) return;
    xbase::MemTable& row = *oItemBuffer;
    const auto put = [&row](std::string_view c, const runtime::Value& v) { (void)BufferPut(row, c, v); };
    put("PRODUCTREF", n(l, 1));
    put("ASSEMSTAT", n(l, 18));
    put("DESSTAT", oGcp->fieldGet("DEFDESPS"));
    put("DELREF", n(l, 21));
    put("PIECES", n(l, 2));
    put("LENGTH", n(l, 3));
    put("WIDTH", n(l, 4));
    const double metres = SETVOLUME(static_cast<int>(n(l, 3)), static_cast<int>(n(l, 4)), static_cast<int>(n(l, 2)),
                                    static_cast<int>(n(l, 17)));
    put("METRES", metres);
    put("COST", n(l, 5));
    put("NSOLD", n(l, 17));
    put("NTYPE", n(l, 0));
    put("NMTYPE", n(l, 0));
    const char* counts[] = {"GPO", "RCS", "HOLE", "COUT", "SCO"};
    const char* refs[] = {"GPOREF", "RCSREF", "HOLEREF", "COUTREF", "SCOREF"};
    // Counts are at positions 6 to 10 and their references at 12 to 16, with the item flag between
    // them at 11. For i = 2, HOLE comes from 8 and HOLEREF from 14.
    for (size_t i = 0; i < 5; ++i) {
      put(counts[i], n(l, 6 + i));
      put(refs[i], n(l, 12 + i));
    }
    const runtime::Value label = at(l, 19);
    put("DESCRIPT", label.isText() ? label : runtime::Value(std::string()));
    put("STAMPPOS", n(l, 22));
    // In a template of stock type 7 a panel of type 5 gets IGU 2 and other panels get 1; for other
    // templates the column is not set.
    if (insulated) put("IGU", n(l, 0) == 5 ? 2.0 : 1.0);
    // A negative station marks the panel as already cut, and the number itself is not stored in
    // CUTSTAT.
    if (n(l, 20) < 0) {
      put("CUTFLAG", true);
    } else {
      put("CUTFLAG", false);
      put("CUTSTAT", n(l, 20));
    }
    const runtime::Value component = at(l, 11);
    put("ITEMFLAG", component.isLogic() && component.logic());
    // A volume of 2.4 at a cost of 35.50 gives 85.20.
    put("NETT", runtime::Round(metres * n(l, 5), 2));
    put("LABELLET", cLabelLet);
    if (StockFound(static_cast<int>(n(l, 1)))) {
      put("PSCUTREF", oStock->fieldGet("PSCUT"));
      put("PSTOUGHREF", oStock->fieldGet("PSTOUGH"));
      put("PSASSEMREF", oStock->fieldGet("PSASSEM"));
    }
    // An order with its own stream replaces the cutting and assembly streams of the stock, so this
    // must follow the block above. The toughening stream remains the stock's.
    if (oOrder && !oOrder->eof() && Num(oOrder->fieldGet("STREAMREF")) != 0) {
      put("PSCUTREF", oOrder->fieldGet("STREAMREF"));
      put("PSASSEMREF", oOrder->fieldGet("STREAMREF"));
    }
  }
}

// Prices the item from a line of the special price list. The rate is read from the line's text and
// the supply-and-fit amount is added: 40.00 with 5.00 gives 45.00. That becomes both the unit and
// the base cost. A row outside the list is ignored.
void ORDERITEMFORM::ChooseSpecialPrice(int row) {
  if (row < 0 || row >= MSPECIALPRICE->count()) return;
  const std::string line = MSPECIALPRICE->item(row)->text().toStdString();
  nUnitCost = SpecialLineRate(line) + SFITSERVICE();
  MARKUPPRICE->setText(didodevo::USERORDERPRICE() ? Dollars(nUnitCost) : QString());
  nBaseCost = nUnitCost;
  SETTOTAL(false);
}

// Fills all nine labels whatever the number of names; a missing or blank name shows "Spare".
void ORDERITEMFORM::DISPLAYMARKUPLABEL(const std::vector<std::string>& names) {
  for (int i = 0; i < 9; ++i) {
    const std::string n = i < static_cast<int>(names.size()) ? runtime::AllTrim(names[i]) : std::string();
    MARKUPLABELS[i]->setText(QString::fromStdString(n.empty() ? std::string("Spare") : n));
  }
}

void ORDERITEMFORM::DISPLAYMARKUPPRICE(const std::array<double, 9>& rates) {
  const bool show = didodevo::USERORDERPRICE();
  for (int i = 0; i < 9; ++i) MARKUPPRICES[i]->setText(show ? Dollars(rates[i]) : QString());
  // The ninth rate is the minimum and is kept even when the user may not see prices, because the
  // pricing still needs it.
  nMinimumRate = rates[8];
}

// Runs the price lookup again for its other results and then puts the unit cost back, so a cost
// already settled survives. It also ends the resetting state, which lets the field handlers react
// again.
void ORDERITEMFORM::RESETCOST() {
  const double kept = nUnitCost;
  if (StockFound(MPRODUCTREF->PRODUCTREF()))
    CHECKSPECIAL(MPRODUCTREF->PRODUCTREF(), MPRODUCTREF->NTYPE(), MPRODUCTREF->NSOLD());
  nUnitCost = kept;
  lResetting = false;
}

// --- services listed on the form

void ORDERITEMFORM::ShowServices() {
  // Redraws the grid from the buffer. Row r of the grid is entry r of the buffer, and VIEWFORM and
  // DELETERECORD rely on that, so the grid must not be sorted on its own.
  const bool prices = didodevo::USERORDERPRICE();
  BSERVICE->setRowCount(static_cast<int>(oServiceBuffer.size()));
  didodevo::SERVICE names;
  (void)names.setOrder("servref");
  // Without the price right the rate and cost cells are blank, while the units still show.
  const auto money = [prices](double v) { return prices ? QString::number(v, 'f', 2) : QString(); };
  for (int r = 0; r < static_cast<int>(oServiceBuffer.size()); ++r) {
    const didodevo::pricing::ServiceBufferRow& row = oServiceBuffer[r];
    const std::string name =
        names.seek(runtime::Value(row.serviceRef)) ? runtime::Trim(Text(names.fieldGet("TYPE"))) : std::string();
    const QStringList cells = {QString::fromStdString(name),
                               money(row.servCost),
                               QString::number(row.units, 'f', 4),
                               money(row.cost),
                               QString::fromStdString(runtime::Trim(row.comments)),
                               QString::fromStdString(runtime::Trim(row.comment2))};
    // The table takes ownership of the new cell and deletes the one it replaces.
    for (int c = 0; c < cells.size(); ++c) BSERVICE->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
}

// Gathers what service pricing needs to know about the item from the controls as they stand,
// including values not yet saved. Without a stock record the thickness counts as 0 and the glass
// as not laminated.
didodevo::pricing::ItemEntry ORDERITEMFORM::ItemEntered() {
  didodevo::pricing::ItemEntry e;
  const bool found = StockFound(MPRODUCTREF->PRODUCTREF());
  const auto g = [this](const char* c) { return Num(oGlass->fieldGet(c)); };
  // std::stoi throws on text that does not start with a number, so ThicknessBand must return a
  // numeric band.
  e.band = std::stoi(
      ThicknessBand(found ? Num(oStock->fieldGet("THICK")) : 0, g("SWID1"), g("SWID2"), g("SWID3"), g("SWID4")));
  e.pieces = Value(MPIECES);
  e.length = static_cast<int>(Value(MLENGTH));
  e.width = static_cast<int>(Value(MWIDTH));
  e.toughened = StockType() == 5;
  e.laminated = found && oStock->ISLAMI();
  return e;
}

// Brings the services total, the grid, the item total and the Apply button into line after the
// buffer has changed. Callers alter the buffer first and then call this.
void ORDERITEMFORM::SERVICEBALANCE() {
  double total = 0;
  for (const didodevo::pricing::ServiceBufferRow& r : oServiceBuffer) total += r.cost;
  // The buffer holds services not yet saved, so a stored item adds them to its SERVICES: 15.00
  // stored with 5.00 and 2.50 waiting shows 22.50. A new item shows the buffer's sum alone.
  SetValue(MSERVICES, lNewItem ? total : ItemNum("SERVICES") + total);
  if (!oServiceBuffer.empty() && MPRODUCTREF->PRODUCTREF() != nProductRef && nProductRef != 0) lServicesChanged = true;
  ShowServices();
  SETTOTAL(false);
  APPLYBUTTONSET();
}

// Opens the service dialog for a new entry. The row number passed is the buffer's size, one past
// its last entry. The totals are refreshed whichever way the dialog was closed.
void ORDERITEMFORM::ADDRECORD() {
  didodevo::pricing::SERVICELINKFORMITEMFORM dialog(
      this, true, oServiceBuffer, oServiceBuffer.size(),
      {dynamic_cast<xbase::Table*>(Item()), dynamic_cast<xbase::Table*>(oOrder), dynamic_cast<xbase::Table*>(oClient),
       nDocKind});
  dialog.PUTVARIABLES(ItemEntered(), 0, 0);
  dialog.CAPTIONPUT(MPRODUCTREF->text().toStdString(), Value(MPIECES));
  dialog.exec();
  SERVICEBALANCE();
  ButtonEnable();
}

// Opens the selected service for change. With no row selected, or a row the buffer does not have,
// nothing opens.
void ORDERITEMFORM::VIEWFORM() {
  const int row = BSERVICE->currentRow();
  if (row < 0 || row >= static_cast<int>(oServiceBuffer.size())) return;
  {
    didodevo::pricing::SERVICELINKFORMITEMFORM dialog(
        this, false, oServiceBuffer, static_cast<size_t>(row),
        {dynamic_cast<xbase::Table*>(Item()), dynamic_cast<xbase::Table*>(oOrder), dynamic_cast<xbase::Table*>(oClient),
         nDocKind});
    dialog.PUTVARIABLES(ItemEntered(), oServiceBuffer[row].edges, oServiceBuffer[row].units);
    dialog.CAPTIONPUT(MPRODUCTREF->text().toStdString(), Value(MPIECES));
    dialog.exec();
  }
  // Cleared before SERVICEBALANCE, which raises it again if the chooser's product still differs
  // from the accepted one.
  lServicesChanged = false;
  SERVICEBALANCE();
  ButtonEnable();
}

// Removes the highlighted services from the buffer after a confirmation. The Apply button is
// brought up to date even when nothing was removed.
void ORDERITEMFORM::DELETERECORD() {
  const QModelIndexList rows = BSERVICE->selectionModel()->selectedRows();
  if (!rows.isEmpty() && pel2dll::CurrentMessageSink().AskDecision("Delete", "Confirm Delete Highlighted Service(s)?",
                                                                   "Delete", "Cancel")) {
    std::vector<int> numbers;
    for (const QModelIndex& i : rows) numbers.push_back(i.row());
    // Removal goes from the highest row down so that the remaining numbers stay right. With rows 1
    // and 3, removing 1 first would turn row 3 into row 2.
    std::sort(numbers.rbegin(), numbers.rend());
    for (int n : numbers)
      if (n < static_cast<int>(oServiceBuffer.size())) oServiceBuffer.erase(oServiceBuffer.begin() + n);
    SERVICEBALANCE();
    ButtonEnable();
  }
  APPLYBUTTONSET();
}

// Prices the buffered services again from the form's present size, quantity and glass, and redraws
// them; an empty buffer needs neither.
void ORDERITEMFORM::RESETSERVICECOSTS() {
  if (oServiceBuffer.empty()) return;
  (void)didodevo::pricing::RepriceServiceBuffer(
      oServiceBuffer, ItemEntered(),
      {dynamic_cast<xbase::Table*>(Item()), dynamic_cast<xbase::Table*>(oOrder), dynamic_cast<xbase::Table*>(oClient),
       nDocKind});
  ShowServices();
}

void ORDERITEMFORM::APPLYBUTTONSET() {
  // Passes true while services wait in the buffer. The callback is optional, so the form also
  // works without a window that sets it.
  if (setApplyButton) setApplyButton(!oServiceBuffer.empty());
}

}  // namespace didodevo::orders
