/*
 * Provides the pages of a supplier window: details, web access, notes, and lists of the supplier's
 * purchase order items and purchase orders. The three entry pages load in GetData and write in
 * SaveData, and find the enclosing tab window through their owner; its ACTION flag says whether a
 * supplier is being added, and two of them enable its button on an edit. The list pages own their
 * tables and narrow them in SetKeyBase to the supplier the shared record stands on at that moment,
 * so it has to run again after that record moves.
 */
#include "didodevo/purchasing/windows/supplier_pages.h"
#include "didodevo/purchasing/windows/find_choices.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "didodevo/data/column_number.h"
#include "didodevo/purchasing/windows/web_request_progress.h"
#include "didodevo/clients/windows/contract_pages.h"
#include "didodevo/data/purchasing/supplier_lookups.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/purchasing/supplier_rules.h"
#include "didodevo/purchasing/supplier_web.h"
#include "didodevo/purchasing/windows/purchase_order_open.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/tab_data_window.h"
#include "platform/richtext/notes_editor.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

namespace {

// The length of the table's own column, so that an edit can't take more text than the record
// holds. Field positions count from 1; without a server or with an unknown field the fallback is
// used.
int Width(const xbase::DataServer* s, const char* field, int fallback) {
  if (!s) return fallback;
  const int pos = s->fieldPos(field);
  return pos > 0 ? s->field(pos).length : fallback;
}

// One bound edit of the details page. The name is both the object name and the key in edits_, and
// row and col place the label, with the edit in the column to its right.
struct EditSpec {
  const char* name;
  const char* field;
  const char* label;  // empty: a further address line
  int row, col;
};

const EditSpec kEdits[] = {
    {"MSUPPNAME", "SUPPNAME", "Creditor:", 0, 0},
    {"MADDRESS", "ADDRESS", "Address:", 1, 0},
    {"MSUBURB", "SUBURB", "", 2, 0},
    {"MCOUNTRY", "COUNTRY", "", 3, 0},
    {"MKEYCON", "KEYCON", "Key Contact:", 4, 0},
    {"MPHONE", "PHONE", "Telephone:", 5, 0},
    {"MFAX", "FAX", "Fax:", 6, 0},
    {"MEMAIL", "EMAIL", "Email:", 7, 0},
    {"MABN", "ABN", "A.B.N.:", 0, 2},
    {"MPOST", "POST", "Post Code:", 3, 2},
    {"MORDERPC", "ORDERPC", "Percentage:", 9, 2},
};

// The read-only columns: number, aged balances and last payment.
const std::pair<const char*, const char*> kShown[] = {
    {"SREFNUM", "Reference:"}, {"ATBDATE", "As At:"},        {"DAYS90", "90 Days:"},   {"DAYS60", "60 Days:"},
    {"DAYS30", "30 Days:"},    {"CURRENT", "Current:"},      {"BALANCE", "Balance:"},  {"BOOKED", "Booked:"},
    {"HOLD", "Hold:"},         {"LASTPAY", "Last Payment:"}, {"LPAYDATE", "Made On:"},
};

// Turns a stored value into display text: a blank date and any value that is neither a date nor a
// number give an empty string. With 2 decimals, 12.5 becomes "12.50" padded on the left to 12
// characters, which GetData trims.
std::string Shown(const runtime::Value& v, int decimals) {
  if (v.isDate()) return v.date().isBlank() ? std::string() : runtime::DTOC(v.date());
  if (v.isNumber()) return decimals > 0 ? runtime::Str(v.number(), 12, decimals) : runtime::NTrim(v.number());
  return {};
}

// Null when the owner is not a tab window, so callers test the result before using it.
peldll::TabDataWindow* Window(QObject* owner) { return qobject_cast<peldll::TabDataWindow*>(owner); }

}  // namespace

// --- SUPPLIERFORM

