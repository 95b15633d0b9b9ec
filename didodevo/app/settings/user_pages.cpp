/*
 * Shows one user's record on a set of pages and carries the typed changes back into it. Plain
 * fields are bound to controls, so the base window loads and saves them; values needing more than
 * a copy, such as the pay number, password, rights word and security code, stay unbound and are
 * handled in the overrides. CheckData tests what was typed, CheckHeld weighs the session's rights
 * against the record it is given, and SaveData writes into that record and returns false as soon
 * as a step fails. The report restrictions go another way: they belong to a pay number, not to
 * fields of the record, and can wait until a new user has one.
 */
#include "didodevo/app/settings/user_pages.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "didodevo/app/menu_builders.h"
#include "didodevo/app/settings/user_details.h"
#include "didodevo/data/settings/authorisation_codes.h"
#include "didodevo/data/settings/logon.h"
#include "didodevo/data/settings/password_hash.h"
#include "didodevo/data/settings/rights_rules.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/production/station_picks.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/start_up.h"
#include "peldll/windows/control_binding.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/quillet_edit.h"

namespace didodevo {

namespace {

// The logon dialog's password field (peldll/app/logon_window.cpp).
constexpr int kPasswordWidth = 64;

// The Details page's fields: window value, field, label.
struct FormField {
  // Becomes the edit's object name, by which USERFORM::edit finds it again.
  const char* variable;
  const char* field;
  // An empty label, as for STREET, continues the address on a row without a caption.
  const char* label;
};
// The order here is the order of the rows on the page; a line added here is shown, loaded and
// saved without further code.
constexpr FormField kFormFields[] = {
    {"MSURNAME", "SURNAME", "Surname:"},
    {"MCNAMES", "CNAMES", "Other Names:"},
    {"MADDRESS", "ADDRESS", "Address:"},
    {"MSTREET", "STREET", ""},
    {"MSUBURB", "SUBURB", "Suburb:"},
    {"MPOSTCODE", "POSTCODE", "Postcode:"},
    {"MPHONE", "PHONE", "Telephone:"},
    {"MDOB", "DOB", "D.O.B.:"},
    {"MSTART_DATE", "START_DATE", "Start Date:"},
    {"MTAXFILE", "TAXFILE", "Tax File No:"},
    {"MEMAIL", "EMAIL", "Email:"},
};

// Takes the input limits from the table, so that the page follows the field's definition. Without
// a table, or when the table lacks the field, a plain edit without limits is returned. Only
// character fields get a maximum length: one of 30 takes 30 characters, while dates and numbers
// rely on the field spec alone.
quil::quillet* FieldEdit(QWidget* parent, xbase::DataServer* users, const char* field, const char* name) {
  auto* e = new quil::quillet(parent);
  e->setObjectName(name);
  if (users != nullptr) {
    const int pos = users->fieldPos(field);
    if (pos > 0) {
      e->SetFieldSpec(users->field(pos));
      if (users->field(pos).type == 'C') e->setMaxLength(users->field(pos).length);
    }
  }
  return e;
}

// Null when the page is owned by some other kind of window, so callers must test the result.
USERDETAILS* DetailsOf(QObject* owner) { return qobject_cast<USERDETAILS*>(owner); }

}  // namespace

bool MayChangeHeldUser(xbase::DataServer& held) {
  // At end of file no user is held, so there are no rights to compare.
  if (held.eof()) return true;
  const SecurityWord target = SecurityWordFromValue(held.fieldGet("SECMODULE").number());
  // Zero means that the user held has nothing the session's user lacks. One holding stock and
  // quoting is refused to a session holding stock alone; the other way round passes.
  if (BeyondEditor(target, peldll::SetSecurity()) == 0) return true;
  pel2dll::WarningMessage(kHoldsMoreText);
  return false;
}

// --- USERFORM

USERFORM::USERFORM(peldll::PageOf page, bool newUser) : PelDataWindow(page, {newUser}) {
  xbase::DataServer* users = page.server();
  setObjectName("USERFORM");
  setWindowTitle("Employee Details");
  auto* form = new QFormLayout(this);
  for (const FormField& f : kFormFields) {
    quil::quillet* e = FieldEdit(this, users, f.field, f.variable);
    form->addRow(f.label, e);
    Bind(e, f.field);
  }
  MEFLAG = new QCheckBox("Email Order Confirmations", this);
  MEFLAG->setObjectName("MEFLAG");
  form->addRow(MEFLAG);
  Bind(MEFLAG, "EFLAG");
  PAY_NO = new QLineEdit(this);
  PAY_NO->setObjectName("PAY_NO");
  // The number is never typed: it comes from the record in GetData or from the draw in SaveData.
  PAY_NO->setEnabled(false);
  form->addRow("Reference No:", PAY_NO);
  PostInit();
}

// Takes either name of a field, so SURNAME and MSURNAME give the same edit. Names outside
// kFormFields, PAY_NO among them, give null.
QLineEdit* USERFORM::edit(std::string_view field) const {
  for (const FormField& f : kFormFields) {
    if (field == f.field || field == f.variable) return findChild<QLineEdit*>(f.variable);
  }
  return nullptr;
}

void USERFORM::GetData() {
  PelDataWindow::GetData();
  // PAY_NO is not bound, so it is filled by hand, and only from an existing record; a new user has
  // no number to show yet.
  if (server() != nullptr && !lAction && !server()->eof()) {
    PAY_NO->setText(QString::fromStdString(runtime::NTrim(server()->fieldGet("PAY_NO").number())));
  }
}

// For a new user the number is drawn and put into the record before the bound fields are saved. A
// refused draw ends the save with nothing written by this page. An existing user keeps their
// number and goes straight to the base save.
bool USERFORM::SaveData(xbase::DataServer& server) {
  USERDETAILS* details = DetailsOf(owner());
  if (details != nullptr && details->drawingPayNo()) {
    const int64_t payNo = details->DrawPayNo();
    if (payNo <= 0) return false;
    if (!server.fieldPut("PAY_NO", static_cast<double>(payNo))) return false;
    PAY_NO->setText(QString::number(payNo));
  }
  return PelDataWindow::SaveData(server);
}

// --- USERLOGON

USERLOGON::USERLOGON(peldll::PageOf page, bool newUser) : PelDataWindow(page, {newUser}) {
  xbase::DataServer* users = page.server();
  setObjectName("USERLOGON");
  setWindowTitle("Employee Details");
  auto* form = new QFormLayout(this);
  MUSERID = FieldEdit(this, users, "USERID", "MUSERID");
  MPASSWORD = new QLineEdit(this);
  MPASSWORD->setObjectName("MPASSWORD");
  MPASSWORD->setEchoMode(QLineEdit::Password);
  // The whole password counts: as long as the logon's password field takes.
  MPASSWORD->setMaxLength(kPasswordWidth);
  form->addRow("User ID:", MUSERID);
  form->addRow("Password:", MPASSWORD);
  Bind(MUSERID, "USERID");
  PostInit();
}

bool USERLOGON::CheckData() {
  if (!PelDataWindow::CheckData()) return false;
  const std::string id = runtime::AllTrim(MUSERID->text().toStdString());
  const std::string typed = MPASSWORD->text().toStdString();
  // Text was typed, but its key comes out empty, so it could not serve as a password. An edit left
  // quite empty is no error here; it is dealt with further down.
  if (!typed.empty() && PasswordKey(typed).empty()) {
    pel2dll::WarningMessage("A Blank Password Cannot Be Used - Please Enter A Password");
    MPASSWORD->setFocus();
    return false;
  }
  // The lookup runs only for a changed id, so an existing user can save the page without it. The
  // record number names the user's own record; a new user has none and passes 0.
  if (!id.empty() && IdChanged() && UserIdTakenByAnother(id, lAction || server() == nullptr ? 0 : server()->recNo())) {
    // The logon compares user ids without letter case: it would take one for the other.
    pel2dll::WarningMessage("User Id " + id + " Is Already In Use - Please Enter Another User Id");
    MUSERID->setFocus();
    return false;
  }
  // Two cases need no stored password: no user id at all, or a password typed just now. What
  // remains is an id with an empty password edit.
  if (id.empty() || !typed.empty()) return true;
  // No one is stored with a user id and no password: the empty password never logs on.
  const bool stored = !lAction && server() != nullptr && !server()->eof() &&
                      !runtime::AllTrim(server()->fieldGet("PASSWORD").text()).empty();
  if (stored) return true;
  pel2dll::WarningMessage("A User Id Needs A Password - Please Enter A Password");
  MPASSWORD->setFocus();
  return false;
}

// Both sides are trimmed and put in upper case: a stored "JSMITH" and a typed " jsmith" count as
// the same id.
bool USERLOGON::IdChanged() const {
  const std::string typed = runtime::Upper(runtime::AllTrim(MUSERID->text().toStdString()));
  // Without a stored id to compare, any id counts as changed, even an empty one; CheckData
  // therefore tests for an empty id first.
  if (lAction || server() == nullptr || server()->eof()) return true;
  return typed != runtime::Upper(runtime::AllTrim(server()->fieldGet("USERID").text()));
}

bool USERLOGON::CheckHeld(xbase::DataServer& server) {
  // Whoever sets another's log-on takes their rights.
  return !(IdChanged() || !MPASSWORD->text().isEmpty()) || MayChangeHeldUser(server);
}

bool USERLOGON::SaveData(xbase::DataServer& server) {
  const std::string typed = MPASSWORD->text().toStdString();
  if (!PelDataWindow::SaveData(server)) return false;
  // MPASSWORD is not bound, so the base save has not touched the password, and returning here
  // leaves it as stored.
  if (typed.empty()) return true;
  // SetPassword needs the users table itself; with another kind of server a typed password fails
  // the save instead of being dropped silently.
  auto* users = dynamic_cast<USERS*>(&server);
  if (users == nullptr || !SetPassword(*users, typed)) return false;
  return true;
}

// --- USERNOTES

USERNOTES::USERNOTES(peldll::PageOf page, bool newUser) : PelDataWindow(page, {newUser}) {
  setObjectName("USERNOTES");
  setWindowTitle("Employee Details");
  auto* layout = new QVBoxLayout(this);
  MNOTES = new QPlainTextEdit(this);
  MNOTES->setTabChangesFocus(true);  // Tab leaves the box
  MNOTES->setObjectName("MNOTES");
  layout->addWidget(MNOTES);
  Bind(MNOTES, "NOTES");
  PostInit();
}

// --- USERMODULES

const std::array<RightBox, 29> kRightBoxes{{
    {rights::kAccountsReceivable, 100, "ARBOX", "Accounts Receivable", true, false},
    {rights::kContracts, 101, "COBOX", "Contracts", true, true},
    {rights::kDespatch, 102, "DESBOX", "Despatch", true, true},
    {rights::kOptimisingAssistant, 103, "OABOX", "Optimising Assistant", true, false},
    {rights::kOrderEntry, 104, "OEBOX", "Order Entry", true, false},
    {rights::kProduction, 105, "PBOX", "Production", true, false},
    {rights::kPurchaseOrders, 107, "POBOX", "Purchase Orders", true, false},
    {rights::kQuoting, 108, "QBOX", "Quoting", true, false},
    {rights::kStock, 109, "SBOX", "Stock", true, false},
    {rights::kStore, 110, "STBOX", "Store", true, true},
    {rights::kUtilities, 111, "UBOX", "Utilities", true, false},
    {rights::kDeleteItemsPostProcessing, 112, "ARORIDE",
     "Allow Deletion Of Order Entry Items From Orders Post Processing:", false, false},
    {rights::kChangeProductionPriority, 113, "MPRIORITY",
     "Allow Modification Of An Order's Production Priority:", false, false},
    {rights::kOverrideMaximumVariance, 114, "MMAXVARIAN",
     "Allow Override Of Maximum Variance (Discount) To Client's Rate:", false, false},
    {rights::kUpdateEmployeeDetails, 115, "MUSERUPDATE", "Allow Update Of Employee Details", false, false},
    {rights::kSuppressDuplicateInvoice, 116, "MDUPINV", "Allow Suppression Of 'Duplicate' Invoice", false, false},
    {rights::kInternetLogOn, 117, "MWEBD", "Allow Internet Log On For Sandrove", false, false},
    {rights::kAlterInvoicePostPrinting, 118, "MINVOICE", "Allow Alterations To An Invoice Post Printing", false, false},
    {rights::kAllPurchaseOrders, 119, "MPORDER", "Allow Access To All Purchase Orders", false, false},
    {rights::kAlterPurchaseOrdersPostPrinting, 120, "MPORDERUPDATE",
     "Allow Alterations To Purchase Orders Post Printing", false, false},
    {rights::kBypassTotalCreditLimit, 121, "MCREDITTOTAL", "Allow Order Item Addition ByPassing Total Credit Limit",
     false, false},
    {rights::kBypassMonthlyCreditLimit, 122, "MCREDITMONTH", "Allow Order Item Addition ByPassing Monthly Credit Limit",
     false, false},
    {rights::kSpecialPricePendingTabs, 123, "MPENDING", "Allow Special Price Pending Tabs In Client Details Window",
     false, false},
    {rights::kDisableOrderPricing, 124, "MORDERPRICE", "Disable Order Pricing", false, false},
    {rights::kAlterItemsInProduction, 125, "MITEMUPDATE", "Allow Order Item Update After Putting Into Production",
     false, false},
    {rights::kAlterPayments, 126, "MPAYALTER", "Allow Alteration Of Payments", false, false},
    {rights::kChangeAllocations, 127, "MPAYALLOC", "Allow Change Or Deletion Of Payment Allocations", false, false},
    {rights::kDishonourPayments, 128, "MPAYDISHON", "Allow Dishonour Of Payments", false, false},
    {rights::kPostReceivables, 129, "MARPOST",
     "Allow Posting Of Speed Payments, The Trial Balance And Everyone's Invoice Date", false, false},
}};

namespace {

// The right-to-left layout puts the tick box after its caption.
QCheckBox* LeftTextBox(QWidget* parent, const char* caption, const char* name) {
  auto* b = new QCheckBox(caption, parent);
  b->setObjectName(name);
  b->setLayoutDirection(Qt::RightToLeft);
  return b;
}

QLabel* Heading(QWidget* parent, const char* text) {
  auto* l = new QLabel(text, parent);
  QFont f("Microsoft Sans Serif", 9);
  f.setBold(true);
  l->setFont(f);
  return l;
}

// Both arrays are read with the index of the page's stations array, so they need as many entries
// as it has, in matching order.
constexpr const char* kStationFields[] = {"PRODSTAT", "PRODSTAT1", "PRODSTAT2", "PRODSTAT3", "PRODSTAT4", "PRODSTAT5"};
constexpr const char* kStationVariables[] = {"MPRODSTAT",  "MPRODSTAT1", "MPRODSTAT2",
                                             "MPRODSTAT3", "MPRODSTAT4", "MPRODSTAT5"};

}  // namespace

USERMODULES::USERMODULES(peldll::PageOf page, bool newUser) : PelDataWindow(page, {newUser}) {
  setObjectName("USERMODULES");
  setWindowTitle("Employee Details");
  auto* grid = new QGridLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  left->addWidget(Heading(this, "Module Access"));
  right->addWidget(Heading(this, "Security"));
  // A box keeps the index of its row in kRightBoxes; box(), GetData and WordToSave rely on that.
  // The boxes are not bound, since they all share the one field SECMODULE.
  for (size_t i = 0; i < kRightBoxes.size(); ++i) {
    const RightBox& r = kRightBoxes[i];
    boxes_[i] = LeftTextBox(this, r.caption, r.variable);
    (r.module ? left : right)->addWidget(boxes_[i]);
  }
  left->addSpacing(8);
  left->addWidget(new QLabel("Production Station(s) To Be Opened On Logon:", this));
  // Every production station by its description; the blank first line
  // chooses none (stored as 0, which the log-on opens nothing for).
  std::vector<production::StationPick> picks = production::ASTATION("", "");
  // Trimmed before sorting, so that leading blanks do not decide the order.
  for (auto& p : picks) p.first = runtime::AllTrim(p.first);
  // Sorted by characters without regard to case, so "Bay 10" comes before "bay 2". Equal
  // descriptions keep the order in which they were delivered.
  std::stable_sort(picks.begin(), picks.end(), [](const auto& a, const auto& b) {
    return QString::fromStdString(a.first).compare(QString::fromStdString(b.first), Qt::CaseInsensitive) < 0;
  });
  for (size_t i = 0; i < stations.size(); ++i) {
    auto* c = new QComboBox(this);
    c->setObjectName(kStationVariables[i]);
    c->addItem(QString(), 0.0);
    for (const auto& [name, ref] : picks) c->addItem(QString::fromStdString(name), ref);
    // The station's reference, not the description shown, is what the binding stores.
    peldll::StoreItemData(c);
    stations[i] = c;
    left->addWidget(c);
    Bind(c, kStationFields[i]);
  }
  left->addStretch();
  right->addSpacing(8);
  MDRIVER = LeftTextBox(this, "Driver", "MDRIVER");
  MINACTIVE = LeftTextBox(this, "InActive or Past Employee", "MINACTIVE");
  MINORDERS = LeftTextBox(this, "Order Entry", "MINORDERS");
  MINSALES = LeftTextBox(this, "Sales Representative", "MINSALES");
  for (QCheckBox* b : {MDRIVER, MINACTIVE, MINORDERS, MINSALES}) right->addWidget(b);
  Bind(MDRIVER, "ISDRIVER");
  Bind(MINACTIVE, "INACTIVE");
  Bind(MINORDERS, "INORDERS");
  Bind(MINSALES, "INSALES");
  auto* code = new QFormLayout;
  MAUTHCODE = new QLineEdit(this);
  MAUTHCODE->setObjectName("MAUTHCODE");
  MAUTHCODE->setEchoMode(QLineEdit::Password);
  MAUTHCODE->setMaxLength(8);
  MAUTHCODE->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,8}"), MAUTHCODE));
  code->addRow("Security Code :", MAUTHCODE);
  right->addLayout(code);
  right->addStretch();
  grid->addLayout(left, 0, 0);
  grid->addLayout(right, 0, 1);
  PostInit();
}

