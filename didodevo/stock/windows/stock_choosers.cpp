/*
 * Runs the drop-down lists from which a stock item or a supplier is picked into an edit box. The
 * edit's OnChoiceOpen makes the list window and hands it a table of its own; the list seeks the
 * typed text, and a double click copies the row's name and references to the edit and closes the
 * list. Each list owns its table, and the grid has to let go of that table before it is destroyed.
 */
#include "didodevo/stock/windows/stock_choosers.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "didodevo/stock/windows/stock_browsers.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/tables/supplier.h"
#include "peldll/tables/table_object.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

// --- TableEditChoice

TableEditChoice::TableEditChoice(QWidget* ownerControl, std::unique_ptr<peldll::TableObject> server)
    : EditChoiceBase(ownerControl), server_(std::move(server)) {}

TableEditChoice::~TableEditChoice() {
  // The grid lets go of the table before it closes.
  oChoiceBrowser->use(nullptr);
  // After a double click the table is gone already, and resetting the empty pointer again does
  // nothing.
  server_.reset();
}

// The key is the list's type prefix followed by the name in capitals: "float " in the list of type
// 3 seeks " 3FLOAT". Blank text leaves the row where it is. The seek's result is not used; the
// grid goes to wherever the table then stands.
void TableEditChoice::SetValue(const std::string& text) {
  const std::string key = runtime::Upper(runtime::AllTrim(text));
  if (key.empty() || !server_ || !server_->isOpen()) return;
  (void)server_->seek(runtime::Value(seekPrefix_ + key), true);
  oChoiceBrowser->followServer();
}

// Closes the table before the window, so an override must take what it needs from the row before
// calling this.
void TableEditChoice::CellDoubleClick() {
  oChoiceBrowser->use(nullptr);
  server_.reset();
  DoClose(true);
}

// --- STOCKBROWSERWINDOW

std::string STOCKBROWSERWINDOW::PrefixOf(int type) {
  if (type == 0) return {};
  // Types 5 and 12 are sought under type 1. The number is right-aligned in two characters, so type
  // 3 gives " 3" and type 11 gives "11".
  return runtime::Str(type == 5 || type == 12 ? 1 : type, 2);
}

STOCKBROWSERWINDOW::STOCKBROWSERWINDOW(BCESTOCK* owner, std::unique_ptr<STOCK> stock, int type)
    : TableEditChoice(owner, std::move(stock)), owner_(owner), type_(type) {
  // The base class now owns the table, as the parameter was moved from. The cast holds because
  // this constructor accepts nothing but a STOCK.
  stock_ = static_cast<STOCK*>(server());
  setObjectName(QStringLiteral("STOCKBROWSERWINDOW"));
  setWindowTitle(QStringLiteral("Stock"));
  nWindowWidth = 640;
  seekPrefix_ = PrefixOf(type);
  oChoiceBrowser->SearchKeyReSet();
  oChoiceBrowser->SearchBaseSet(runtime::Str(1, 2));
  // The listed type's own order; all stock (type 0) stays in its name
  // order, where the typed name is sought without a prefix.
  const std::string order = type == 0 ? "PTYPE" : ISTOCKSF::OrderOf(type);
  if (stock_ && stock_->isOpen()) STOCKBROWSER(*oChoiceBrowser, *stock_, type, true, {{"PRODUCT", 0, 1, order}}, {});
  oAddButton->hide();
  resize(nWindowWidth, 320);
  if (owner_) {
    const QString text = owner_->text().trimmed();
    // Comes after the grid and seekPrefix_ are set, since SetValue needs both to bring the list to
    // the name already typed.
    if (!text.isEmpty()) {
      owner_->setText(text);
      SetValue(text.toStdString());
    }
  }
  Place();
}

std::string STOCKBROWSERWINDOW::Value() const {
  // stock_ is a plain pointer that is not cleared when the base class closes the table, so
  // server() has to be tested too before it is used.
  if (!stock_ || !server()) return "n/a";
  return runtime::AllTrim(stock_->STOCKDISPLAY(false, false, true, false));
}

void STOCKBROWSERWINDOW::WINEXIT() {
  if (!owner_ || !server()) return;
  owner_->setText(QString::fromStdString(Value()));
  // Past the last row (or without a table) every reference is 0.
  const bool onRow = stock_->isOpen() && !stock_->eof();
  auto number = [this, onRow](const char* field) {
    return onRow ? static_cast<int>(stock_->fieldGet(field).number()) : 0;
  };
  owner_->PRODUCTREF(number("PRODUCTREF"));
  owner_->STATIONREF(number("STATIONREF"));
  owner_->STATIONT(number("STATIONT"));
  owner_->STATIONA(number("STATIONA"));
  owner_->NSOLD(number("PRODTYPE"));
}

// The order matters: the base class destroys the table, and WINEXIT run after it would find no
// server and hand the edit nothing.
void STOCKBROWSERWINDOW::CellDoubleClick() {
  WINEXIT();
  TableEditChoice::CellDoubleClick();
}

// --- BCESTOCK

void BCESTOCK::OnChoiceOpen() {
  if (oWin_) return;
  // A type outside 1 to 12 lists all stock: 13 becomes 0 and takes the STOCKALPHA table below.
  const int type = nType_ >= 1 && nType_ <= 12 ? nType_ : 0;
  std::unique_ptr<STOCK> stock;
  if (type != 0) {
    stock = std::make_unique<ISTOCKSF>(type);
  } else {
    stock = std::make_unique<STOCKALPHA>();
  }
  oWin_ = new STOCKBROWSERWINDOW(this, std::move(stock), type);
  oWin_->show();
}