SUPPLIERFORM::SUPPLIERFORM(peldll::PageOf page, bool adding) : PelDataWindow(page, {adding}) {
  setObjectName("SUPPLIERFORM");
  setWindowTitle("Supplier Details");
  auto* grid = new QGridLayout(this);
  for (const EditSpec& e : kEdits) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(e.name);
    const std::string name = e.name;
    if (name == "MPOST") {
      // The numeric edits get a validator in place of a maximum length: whole numbers up to 999999
      // here, and up to 99.99 with two decimals for the percentage.
      edit->setValidator(new QIntValidator(0, 999999, edit));
      edit->setAlignment(Qt::AlignRight);
    } else if (name == "MORDERPC") {
      edit->setValidator(new QDoubleValidator(0, 99.99, 2, edit));
      edit->setAlignment(Qt::AlignRight);
    } else {
      edit->setMaxLength(Width(server(), e.field, 40));
    }
    if (*e.label) grid->addWidget(new QLabel(e.label, this), e.row, e.col);
    grid->addWidget(edit, e.row, e.col + 1);
    edits_[e.name] = edit;
    Bind(edit, e.field);
  }
  grid->addWidget(new QLabel("%", this), 9, 4);
  grid->addWidget(new QLabel("Origin:", this), 5, 2);
  grid->addWidget(MORIGIN = CodeCombo(this, "MORIGIN", APOSTATUS(), true), 5, 3);
  Bind(MORIGIN, "ORIGIN");
  grid->addWidget(new QLabel("Currency:", this), 6, 2);
  grid->addWidget(MCURRENCY = CodeCombo(this, "MCURRENCY", ACURRENCY(), true), 6, 3);
  Bind(MCURRENCY, "CURRENCY");
  grid->addWidget(new QLabel("Terms:", this), 7, 2);
  grid->addWidget(MTERMS = CodeCombo(this, "MTERMS", didodevo::APAYMENTTERMS(), true), 7, 3);
  Bind(MTERMS, "TERMS");
  MUSEOPC = new peldll::PelCheckBox(this, "Use Order Value Percentage For Pricing");
  MUSEOPC->setObjectName("MUSEOPC");
  grid->addWidget(MUSEOPC, 8, 2, 1, 2);
  Bind(MUSEOPC, "USEOPC");
  // Kept as stored; never offered.
  MPORDER = new peldll::PelCheckBox(this, "Allow Purchase Orders");
  // Not bound like the other boxes, so GetData has to set it from PORDER itself.
  MPORDER->setObjectName("MPORDER");
  MPORDER->hide();
  MPOFLAG = new peldll::PelCheckBox(this, "Use Alternate Purchase Order Report Layout");
  MPOFLAG->setObjectName("MPOFLAG");
  grid->addWidget(MPOFLAG, 10, 2, 1, 2);
  Bind(MPOFLAG, "POFLAG");

  // The read-only values start below the edits and fill two columns. Counters 11 to 16 go on the
  // left; from 17 on, 6 is taken off, so 17 lands on row 11 at the right and the last one, 21, on
  // row 15.
  int row = 11;
  for (const auto& [field, label] : kShown) {
    auto* shown = new QLineEdit(this);
    shown->setObjectName(field);
    shown->setEnabled(false);
    shown->setAlignment(Qt::AlignRight);
    const int col = row < 17 ? 0 : 2;
    grid->addWidget(new QLabel(label, this), row < 17 ? row : row - 6, col);
    grid->addWidget(shown, row < 17 ? row : row - 6, col + 1);
    // These share the map with the bound edits but are keyed by field name, such as BALANCE, and
    // are not bound; GetData fills them.
    edits_[field] = shown;
    ++row;
  }
  grid->setRowStretch(18, 1);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(3, 1);
  // Comes last, when the controls have been created and bound.
  PostInit();
}

// The tab window's state comes first, because it can change while the page exists; the page's own
// flag is the fallback when it stands alone.
bool SUPPLIERFORM::adding() const {
  auto* window = Window(owner());
  return window ? window->ACTION : lAction;
}

QLineEdit* SUPPLIERFORM::Edit(const std::string& name) const {
  const auto it = edits_.find(name);
  return it == edits_.end() ? nullptr : it->second;
}

void SUPPLIERFORM::GetData() {
  // A new creditor starts empty, its number and balances too.
  const bool on = !adding() && server() && !server()->eof();
  for (const auto& [field, label] : kShown) {
    const int pos = server() ? server()->fieldPos(field) : 0;
    // The decimals come from the column's definition, so an amount with two decimals and a whole
    // reference number each show in their own form. An unknown field counts as having none.
    const int decimals = pos > 0 ? server()->field(pos).decimals : 0;
    edits_[field]->setText(on ? QString::fromStdString(runtime::AllTrim(Shown(server()->fieldGet(field), decimals)))
                              : QString());
  }
  // With a new supplier or no record the read-only values have just been blanked, and the base
  // class is not asked to load the bound controls.
  if (!on) return;
  PelDataWindow::GetData();
  const runtime::Value porder = server()->fieldGet("PORDER");
  MPORDER->setChecked(porder.isLogic() && porder.logic());
}