QCheckBox* USERMODULES::box(std::string_view variable) const {
  for (size_t i = 0; i < kRightBoxes.size(); ++i) {
    if (variable == kRightBoxes[i].variable) return boxes_[i];
  }
  return nullptr;
}

void USERMODULES::GetData() {
  PelDataWindow::GetData();
  xbase::DataServer* s = server();
  const bool onRecord = s != nullptr && !lAction && !s->eof();
  // A new user starts from an empty word, with every box unticked.
  const SecurityWord word = onRecord ? SecurityWordFromValue(s->fieldGet("SECMODULE").number()) : 0;
  const double payNo = onRecord ? s->fieldGet("PAY_NO").number() : 0;
  // The test for a number above 0 keeps a record without a pay number from matching a session that
  // has none either.
  own_ = onRecord && payNo > 0 && payNo == static_cast<double>(pel3dll::SetPayno());
  // Kept for WordToSave, which must use the same limits the boxes were enabled by. Until this has
  // run it is 0, and saving then changes no right.
  grantable_ = GrantableBits(peldll::SetSecurity());
  for (size_t i = 0; i < kRightBoxes.size(); ++i) {
    const bool mine = (grantable_ & kRightBoxes[i].bit) != 0;
    boxes_[i]->setChecked((word & kRightBoxes[i].bit) != 0);
    // Three things must hold for a box to be changeable: its row is not marked disabled, the
    // record is not the session user's own, and the session's user may grant the right.
    boxes_[i]->setEnabled(!kRightBoxes[i].disabled && !own_ && mine);
    if (!mine && !kRightBoxes[i].disabled) boxes_[i]->setToolTip("Only A Right You Hold Yourself Can Be Given");
  }
  // The stored code is never shown; an empty edit means that it stays as it is.
  MAUTHCODE->clear();
  MAUTHCODE->setEnabled(!own_);
  MAUTHCODE->setToolTip(own_ ? "Your Own Rights And Code Are Changed By Another Administrator" : QString());
}

