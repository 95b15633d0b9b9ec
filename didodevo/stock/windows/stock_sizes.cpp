/*
 * Lists the sizes of one stock item and edits a single size in a tabbed window. SHOWDETAILS hands
 * the list's table and the stock item's record to STOCKITEMDETAILS, which makes its pages in
 * CreatePage and finds its size by the loaded record number, so a move in the list does not change
 * what the header shows. Apply first saves the bound fields, SaveData giving a new size its
 * reference and code, and only then posts a changed quantity through AdjustSizeQuantity. The
 * window's ACTION flag marks adding, and both the window and its form test it before they load
 * anything.
 */
#include "didodevo/stock/windows/stock_sizes.h"

#include "peldll/windows/own_record.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QVBoxLayout>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_numbers.h"
#include "didodevo/stock/windows/stock_labels.h"
#include "didodevo/stock/windows/stock_movement_history.h"
#include "didodevo/stock/windows/stock_movement_pages.h"
#include "didodevo/stock/stock_movements.h"
#include "didodevo/stock/windows/stock_on_order.h"
#include "didodevo/stock/stock_pages.h"
#include "didodevo/stock/windows/stock_usage_pages.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

namespace {

// A column that holds no number counts as 0, so callers need no test for blanks.
double Number(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// A control that holds no number reads as 0. Emptying a quantity of 40 so that it has no value
// therefore counts as a change to 0.
double Number(const quil::quillet* e) {
  const runtime::Value v = e->value();
  return v.isNumber() ? v.number() : 0;
}

quil::quillet* NumberEdit(QWidget* parent, const char* column, int width, const char* name) {
  auto* e = new quil::quillet(parent);
  e->SetFieldSpec({column, 'N', width, 0});
  e->setObjectName(QString::fromLatin1(name));
  e->FocusSelect = 0;
  return e;
}

// Read-only and without focus, so the tab key passes over the header texts.
QLineEdit* Shown(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  return e;
}

}  // namespace

void STOCKITEMBROWSER(peldll::BBROWSERCOLOR& g, didodevo::STOCKSIZE& sizes, int type) {
  // Type 4 is sold by length and has neither height, width nor volume columns; every other type
  // gets the sheet layout.
  if (type == 4) {
    g.use(&sizes, {"LENGTH", "QUANTITY", "MINQTY", "MAXQTY", "REORDER", "EXTRACT", "ITEMCODE", "INACTIVE"});
  } else {
    g.use(&sizes, {"HEIGHT", "WIDTH", "QUANTITY", "ONORDER", "MINQTY", "MAXQTY", "REORDER", "WEEKAVE", "EXTRACT",
                   "SHEETS", "ITEMCODE", "CORVANREF", "INACTIVE"});
    // The volume is computed while the grid draws, from the table's current record. The function
    // holds a reference to sizes, so the table must outlive the grid's use of it; STOCKSIZELIST's
    // destructor sees to that.
    auto* volume = g.addColumn(grid::GridColumn(
        "STOCKVOLUME", 'N', [&sizes](xbase::DataServer&) { return runtime::Value(sizes.GETVOLUME()); }));
    volume->setCaption("Stock Volume");
    volume->setLength(12);
    volume->setWidth(100);
    g.openColumn(volume, 4);
  }
  const struct {
    const char* field;
    const char* caption;
    int width;
  } columns[] = {{"HEIGHT", "Height", 60},           {"WIDTH", "Width", 60},
                 {"LENGTH", "Length", 60},           {"ITEMCODE", "Item Code", 80},
                 {"CORVANREF", "Universal", 80},     {"QUANTITY", "In Stock", 100},
                 {"ONORDER", "On Order", 100},       {"MINQTY", "Minimum Vol", 100},
                 {"MAXQTY", "Maximum Vol", 100},     {"REORDER", "Re Order Point", 100},
                 {"SHEETS", "Sheets Per Case", 100}, {"WEEKAVE", "Week Ave Use", 100},
                 {"INACTIVE", "Inactive", 0}};
  for (const auto& c : columns) {
    // The table of captions covers both layouts, so a column the chosen layout lacks is simply not
    // found and is skipped. A width of 0, as for INACTIVE, sets the caption but leaves the width
    // alone.
    if (auto* col = g.getColumn(c.field)) {
      col->setCaption(c.caption);
      if (c.width > 0) col->setWidth(c.width);
    }
  }
  g.SetColorCondition({});
  g.SetWindow({}, {310}, 0);
}

// The base is constructed before sizes_ exists, so it is given no table and the grid is attached
// in the body. The item's reference is read once, here; with the stock table at its end the list
// is made for reference 0.
STOCKSIZELIST::STOCKSIZELIST(QObject* owner, xbase::DataServer& stock, int type)
    : BrowseData(owner, nullptr, {}),
      stock_(stock),
      type_(type),
      sizes_(std::make_shared<didodevo::ISTOCKSIZE>(stock.eof() ? 0 : Number(stock, "PRODUCTREF"))) {
  setObjectName("STOCKSIZELIST");
  setWindowTitle("Stock Sizes");
  STOCKITEMBROWSER(*oGrid, *sizes_, type);
  setAMenu({3, 1, 4});
}

// The grid belongs to the base and outlives sizes_, which is destroyed first. Detaching it here
// keeps it from reading a table that is gone.
STOCKSIZELIST::~STOCKSIZELIST() { oGrid->use(nullptr); }

STOCKITEMDETAILS* STOCKSIZELIST::SHOWDETAILS(int page, bool adding) {
  // An empty list has no size to edit, but a size can still be added to it.
  if (!adding && sizes_->eof()) return nullptr;
  QObject* shell = peldll::WindowOwner(this);
  // The stock item is passed as a record number and not as the table, because the details window
  // opens its own table on it.
  auto* w = new STOCKITEMDETAILS(shell, sizes_, peldll::RecordOf(&stock_), adding, page, type_, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  // The window deletes itself on closing; last_ is a QPointer and turns null then, so it never
  // dangles.
  last_ = w;
  return w;
}

void STOCKSIZELIST::BALANCEINSTOCK() {
  if (sizes_->eof()) return;
  // The work is done in tables of its own, placed on the list's record, so the list's table is not
  // moved. The balance returned is not needed here. The grid is refreshed even when a table does
  // not open.
  didodevo::STOCKLEVEL levels;
  didodevo::STOCKSIZE sizes;
  if (levels.isOpen() && sizes.isOpen() && sizes.goTo(sizes_->recNo())) {
    (void)levels.GETOPENINGBALANCE(runtime::Date::Today(), Number(*sizes_, "ITEMCODE"), &sizes);
  }
  oGrid->refresh();
}

void STOCKSIZELIST::STOCKLABELS() {
  QWidget* shell = peldll::MainShell();
  auto* d = new PRINTSTOCKLABELS(shell, *sizes_, stock_);
  d->setAttribute(Qt::WA_DeleteOnClose);
  // show() returns at once, but the modality blocks the other windows while the dialog works on
  // the list's own tables, which it was given by reference.
  d->setWindowModality(Qt::ApplicationModal);
  d->show();
  last_labels_ = d;
}

void STOCKSIZELIST::REPSTOCKMOVEHISTORY() {
  if (sizes_->eof()) return;
  QObject* shell = peldll::WindowOwner(this);
  auto* w = new REPSTOCKITEMMOVEMENTHISTORY(shell, stock_, *sizes_);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_history_ = w;
}

// Builds every control for both kinds of stock and then hides the ones the type does not use. The
// controls come before Bind, which needs them, and PostInit runs last, when all the bindings are
// in place.
STOCKITEMFORM::STOCKITEMFORM(peldll::PageOf page, bool adding, int type)
    : PelDataWindow(page, {adding, type}), adding_(adding), type_(type) {
  setObjectName("STOCKITEMFORM");
  setWindowTitle("Stock Item Details");
  mHEIGHT = NumberEdit(this, "HEIGHT", 4, "MHEIGHT");
  mWIDTH = NumberEdit(this, "WIDTH", 4, "MWIDTH");
  mLENGTH = NumberEdit(this, "LENGTH", 4, "MLENGTH");
  mCORVANREF = NumberEdit(this, "CORVANREF", 6, "MCORVANREF");
  mINACTIVE = new peldll::PelCheckBox(this);
  mINACTIVE->setObjectName("MINACTIVE");
  mEXTRACT = new peldll::PelCheckBox(this);
  mEXTRACT->setObjectName("MEXTRACT");
  mQUANTITY = NumberEdit(this, "QUANTITY", 8, "MQUANTITY");
  mMINQTY = NumberEdit(this, "MINQTY", 8, "MMINQTY");
  mMAXQTY = NumberEdit(this, "MAXQTY", 8, "MMAXQTY");
  mREORDER = NumberEdit(this, "REORDER", 6, "MREORDER");
  mWEEKAVE = NumberEdit(this, "WEEKAVE", 3, "MWEEKAVE");
  mSHEETS = NumberEdit(this, "SHEETS", 3, "MSHEETS");
  heightLabel = new peldll::PelFixedText(this, "Height");
  widthLabel = new peldll::PelFixedText(this, "Width");
  lengthLabel = new peldll::PelFixedText(this, "Length");
  auto* form = new QFormLayout(this);
  form->addRow(heightLabel, mHEIGHT);
  form->addRow(widthLabel, mWIDTH);
  form->addRow(lengthLabel, mLENGTH);
  form->addRow(new peldll::PelFixedText(this, "Universal Reference"), mCORVANREF);
  form->addRow(new peldll::PelFixedText(this, "Inactive:"), mINACTIVE);
  form->addRow(new peldll::PelFixedText(this, "Export:"), mEXTRACT);
  form->addRow(new peldll::PelFixedText(this, "Quantity In Stock"), mQUANTITY);
  form->addRow(new peldll::PelFixedText(this, "Minimun Quantity"), mMINQTY);
  form->addRow(new peldll::PelFixedText(this, "Maximum Quantity"), mMAXQTY);
  form->addRow(new peldll::PelFixedText(this, "Reorder Point"), mREORDER);
  form->addRow(new peldll::PelFixedText(this, "Weekly Average Usage"), mWEEKAVE);
  form->addRow(new peldll::PelFixedText(this, "Sheets Per Case"), mSHEETS);
  // Lengths show only the length field, all other types only height and width. Hidden controls
  // stay bound to their columns like the visible ones.
  const bool length = type_ == 4;
  for (QWidget* w : {static_cast<QWidget*>(mHEIGHT), static_cast<QWidget*>(mWIDTH), static_cast<QWidget*>(heightLabel),
                     static_cast<QWidget*>(widthLabel)}) {
    w->setVisible(!length);
  }
  mLENGTH->setVisible(length);
  lengthLabel->setVisible(length);
  // The quantity is not bound: a change of it is posted as a movement.
  const std::pair<QWidget*, const char*> bound[] = {
      {mHEIGHT, "HEIGHT"}, {mWIDTH, "WIDTH"},       {mLENGTH, "LENGTH"},   {mCORVANREF, "CORVANREF"},
      {mMINQTY, "MINQTY"}, {mMAXQTY, "MAXQTY"},     {mREORDER, "REORDER"}, {mEXTRACT, "EXTRACT"},
      {mSHEETS, "SHEETS"}, {mINACTIVE, "INACTIVE"}, {mWEEKAVE, "WEEKAVE"}};
  for (const auto& [control, field] : bound) Bind(control, field);
  PostInit();
}

void STOCKITEMFORM::GetData() {
  auto* window = qobject_cast<peldll::TabDataWindow*>(owner());
  // The window's ACTION goes before adding_, which stays as it was at construction: after the
  // first Apply of a new size the window is editing, and the form has to load like any other.
  // While adding, nothing is loaded and shownQuantity_ stays 0.
  if ((window ? window->ACTION : adding_) || !server() || server()->eof()) return;
  PelDataWindow::GetData();
  // The base has filled the bound controls; the quantity is filled by hand and remembered as the
  // figure QuantityChanged compares with.
  shownQuantity_ = Number(*server(), "QUANTITY");
  mQUANTITY->setValue(runtime::Value(shownQuantity_));
}

bool STOCKITEMFORM::SaveData(xbase::DataServer& server) {
  // The bound fields go first, so a save refused here returns before an item code is asked for.
  if (!PelDataWindow::SaveData(server)) return false;
  auto* window = qobject_cast<peldll::TabDataWindow*>(owner());
  if (!(window ? window->ACTION : adding_)) return true;
  // A new size: its item's reference and the next item code; its quantity
  // starts at 0 and a typed one is posted after the save.
  auto* details = qobject_cast<STOCKITEMDETAILS*>(owner());
  didodevo::GCP gcp;
  didodevo::STOCKSIZE numbered;
  // The code needs both the GCP record and a sizes table, and the reference comes from the details
  // window. Without any one of them the save is refused, before anything is numbered.
  if (!details || !gcp.isOpen() || gcp.eof() || !numbered.isOpen()) {
    pel2dll::WarningMessage("Unable to Update Counter ITEMCODE - File : GCP");
    return false;
  }
  std::string refusal;
  const int64_t code = didodevo::NEWITEMCODE(gcp, numbered, &refusal);
  // A code of 0 or less means none was given. The reason NEWITEMCODE reports is shown when there
  // is one, otherwise the general text.
  if (code <= 0) {
    pel2dll::WarningMessage(refusal.empty() ? "Unable to Update Counter ITEMCODE - File : GCP" : refusal);
    return false;
  }
  // The writes stop at the first that fails, and its false becomes the result of the save.
  return server.fieldPut("PRODUCTREF", runtime::Value(details->productRef())) &&
         server.fieldPut("ITEMCODE", runtime::Value(static_cast<double>(code))) &&
         server.fieldPut("QUANTITY", runtime::Value(0.0));
}

void STOCKITEMFORM::QuantityShown(double quantity) {
  // The earlier state of lSuspend is put back instead of false, so a caller that had already
  // suspended the form finds it still suspended.
  const bool suspended = lSuspend;
  lSuspend = true;
  shownQuantity_ = quantity;
  mQUANTITY->setValue(runtime::Value(quantity));
  lSuspend = suspended;
}

// After a load of 40, typing 55 makes this true; QuantityShown(55) makes it false again. For a new
// size the comparison is with 0, so leaving the quantity at 0 posts nothing.
bool STOCKITEMFORM::QuantityChanged() const { return Quantity() != shownQuantity_; }
double STOCKITEMFORM::Quantity() const { return Number(mQUANTITY); }

// The base takes the window's own copy of the size's table first, and OwnTable then hands that
// same table to sizes_. The header controls are made before GetData at the end, which writes into
// them.
STOCKITEMDETAILS::STOCKITEMDETAILS(QObject* owner, std::shared_ptr<didodevo::STOCKSIZE> sizes, uint32_t stock,
                                   bool adding, int page, int type, peldll::BBROWSERCOLORBASE* callerBrowser)
    : TabDataWindow(owner, peldll::OwnRecordTable(sizes), {adding, page}, callerBrowser),
      sizes_(OwnTable<didodevo::STOCKSIZE>()),
      stock_(peldll::RecordTable<didodevo::STOCK>(stock)),
      type_(type) {
  setObjectName("STOCKITEMDETAILS");
  setWindowTitle("Stock Item Details");
  SetCaption("Stock Item Details");
  mTHICK = Shown(this, "MTHICK");
  mTHICK->setAlignment(Qt::AlignRight);
  mTHICK->setMaximumWidth(60);
  mPRODUCT = Shown(this, "MPRODUCT");
  mPRODUCTREF = Shown(this, "PRODUCTREF");
  mPRODUCTREF->setEnabled(false);
  mITEMCODE = Shown(this, "ITEMCODE");
  mITEMCODE->setEnabled(false);
  mSIZE = Shown(this, "MSIZE");
  mSIZE->setAlignment(Qt::AlignCenter);
  QFont big = mSIZE->font();
  big.setPointSize(14);
  mSIZE->setFont(big);
  auto* header = new QGridLayout;
  header->addWidget(new peldll::PelFixedText(this, "Stock:"), 0, 0);
  header->addWidget(mTHICK, 0, 1);
  header->addWidget(mPRODUCT, 0, 2, 1, 3);
  header->addWidget(new peldll::PelFixedText(this, "Stock Reference:"), 1, 0);
  header->addWidget(mPRODUCTREF, 1, 1, 1, 2);
  header->addWidget(new peldll::PelFixedText(this, "Item Code:"), 1, 3);
  header->addWidget(mITEMCODE, 1, 4);
  header->addWidget(mSIZE, 2, 0, 1, 5);
  header->setColumnStretch(2, 1);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, header);
  SetATab({{"Attributes", 1, "STOCKITEMFORM", true},
           {"Stock Movement In", kMoveInPage, "STOCKIN", false, {2, 4}},
           {"Stock Movement Out", kMoveOutPage, "STOCKOUT", false, {2, 4}},
           {"Stock Take", kStockTakePage, "STOCKTAKELIST", false, {2, 4}},
           {"Breakages", kBreakagesPage, "STOCKBREAK", false, {2, 4, 1}},
           {"Levels", kLevelsPage, "STOCKLEVELSS", false, {4}},
           {"P.O. - On Order", kOnOrderPage, "STOCKONORDER", false, {2, 4}},
           {"P.O. - Received", kReceivedPage, "STOCKRECEIVED", false, {2, 4}},
           {"Order Items", kOrderItemsPage, "STOCKSIZEORDERS", false, {4}}},
          true);
  AddDummies();
  PostInit();
  GetData();
}

// Makes the page for a tab's id. The attributes form is told whether a size is being added; the
// other pages are selected by item code, which is 0 until the size is saved. An id without a page
// gives null.
peldll::PelDataWindow* STOCKITEMDETAILS::CreatePage(const peldll::TabEntry& entry) {
  if (entry.id == 1) return new STOCKITEMFORM(peldll::PageOf(this), ACTION, type_);
  // The other pages list the rows of the size the window edits.
  const double code = itemCode();
  // The movement and level pages look up by this text of width 6, while the purchase and order
  // pages take the product reference and the code as numbers.
  const std::string key = runtime::Str(code, 6);
  switch (entry.id) {
    case kMoveInPage:
      return new STOCKIN(this, MovementsOf("STOCKITEMI", key), type_, false);
    case kMoveOutPage:
      return new STOCKOUT(this, MovementsOf("STOCKITEMO", key), type_, false);
    case kStockTakePage:
      return new STOCKTAKELIST(this, MovementsOf("STOCKT1", key), type_, false);
    case kBreakagesPage:
      return new STOCKBREAK(this, MovementsOf("ITEMBREAK", key), type_, false, code);
    case kLevelsPage:
      return new STOCKLEVELS(this, LevelsOf("ITEMA", key));
    case kOnOrderPage:
      return new STOCKONORDER(this, SizePurchaseLinesOf("stockonorder", productRef(), code));
    case kReceivedPage:
      return new STOCKRECEIVED(this, SizePurchaseLinesOf("stockreceived", productRef(), code));
    case kOrderItemsPage:
      return new STOCKSIZEORDER(this, productRef(), code);
    default:
      return nullptr;
  }
}

double STOCKITEMDETAILS::itemCode() const {
  // A new size has no code yet, and the table may still stand on another size, so its record is
  // not read.
  if (ACTION) return 0;
  didodevo::STOCKSIZE size;
  // A separate table goes to the loaded record, so the answer does not depend on where server()
  // stands. Only when that record cannot be reached is the current one used.
  if (loadedRecord() != 0 && size.isOpen() && size.goTo(loadedRecord()) && !size.eof()) {
    return Number(size, "ITEMCODE");
  }
  xbase::DataServer* s = server();
  return (!s || s->eof()) ? 0 : Number(*s, "ITEMCODE");
}

double STOCKITEMDETAILS::productRef() const { return stock_->eof() ? 0 : Number(*stock_, "PRODUCTREF"); }

// Null when page 1 does not exist or is of another type, which is why ApplyButton tests it.
STOCKITEMFORM* STOCKITEMDETAILS::form() const { return qobject_cast<STOCKITEMFORM*>(pageOfId(1)); }

void STOCKITEMDETAILS::GetData() {
  // With no size to show, the header keeps only the stock item's reference, the one a new size
  // will take.
  if (ACTION || !server() || server()->eof()) {
    for (QLineEdit* e : {mTHICK, mPRODUCT, mITEMCODE, mSIZE}) e->clear();
    mPRODUCTREF->setText(QString::fromStdString(runtime::AllTrim(runtime::Str(productRef(), 4))));
    return;
  }
  // The size the window edits, wherever the list stands.
  didodevo::STOCKSIZE size;
  xbase::DataServer* s = server();
  // The local table replaces server() only when it reaches the loaded record. It is declared
  // outside the test because s points to it until the last read below.
  if (loadedRecord() != 0 && size.isOpen() && size.goTo(loadedRecord())) s = &size;
  mTHICK->setText(QString::fromStdString(runtime::AllTrim(runtime::Str(Number(*stock_, "THICK"), 5, 2))));
  mPRODUCT->setText(QString::fromStdString(runtime::Trim(stock_->fieldGet("PRODUCT").text())));
  mPRODUCTREF->setText(QString::fromStdString(runtime::AllTrim(runtime::Str(Number(*s, "PRODUCTREF"), 4))));
  mITEMCODE->setText(QString::fromStdString(runtime::AllTrim(runtime::Str(Number(*s, "ITEMCODE"), 6))));
  mSIZE->setText(QString::fromStdString(
      didodevo::StockSizeString(Number(*s, "HEIGHT"), Number(*s, "WIDTH"), Number(*s, "LENGTH"))));
}

bool STOCKITEMDETAILS::ApplyButton() {
  STOCKITEMFORM* page = form();
  // These are read before the save: a successful first Apply ends the adding state, and the
  // quantity typed must be held before the base can reload the form.
  const bool adding = ACTION;
  const bool posting = page && page->QuantityChanged();
  const double quantity = page ? page->Quantity() : 0;
  if (!TabDataWindow::ApplyButton()) return false;
  // AddDummies is repeated once the new size is saved and its item code can be read by the other
  // pages.
  if (adding) AddDummies();
  didodevo::STOCKSIZE saved;
  // The saved record is read back for its reference and code, which for a new size were only given
  // during the save.
  if (!saved.isOpen() || !saved.goTo(loadedRecord()) || saved.eof()) return false;
  if (posting) {
    // The ledger holds the quantity: the change is a movement through it.
    if (!AdjustSizeQuantity(Number(saved, "PRODUCTREF"), Number(saved, "ITEMCODE"), quantity)) return false;
    // The posted figure becomes the one to compare with, so a second Apply without a new entry
    // posts no further movement. posting is true only when there is a page, so the pointer needs
    // no second test.
    page->QuantityShown(quantity);
  }
  GetData();
  return true;
}

}  // namespace didodevo::stock