bool SUPPLIERFORM::SaveData(xbase::DataServer& s) {
  // A new supplier gets its number at saving, not when the page opens, so giving up an unsaved
  // entry uses none.
  if (adding()) {
    // The next creditor number, the counters record held while it is drawn.
    didodevo::GCP gcp;
    if (!gcp.isOpen() || gcp.eof()) {
      pel2dll::WarningMessage("Unable to Update Counter SUPPNUM - File : GCP");
      return false;
    }
    // The lock has to be held from before the number is read until the commit, or two users adding
    // at once could draw the same one. A refused lock ends the save.
    pel2dll::RecordEdit counter(gcp, pel2dll::EditMode::kLock);
    if (!counter) return false;
    std::string refusal;
    const int64_t ref = pel3dll::GetNextReference(gcp, "SUPPNUM", &refusal);
    // The counter's own reason is shown when it gives one, and the general text otherwise.
    if (ref <= 0) {
      pel2dll::WarningMessage(refusal.empty() ? "Unable to Update Counter SUPPNUM - File : GCP" : refusal);
      return false;
    }
    counter.wrote(true);
    // The counter is committed before the supplier record is written. Should the later save fail,
    // the number stays used and leaves a gap, rather than being given out twice.
    if (!counter.commit(0)) return false;
    if (!s.fieldPut("SREFNUM", static_cast<double>(ref))) return false;
  }
  // Runs for both new and existing suppliers; for a new one SREFNUM is already in the record by
  // now.
  return PelDataWindow::SaveData(s);
}

// --- SUPPLIERWEBFORM

SUPPLIERWEBFORM::SUPPLIERWEBFORM(peldll::PageOf page) : PelDataWindow(page, {}) {
  setObjectName("SUPPLIERWEBFORM");
  setWindowTitle("Supplier Details");
  auto* grid = new QGridLayout(this);
  // An empty field name marks an edit that is not bound to a column. The password is the one such
  // row, so neither loading nor saving by the base class touches it.
  const struct {
    const char* name;
    const char* field;
    const char* label;
    int length;
  } fields[] = {{"MWEBID", "WEBID", "User Id:", 20},
                {"MWEBPWORD", "", "Password:", peldll::kWebPasswordLength},
                {"MIPADDRESS", "IPADDRESS", "Ip Address:", 32},
                {"MWEBURL", "WEBURL", "Url:", 50},
                {"MIPPORT", "IPPORT", "Port:", 5},
                {"MWEBEXE", "WEBEXE", "Server Path:", 30},
                {"MEXTREF", "EXTREF", "Creditor's Client Reference:", 8}};
  int row = 0;
  for (const auto& f : fields) {
    auto* e = new QLineEdit(this);
    e->setObjectName(f.name);
    const std::string name = f.name;
    if (name == "MIPPORT" || name == "MEXTREF") {
      // A port goes up to 65535, the highest a TCP port can be; the client reference is limited to
      // eight digits.
      e->setValidator(new QIntValidator(0, name == "MIPPORT" ? 65535 : 99999999, e));
      e->setAlignment(Qt::AlignRight);
    } else {
      // The password has no column to take a length from, so its limit is the constant given in
      // the table above.
      e->setMaxLength(*f.field ? Width(server(), f.field, f.length) : f.length);
    }
    grid->addWidget(new QLabel(f.label, this), row, 0);
    grid->addWidget(e, row, 1);
    edits_[f.name] = e;
    if (*f.field) Bind(e, f.field);
    ++row;
  }
  auto* test = new QPushButton("Test Connection", this);
  test->setObjectName("TESTBUTTON");
  grid->addWidget(test, row++, 1, Qt::AlignLeft);
  connect(test, &QPushButton::clicked, this, [this] { TESTBUTTON(); });
  QLineEdit* password = edits_["MWEBPWORD"];
  password->setEchoMode(QLineEdit::Password);
  // Qt sends textEdited for the user's typing and not for clear() or setText(), so emptying the
  // edit in GetData or SaveData does not count as a new password.
  connect(password, &QLineEdit::textEdited, this, [this] {
    passwordTyped_ = true;
    if (auto* w = Window(this->owner())) w->ButtonEnable();
  });
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);
  PostInit();
}

QLineEdit* SUPPLIERWEBFORM::Edit(const std::string& name) const {
  const auto it = edits_.find(name);
  return it == edits_.end() ? nullptr : it->second;
}

void SUPPLIERWEBFORM::GetData() {
  auto* w = Window(owner());
  // A supplier being added has nothing to load, so the edits are left as they are.
  if (!server() || server()->eof() || (w && w->ACTION)) return;
  PelDataWindow::GetData();
  // The password is never brought back into the window.
  edits_["MWEBPWORD"]->clear();
  passwordTyped_ = false;
}