bool USERMODULES::CheckData() {
  if (!PelDataWindow::CheckData()) return false;
  const QString code = MAUTHCODE->text();
  // Eight digits can exceed the largest code allowed, so the length limit alone is not enough.
  if (!code.isEmpty() && code.toDouble() > kMaxAuthCode) {
    pel2dll::WarningMessage("Value Too Large For Field AUTHCODE");
    return false;
  }
  // A code names the one who authorised with it: no two active users share one.
  const double self = lAction || server() == nullptr || server()->eof() ? 0 : server()->fieldGet("PAY_NO").number();
  // Codes are compared as numbers, so 0012 and 12 are the same code. The pay number passed leaves
  // out the user's own code; a new user passes 0.
  if (!own_ && !code.isEmpty() && AuthCodeHeldByAnother(code.toDouble(), self)) {
    pel2dll::WarningMessage("That Security Code Is Held By Another Team Member - Please Enter Another Code");
    MAUTHCODE->setFocus();
    return false;
  }
  return true;
}

SecurityWord USERMODULES::WordToSave(xbase::DataServer& server) const {
  SecurityWord ticked = 0;
  for (size_t i = 0; i < kRightBoxes.size(); ++i) {
    if (boxes_[i]->isChecked()) ticked |= kRightBoxes[i].bit;
  }
  // The word as it is in the locked record: the bits without a box (the
  // selection edition's log-on among them), the disabled boxes and the
  // rights the administrator does not hold stay.
  const SecurityWord stored = SecurityWordFromValue(server.fieldGet("SECMODULE").number());
  // Only bits that are both on this page and grantable are taken from the ticks. If the stored
  // word has a right the session's user lacks, it survives whatever its box shows.
  return ApplyPageBits(stored, kModulesAndSecurityPageBits & grantable_, ticked);
}