void BCESTOCK::keyPressEvent(QKeyEvent* event) {
  // The keypad flag is ignored, so the arrows of the numeric keypad open the list too. With Shift,
  // Ctrl or Alt held, the key goes to the ordinary edit handling.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  const int key = event->key();
  // Tells a space within a name from a space that opens the list. With "Clear" typed and the caret
  // at its end, the space is entered; in an empty edit, or with the whole text selected, it opens
  // the list.
  const bool typed = !text().isEmpty() && selectedText() != text();
  const bool opens =
      key == Qt::Key_Down || key == Qt::Key_PageDown || key == Qt::Key_F4 || (key == Qt::Key_Space && !typed);
  if (plain && opens && !isReadOnly()) {
    OnChoiceOpen();
    return;
  }
  ComboEdit::keyPressEvent(event);
}

// --- COMPANYEDITCHOICE

COMPANYEDITCHOICE::COMPANYEDITCHOICE(BCECOMPANYSUPPLIER* owner, std::unique_ptr<peldll::Supplier> suppliers)
    : PELComboEditChoice(owner), owner_(owner), suppliers_(std::move(suppliers)) {
  setObjectName(QStringLiteral("COMPANYEDITCHOICE"));
  setWindowTitle(QStringLiteral("Creditors"));
  // The dialog's 386 x 148 units in pixels of its 8-point font.
  nWindowWidth = 579;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  grid_ = new peldll::BBROWSERCOLOR(this);
  grid_->setObjectName(QStringLiteral("BCOMPANY"));
  grid_->setCharHandler(nullptr);
  layout->addWidget(grid_);
  resize(nWindowWidth, 240);
  // The name order has to be set for SetValue, which seeks by supplier name. Without an open table
  // the grid stays empty.
  if (suppliers_ && suppliers_->isOpen()) {
    (void)suppliers_->setOrder("SNAME");
    SUPPLIERBROWSER(*grid_, *suppliers_, {}, {});
  }
  connect(grid_, &grid::GlassGrid::cellDoubleClicked, this, [this] { CellDoubleClick(); });
  // Key presses in the grid pass through eventFilter first, which is how typing there edits the
  // owner's text.
  grid_->dataViewport()->installEventFilter(this);
  if (owner_) {
    const QString text = owner_->text().trimmed();
    if (!text.isEmpty()) owner_->setText(text);
  }
  Place();
}

// The grid is a child widget and outlives the members of this class, so it must drop the table
// before the table is destroyed.
COMPANYEDITCHOICE::~COMPANYEDITCHOICE() {
  grid_->use(nullptr);
  suppliers_.reset();
}

std::string COMPANYEDITCHOICE::Value() const {
  if (!suppliers_ || !suppliers_->isOpen() || suppliers_->eof()) return {};
  return suppliers_->fieldGet("SUPPNAME").text();
}

void COMPANYEDITCHOICE::SetValue(const std::string& text) {
  if (text.empty() || !suppliers_ || !suppliers_->isOpen()) return;
  (void)suppliers_->seek(runtime::Value(runtime::Upper(text)), true);
  grid_->followServer();
}

// Also reached by Enter from eventFilter. With no row to take, the owner gets an empty name and
// reference 0, so an old reference does not stay behind.
void COMPANYEDITCHOICE::CellDoubleClick() {
  if (owner_) {
    owner_->setText(QString::fromStdString(Value()));
    owner_->COMPREF(suppliers_ && suppliers_->isOpen() && !suppliers_->eof()
                        ? static_cast<int>(suppliers_->fieldGet("SREFNUM").number())
                        : 0);
  }
  DoClose(true);
}

// Returning true keeps a key from the grid. Keys not handled here, such as the arrows, return
// false and still move through the list.
bool COMPANYEDITCHOICE::eventFilter(QObject* watched, QEvent* event) {
  if (watched != grid_->dataViewport() || event->type() != QEvent::KeyPress || !owner_) {
    return PELComboEditChoice::eventFilter(watched, event);
  }
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    CellDoubleClick();
    return true;
  }
  const QString t = key->text();
  // Letters and digits, with or without Shift, extend the owner's text and seek again: "Smi" and
  // "t" give "SMIT". Ctrl and Alt combinations are left alone.
  if (!t.isEmpty() && t.at(0).isLetterOrNumber() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    const QString text = (owner_->text().isEmpty() ? t : owner_->text() + t).toUpper();
    owner_->setText(text);
    SetValue(text.toStdString());
    return true;
  }
  if (key->key() == Qt::Key_Backspace && !owner_->text().isEmpty()) {
    QString text = owner_->text().toUpper();
    // Removing the last character empties the text, and SetValue then returns at once, so the list
    // stays on its row.
    text.chop(1);
    owner_->setText(text);
    SetValue(text.toStdString());
    return true;
  }
  return false;
}

// --- BCECOMPANYSUPPLIER

void BCECOMPANYSUPPLIER::OnChoiceOpen() {
  if (list_) return;
  list_ = new COMPANYEDITCHOICE(this, std::make_unique<peldll::Supplier>());
  // Unlike the stock list, this one does not seek in its constructor, which only trims the text;
  // the seek is made here, before the list is shown.
  list_->SetValue(text().toStdString());
  list_->show();
}

}  // namespace didodevo::stock