bool SUPPLIERWEBFORM::SaveData(xbase::DataServer& s) {
  // The ordinary columns go first. If they fail, the typed password stays in the edit with its
  // flag set, ready for another try.
  if (!PelDataWindow::SaveData(s)) return false;
  const std::string typed = edits_["MWEBPWORD"]->text().toStdString();
  // An untouched or emptied edit leaves the stored password as it is, so blanking the field does
  // not remove it.
  if (!passwordTyped_ || typed.empty()) return true;
  // The password goes through SetWebPassword and not fieldPut, which needs the concrete supplier
  // type; another kind of server makes the save fail here.
  auto* suppliers = dynamic_cast<peldll::Supplier*>(&s);
  if (!suppliers) return false;
  const peldll::SecretResult r = suppliers->SetWebPassword(typed);
  if (!r.ok) {
    pel2dll::WarningMessage(r.message);
    return false;
  }
  // Once stored, the text leaves the window and the flag is reset, so the next save does not set
  // the password again.
  edits_["MWEBPWORD"]->clear();
  passwordTyped_ = false;
  return true;
}

void SUPPLIERWEBFORM::TESTBUTTON() {
  auto* suppliers = dynamic_cast<peldll::Supplier*>(server());
  if (!suppliers || suppliers->eof()) return;
  // The record as stored, not what is typed and not yet saved.
  didodevo::SUPPLIERLOOKUP stored(suppliers->fieldGet("SREFNUM"));
  std::string told;
  {
    // Lives in its own block so that the progress display is gone before the result message
    // appears.
    WebRequestProgress progress(this);
    told = SupplierConnectionTest(stored);
  }
  (void)pel2dll::InfoMessage(told);
}

// --- SUPPLIERNOTES

SUPPLIERNOTES::SUPPLIERNOTES(peldll::PageOf page) : PelDataWindow(page, {}) {
  setObjectName("SUPPLIERNOTES");
  setWindowTitle("Supplier Details");
  auto* box = new QVBoxLayout(this);
  MNOTES = new richtext::NotesEditor(this);
  MNOTES->setObjectName("MNOTES");
  box->addWidget(MNOTES);
  connect(MNOTES, &richtext::NotesEditor::changed, this, [this] {
    // Changes signalled while lSuspend is set are not the user's, so they neither mark the notes
    // as changed nor enable the button.
    if (lSuspend) return;
    changed_ = true;
    if (auto* w = Window(this->owner())) w->ButtonEnable();
  });
  PostInit();
}

void SUPPLIERNOTES::GetData() {
  auto* w = Window(owner());
  if (!server() || server()->eof() || (w && w->ACTION)) return;
  const runtime::Value v = server()->fieldGet("NOTES");
  (void)MNOTES->setStoredText(v.isText() ? v.text() : std::string());
  // Reset after the text is set, because setting it can itself signal a change.
  changed_ = false;
}

bool SUPPLIERNOTES::SaveData(xbase::DataServer& s) {
  // Notes not touched stay as stored.
  if (!changed_) return true;
  if (!s.fieldPut("NOTES", runtime::Value(MNOTES->storedText()))) return false;
  // Cleared after a successful write alone, so a failed one is tried again at the next save.
  changed_ = false;
  return true;
}

// --- SUPPLIERPOITEM

namespace {
// The orders named here must have keys that begin with the supplier number, since ScopeTo limits
// the table by that prefix. Page 9 shares the default order and is narrowed by a filter in the
// constructor.
const char* ItemOrder(int page) {
  switch (page) {
    case 5:
      return "ISPROD1";
    case 6:
      return "ISPROD2";
    default:
      return "ISPREF";
  }
}
const char* ItemCaption(int page) {
  switch (page) {
    case 5:
      return "Stock Items";
    case 6:
      return "Stock Items On Order";
    case 9:
      return "All P/O Items On Order";
    default:
      return "All P/O Items";
  }
}
// The object name tells apart pages that are one and the same C++ class.
const char* ItemClass(int page) {
  switch (page) {
    case 5:
      return "SUPPLIERPOITEMSTOCK";
    case 6:
      return "SUPPLIERPOITEMSND";
    case 9:
      return "SUPPLIERPOITEMIND";
    default:
      return "SUPPLIERPOITEM";
  }
}

// The scope of a table in an order whose key begins with the creditor.
void ScopeTo(xbase::DataServer& table, peldll::Supplier& suppliers) {
  auto* t = dynamic_cast<peldll::TableObject*>(&table);
  // Without a current supplier the number -1 is used, which no supplier has, as SUPPLIERFORM
  // accepts only numbers above 0; the list is then empty instead of showing everyone's records.
  const double supplier = suppliers.eof() ? -1 : Num(suppliers, "SREFNUM");
  // The number is right-aligned in six characters to match the key: 42 becomes four spaces and
  // "42". With the same key at top and bottom, just that supplier's records remain in reach.
  const runtime::Value key(runtime::Str(supplier, 6));
  if (t) {
    (void)t->table().setScope(xbase::ScopeEnd::kTop, key);
    (void)t->table().setScope(xbase::ScopeEnd::kBottom, key);
  }
  // Setting a scope does not by itself bring the current record inside it, so the table is moved
  // to its first record there.
  table.goTop();
}
}  // namespace