// Compares results, not clicks: a box ticked and unticked again leaves the word equal to the
// stored one and needs no permission. On the user's own record only the Inactive flag can count as
// moved, since SaveData leaves the word and code alone there.
bool USERMODULES::CheckHeld(xbase::DataServer& server) {
  const SecurityWord stored = SecurityWordFromValue(server.fieldGet("SECMODULE").number());
  const bool inactiveMoved = !server.eof() && server.fieldGet("INACTIVE").logic() != MINACTIVE->isChecked();
  const bool rightsMoved = !own_ && (WordToSave(server) != stored || !MAUTHCODE->text().isEmpty());
  return !(inactiveMoved || rightsMoved) || MayChangeHeldUser(server);
}

bool USERMODULES::SaveData(xbase::DataServer& server) {
  const SecurityWord word = WordToSave(server);
  const QString code = MAUTHCODE->text();
  // Flags and stations through their bindings (an empty station stores 0).
  if (!PelDataWindow::SaveData(server)) return false;
  // The bound flags and stations are already written at this point, so they can be changed on
  // one's own record.
  if (own_) return true;  // nobody changes their own rights word or code
  if (!server.fieldPut("SECMODULE", static_cast<double>(word))) return false;
  // The rights word is saved even when no code was typed.
  if (code.isEmpty()) return true;
  auto* users = dynamic_cast<USERS*>(&server);
  return users != nullptr && SetAuthCode(*users, code.toDouble());
}