// The page owns its item table and hands the base class none. The order is chosen before
// SetKeyBase sets the scope, because the scope's key is read against the active order.
SUPPLIERPOITEM::SUPPLIERPOITEM(QObject* owner, peldll::Supplier& suppliers, int page)
    : BrowseData(owner, nullptr, {}), suppliers_(suppliers), items_(std::make_unique<didodevo::PITEMSLIST>()) {
  setObjectName(ItemClass(page));
  setWindowTitle(ItemCaption(page));
  if (items_->isOpen()) {
    (void)items_->setOrder(ItemOrder(page));
    // Every item of the creditor still on order, by purchase order.
    if (page == 9) (void)items_->table().setFilter("EMPTY(RECDATE)");
  }
  didodevo::clients::PURCHASEORDERITEMBROWSER(*oGrid, *items_, false, false, {48});
  oGrid->setSelectionMode(grid::SelectionMode::kMultiple);
  setAMenu(page == 5 ? std::vector<int>{2, 4, 48} : std::vector<int>{1, 2, 4, 48});
  SetKeyBase();
}

// The grid lets go of the table here, because items_ is destroyed after this body and the grid
// must not be left pointing at it.
SUPPLIERPOITEM::~SUPPLIERPOITEM() { oGrid->use(nullptr); }

// Reads the supplier from the shared record at each call. The grid is moved to the top as well, so
// that it does not keep a row of the previous supplier.
void SUPPLIERPOITEM::SetKeyBase() {
  if (!items_->isOpen()) return;
  ScopeTo(*items_, suppliers_);
  if (oGrid) oGrid->goTop();
}

void SUPPLIERPOITEM::ViewForm() {
  // An empty list has no order to open.
  if (items_->eof()) return;
  (void)OpenPurchaseOrderByNumber(Num(*items_, "PREFNUM"), 3);
}

// --- SUPPLIERPOLIST

SUPPLIERPOLIST::SUPPLIERPOLIST(QObject* owner, peldll::Supplier& suppliers)
    : BrowseData(owner, nullptr, {}), suppliers_(suppliers), orders_(std::make_shared<didodevo::PURCHASEORDER>()) {
  setObjectName("SUPPLIERPOLIST");
  setWindowTitle("Purchase Orders");
  // This order's key begins with the supplier number, as ScopeTo in SetKeyBase needs.
  if (orders_->isOpen()) (void)orders_->setOrder("PSREFNUM");
  PURCHASEORDERBROWSER(*oGrid, *orders_, false, {{"PREFNUM", 0, 4, "psrefnum"}, {"REQUEST", 0, 1, "POSREQ"}});
  setAMenu({1, 2, 4, 49});
  SetKeyBase();
}

// Detaches the grid before this page gives up its hold on the orders table; purchase order windows
// that share the table may keep it open longer.
SUPPLIERPOLIST::~SUPPLIERPOLIST() { oGrid->use(nullptr); }

void SUPPLIERPOLIST::SetKeyBase() {
  if (!orders_->isOpen()) return;
  ScopeTo(*orders_, suppliers_);
  if (oGrid) oGrid->goTop();
}

// Opens a purchase order window on the table shared with this list, or returns null when there is
// no record to start from or the user may not open it. A new order takes its supplier from the
// supplier window and starts on page 1; an existing one uses the supplier stored in the order and
// the page asked for.
QWidget* SUPPLIERPOLIST::DETAILSTAB(bool adding, int page) {
  if (adding) {
    if (suppliers_.eof() || !MayAddPurchaseOrder()) return nullptr;
    return ShowPurchaseOrder(orders_, true, Num(suppliers_, "SREFNUM"), 1, oGrid);
  }
  if (orders_->eof() || !MayOpenPurchaseOrder(Num(*orders_, "PAY_NO"))) return nullptr;
  return ShowPurchaseOrder(orders_, false, Num(*orders_, "SREFNUM"), page, oGrid);
}

}  // namespace didodevo::purchasing