// --- ARRSECURITY

ARRSECURITY::ARRSECURITY(QObject* owner, int payNo) : ReportSecurity(owner, {payNo}), payNo_(payNo) {
  setObjectName("ARRSECURITY");
  Fill();
}

void ARRSECURITY::Fill() {
  // The restrictions are set against the Glass reports menu, which is built afresh for each fill.
  MenuPtr menu = GlassReportsMenu();
  Setup(*menu, payNo_);
}

void ARRSECURITY::SetPayNo(int payNo) {
  // The number must be set before Fill, which reads it from the field.
  payNo_ = payNo;
  Fill();
}

bool ARRSECURITY::StoreRestrictions() {
  // Nothing can be stored before the user has a pay number, and that counts as success, so a
  // caller does not take it for a failed save.
  if (payNo_ <= 0) return true;
  if (!SaveData(payNo_)) {
    // The rows refused were told; the choice stays on the page for another try.
    pel2dll::WarningMessage("The Report Restrictions Were Not All Stored - Please Try Again");
    return false;
  }
  // Filled again only after a full success; doing so after a failure would lose the choice kept
  // for the next try.
  Fill();
  return true;
}

void ARRSECURITY::AddButton() {
  // Without a pay number the button only sets the page up again and stores nothing.
  if (payNo_ <= 0) {
    Fill();
    return;
  }
  StoreRestrictions();  // told when not stored; the page keeps the choice
}

}  // namespace didodevo
