/*
 * Builds the client account page from one table of fields, loads and checks the values, and saves
 * them with their history lines. The table gives each control its block, its kind and whether it
 * needs the credit right, and the constructor, CheckData and SaveData all walk it. The right is
 * asked when the page is built, to enable controls, and again on saving, when columns the user may
 * not change go back to their stored values. Terms, type and bank account are combo boxes outside
 * the table, loaded and written by code.
 */
#include "didodevo/clients/windows/client_form_acc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/clients/windows/client_pages.h"
#include "didodevo/clients/client_rules.h"
#include "helpers/pel2dll/message_sink.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/windows/tab_data_window.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

// kEdit is typed and checked, kCheck is a tick box, kShown is a disabled edit and kSms is a
// disabled tick box next to its e-mail one. SaveData puts the columns of the last two back as
// stored.
enum class Kind { kEdit, kCheck, kShown, kSms };

struct AccountField {
  const char* name;
  const char* column;
  const char* caption;
  Kind kind;
  int block;            // 0 top, 1 options, 2 discounts, 3 notifications, 4 ATB, 5 current status
  bool credit = false;  // needs the credit right
  const char* tip = nullptr;
};

// The order counts: rows of a block appear as listed, and a kSms row must come right after the
// e-mail row it belongs to, because it is placed on the last row used in that block.
const AccountField kFields[] = {
    {"MTLIMIT", "LIMIT", "Credit Limit - Total:", Kind::kEdit, 0, true,
     "0 = Client on refer, -1 = stop credit, -2 = Account Closed."},
    {"MMLIMIT", "MLIMIT", "Credit Limit - P/Month:", Kind::kEdit, 0, true,
     "Normally set to 40% of total credit limit."},
    {"MPRIORITY", "PRIORITY", "Production Priority:", Kind::kEdit, 0, false,
     "Production Priority - Range 1 - 99 where 1 is the highest"},
    {"MDELCHGFLAG", "DELCHGFLAG", "Exclude From Delivery Charges:", Kind::kCheck, 1},
    {"MDELCHGPC", "DELCHGPC", "Deliv. %:", Kind::kEdit, 1},
    {"MMIOFLAG", "MIOFLAG", "Exclude From Minimum Invoice Value:", Kind::kCheck, 1},
    {"MMINORDVAL", "MINORDVAL", "Minimum Invoice Value:", Kind::kEdit, 1},
    {"MFREEDELIV", "FREEDELIV", "Minimum Invoice Value For Free Delivery:", Kind::kEdit, 1, true},
    {"MMINPRICE", "LMINPRICE", "Exclude From Minimum Pricing:", Kind::kCheck, 1},
    {"MINVGOODS", "INVGOODS", "Invoice With Goods:", Kind::kCheck, 1},
    {"MNOSMESSAGE", "NOSMESSAGE", "Exclude Messages On Statement:", Kind::kCheck, 1},
    {"MLINVFILTER", "LINVFILTER", "Invoice Filter (Manufactured Components):", Kind::kCheck, 2},
    {"MPREPAYPROD", "PREPAYPROD", "Payment Required Before Production:", Kind::kCheck, 1},
    {"MCPAYALLOW", "CPAYALLOW", "Enable Payment Discounting:", Kind::kCheck, 2, true},
    {"MCPAYADV", "CPAYADV", "Paid Before Invoicing:", Kind::kEdit, 2, true},
    {"MCPAY15", "CPAY15", "Paid Within 15 Days:", Kind::kEdit, 2, true},
    {"MCPAY30", "CPAY30", "Paid Within 30 Days:", Kind::kEdit, 2, true},
    {"MLSPECIALST", "LSPECIALST", "Suppress Special Stock Price Increase:", Kind::kCheck, 2},
    {"MLSPECIALSE", "LSPECIALSE", "Suppress Special Service Price Increase:", Kind::kCheck, 2},
    {"MINVDAYS1", "INVDAYS1", "This Financial Year:", Kind::kShown, 1},
    {"MINVDAYS2", "INVDAYS2", "Last Financial Year:", Kind::kShown, 1},
    {"MEMAILREC", "EMAILREC", "Receipt Of Order (Order Entered):", Kind::kCheck, 3},
    {"MSMSREC", "SMSREC", "", Kind::kSms, 3},
    {"MEMAILIP", "EMAILIP", "Order Into Production:", Kind::kCheck, 3},
    {"MSMSIP", "SMSIP", "", Kind::kSms, 3},
    {"MEMAILRDEL", "EMAILRDEL", "Order Ready For Delivery:", Kind::kCheck, 3},
    {"MSMSRDEL", "SMSRDEL", "", Kind::kSms, 3},
    {"MEMAILDEL", "EMAILDEL", "Order Delivered:", Kind::kCheck, 3},
    {"MSMSDEL", "SMSDEL", "", Kind::kSms, 3},
    {"MEMAILDCH", "EMAILDCH", "Estimated Delivery Date Change:", Kind::kCheck, 3},
    {"MSMSDCH", "SMSDCH", "", Kind::kSms, 3},
    {"MLUSEPOPC", "LUSEPOPC", "Use % Pricing For Imported Purchase Orders:", Kind::kCheck, 3},
    {"ATBDATEA", "ATBDATEA", "ATB as at:", Kind::kShown, 4},
    {"OVERDUE2A", "OVERDUE2A", "Overdue2:", Kind::kShown, 4},
    {"OVERDUEA", "OVERDUEA", "Overdue:", Kind::kShown, 4},
    {"DUEA", "DUEA", "Due:", Kind::kShown, 4},
    {"CURRENTA", "CURRENTA", "Current:", Kind::kShown, 4},
    {"BALANCEA", "BALANCEA", "Balance:", Kind::kShown, 4},
    {"DEPOSIT", "DEPOSIT", "Deposits:", Kind::kShown, 4},
    {"NOTALLOC", "NOTALLOC", "Payments Not Allocated:", Kind::kShown, 4},
    {"LASTPAYA", "LASTPAYA", "Last Payment:", Kind::kShown, 4},
    {"LPAYDATEA", "LPAYDATEA", "Paid On:", Kind::kShown, 4},
    {"COVERDUE2A", "COVERDUE2A", "Overdue2:", Kind::kShown, 5},
    {"COVERDUEA", "COVERDUEA", "Overdue:", Kind::kShown, 5},
    {"CDUEA", "CDUEA", "Due:", Kind::kShown, 5},
    {"CCURRENTA", "CCURRENTA", "Current:", Kind::kShown, 5},
    {"BOOKEDA", "BOOKEDA", "Booked:", Kind::kShown, 5},
};

// The credit fields beyond the two limits, with the words of their line.
struct CreditLine {
  const char* column;
  const char* words;
};
// A column listed here must be in kFields too, since SaveData takes its old value from the map
// filled from that table. The words end where the new value is appended.
const CreditLine kCreditLines[] = {{"FREEDELIV", "Minimum Invoice Value For Free Delivery Altered To : "},
                                   {"CPAYALLOW", "Payment Discounting Altered To : "},
                                   {"CPAYADV", "Paid Before Invoicing Discount Altered To : "},
                                   {"CPAY15", "Paid Within 15 Days Discount Altered To : "},
                                   {"CPAY30", "Paid Within 30 Days Discount Altered To : "}};

// Gives the value as a history line prints it. A value that is not logic, number or text comes out
// empty.
std::string Shown(const runtime::Value& v) {
  if (v.isLogic()) return v.logic() ? "Yes" : "No";
  if (v.isNumber()) return runtime::NTrim(v.number());
  return v.isText() ? runtime::Trim(v.text()) : std::string();
}

// The type found on either side decides the comparison, and a side of another type counts as false
// or 0. An empty value against a stored 0 is thus no change and leaves no history line.
bool Same(const runtime::Value& a, const runtime::Value& b) {
  if (a.isLogic() || b.isLogic()) return (a.isLogic() && a.logic()) == (b.isLogic() && b.logic());
  if (a.isNumber() || b.isNumber()) return (a.isNumber() ? a.number() : 0) == (b.isNumber() ? b.number() : 0);
  return Shown(a) == Shown(b);
}

}  // namespace

bool AccountRight() { return didodevo::CHECKSECURITY(didodevo::rights::kBypassTotalCreditLimit, false); }

CLIENTFORMACC::CLIENTFORMACC(peldll::PageOf page, bool newClient)
    : PelDataWindow(page, {newClient}), right_(AccountRight()), newClient_(newClient) {
  setWindowTitle("Client's Account Details");
  auto* outer = new QGridLayout(this);
  const char* titles[] = {"", "", "", "Automatic Notifications", "", "Current Status"};
  QGridLayout* blocks[6];
  int rows[6] = {};
  // Row and column of each block, by the block number used in AccountField: block 3 sits in row 1,
  // column 2. Block 0 starts the grid and spans its three columns.
  const int places[6][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}};
  for (int b = 0; b < 6; ++b) {
    auto* box = new QGroupBox(titles[b], this);
    blocks[b] = new QGridLayout(box);
    outer->addWidget(box, places[b][0], places[b][1], 1, b == 0 ? 3 : 1);
  }
  // Top row: terms and type first.
  QGridLayout* top = blocks[0];
  top->addWidget(new QLabel("Terms:", this), 0, 0);
  MTERMS = PairCombo(this, "MTERMS", pel3dll::TableExpand("PAYMENT TERMS", 1));
  top->addWidget(MTERMS, 0, 1);
  top->addWidget(new QLabel("Type:", this), 0, 2);
  runtime::Array types;
  for (const didodevo::settings::CodePair& p : didodevo::settings::ACUSTTYPE())
    types.push_back(runtime::Value(runtime::Array{runtime::Value(p.text), runtime::Value(double(p.code))}));
  MCUSTTYPE = PairCombo(this, "MCUSTTYPE", types);
  MCUSTTYPE->removeItem(0);  // trade is 0
  top->addWidget(MCUSTTYPE, 0, 3);
  // Row 0 holds the two combo boxes, as row 0 of block 3 holds the "Email" and "SMS" headings; the
  // table's rows start below them.
  rows[0] = 1;
  top->setColumnStretch(2, 1);
  blocks[3]->addWidget(new QLabel("<b>Email</b>", this), 0, 1);
  blocks[3]->addWidget(new QLabel("<b>SMS</b>", this), 0, 2);
  rows[3] = 1;
  for (const AccountField& f : kFields) {
    QGridLayout* g = blocks[f.block];
    QWidget* control = nullptr;
    if (f.kind == Kind::kCheck || f.kind == Kind::kSms) {
      auto* check = new QCheckBox(this);
      control = check;
    } else {
      auto* edit = new QLineEdit(this);
      edit->setEnabled(f.kind == Kind::kEdit);
      edit->setMinimumWidth(70);
      control = edit;
    }
    control->setObjectName(f.name);
    if (f.tip) control->setToolTip(f.tip);
    if (f.kind == Kind::kSms) {
      control->setEnabled(false);  // shown, never changed here
      // MEMAILREC takes row 1 and moves the counter to 2, so MSMSREC goes to row 2 - 1 = 1, in
      // column 2, and leaves the counter alone.
      g->addWidget(control, rows[f.block] - 1, 2);
    } else {
      const int r = rows[f.block]++;
      g->addWidget(new QLabel(f.caption, this), r, 0);
      g->addWidget(control, r, 1);
      if (std::string(f.name) == "MTLIMIT")
        g->addWidget(new QLabel("0 = Refer, -1 = Stop Credit, -2 = Closed", this), r, 2);
    }
    // Comes after the enabling by kind and can only take away. The field stays bound, so a user
    // without the right still sees its value.
    if (f.credit && !right_) control->setEnabled(false);
    controls_[f.name] = control;
    // Shown fields are bound as well, to be filled with the rest, which is why SaveData has to put
    // their columns back.
    Bind(control, f.column);
  }
  auto* bank = blocks[3];
  bank->addWidget(new QLabel("Bank Account To Display On Invoices And Quotes :", this), rows[3]++, 0, 1, 3);
  MBANKACCOUNT = PairCombo(this, "MBANKACCOUNT", TablePairs("BankAcc.dbf", "ACCNAME", "ACCREF"));
  bank->addWidget(MBANKACCOUNT, rows[3]++, 0, 1, 3);
  blocks[5]->addWidget(new QLabel("Current Balance:", this), rows[5], 0);
  auto* balance = new QLineEdit(this);
  balance->setObjectName("MCURRENTBALANCE");
  balance->setEnabled(false);
  blocks[5]->addWidget(balance, rows[5]++, 1);
  // Row 3 holds no block and takes the spare height.
  outer->setRowStretch(3, 1);
  // Tab goes as the top row reads: Terms, Type, then the limits below them.
  QWidget::setTabOrder(MTERMS, MCUSTTYPE);
  QWidget::setTabOrder(MCUSTTYPE, controls_["MTLIMIT"]);
  PostInit();
}

// ACTION of the tab window goes before newClient_, which is not cleared here after a save.
bool CLIENTFORMACC::adding() const {
  auto* window = qobject_cast<peldll::TabDataWindow*>(owner());
  return window ? window->ACTION : newClient_;
}

QWidget* CLIENTFORMACC::Control(const std::string& name) const {
  const auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

// Leaves the page alone while a client is being added, so typed values are not overwritten.
void CLIENTFORMACC::GetData() {
  if (adding() || !server() || server()->eof()) return;
  PelDataWindow::GetData();
  xbase::DataServer& s = *server();
  SetComboCode(MTERMS, NumberOf(s, "TERMS"));
  SetComboCode(MCUSTTYPE, NumberOf(s, "CUSTTYPE"));
  SetComboCode(MBANKACCOUNT, NumberOf(s, "ACCREF"));
  // An empty priority shows the settings' normal one.
  if (NumberOf(s, "PRIORITY") == 0) Edit("MPRIORITY")->setText(QString::number(didodevo::PRIORITYORDER(1)));
  if (auto* shown = findChild<QLineEdit*>("MCURRENTBALANCE")) {
    // Overdue2 100, overdue 50, due 200, current 300 and booked 150 show as 800.00. The edit is
    // not bound, so the sum is shown but not stored.
    const double exposure = NumberOf(s, "COVERDUE2") + NumberOf(s, "COVERDUE") + NumberOf(s, "CDUE") +
                            NumberOf(s, "CCURRENT") + NumberOf(s, "BOOKED");
    shown->setText(QString::fromStdString(runtime::Transform(runtime::Value(exposure), "9,999,999.99")));
  }
}

// The control's name picks the rule. MTLIMIT takes -2, -1, 0 and 5000 but not -3; MPRIORITY takes
// 0, 1 and 99 but not 100 or 1.5; other controls take 0 and above. An empty result means the value
// can be stored.
std::string AccountValueProblem(const std::string& control, const std::string& caption, const std::string& typed) {
  std::string name = caption;
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  const QString text = QString::fromStdString(typed).trimmed();
  bool number = true;
  const double value = text.isEmpty() ? 0 : text.toDouble(&number);
  if (!number) return name + " Must Be A Number: " + text.toStdString();
  if (control == "MTLIMIT") {
    if (value < 0 && value != -1 && value != -2)
      return name + " Must Be -2 (Account Closed), -1 (Stop Credit), 0 (Refer) Or A Limit";
    return {};
  }
  if (control == "MPRIORITY") {
    // 0 (or nothing) is the settings' normal priority.
    if (value != 0 && (value < 1 || value > 99 || value != static_cast<int>(value)))
      return name + " Must Be A Whole Number From 1 To 99";
    return {};
  }
  if (value < 0) return name + " Cannot Be Below 0";
  return {};
}

bool CLIENTFORMACC::CheckData() {
  if (!PelDataWindow::CheckData()) return false;
  for (const AccountField& f : kFields) {
    // Fields this user cannot change are passed over, so an odd value already stored in one does
    // not block saving the others.
    if (f.kind != Kind::kEdit || (f.credit && !right_)) continue;
    QLineEdit* e = Edit(f.name);
    if (e == nullptr || !e->isEnabled()) continue;
    const std::string problem = AccountValueProblem(f.name, f.caption, e->text().toStdString());
    if (problem.empty()) continue;
    pel2dll::WarningMessage(problem);
    e->setFocus();
    return false;
  }
  return true;
}

// The order is fixed: collect the old and new values, let the base class write, put back what must
// not change, write the combo codes, then log the history. Any failed write or history line ends
// the save with false.
bool CLIENTFORMACC::SaveData(xbase::DataServer& s) {
  const bool right = AccountRight();
  // The values as stored, for the history and for the fields kept.
  std::map<std::string, runtime::Value> stored;
  // Must run before the base class's save, which writes over the bound columns.
  for (const AccountField& f : kFields) stored[f.column] = s.fieldGet(f.column);
  const auto shownNumber = [&](const char* name) { return Edit(name)->text().trimmed().toDouble(); };
  AccountValues before{NumberOf(s, "TERMS"), NumberOf(s, "LIMIT"), NumberOf(s, "MLIMIT"), NumberOf(s, "PRIORITY"),
                       NumberOf(s, "MINORDVAL")};
  // Without the right both limits count as unchanged, so no alteration is logged for them even if
  // the page shows an older figure than the record holds.
  AccountValues after{ComboCode(MTERMS), right ? shownNumber("MTLIMIT") : before.limit,
                      right ? shownNumber("MMLIMIT") : before.mlimit, shownNumber("MPRIORITY"),
                      shownNumber("MMINORDVAL")};
  // findData gives -1 for a code the list lacks and 0 for the first entry; the text stays empty
  // for both.
  const std::string termsText =
      MTERMS->findData(after.terms) > 0 ? MTERMS->itemText(MTERMS->findData(after.terms)).toStdString() : std::string();
  if (!PelDataWindow::SaveData(s)) return false;
  // What this user may not change goes back as it was; the SMS flags and
  // the figures are shown only.
  for (const AccountField& f : kFields) {
    // For a user without the right CPAYADV goes back to its stored value, while DELCHGPC, which
    // needs none, keeps what was typed.
    const bool keep = f.kind == Kind::kSms || f.kind == Kind::kShown || (f.credit && !right);
    if (keep && !s.fieldPut(f.column, stored[f.column])) return false;
  }
  // These boxes have no row in kFields, so neither the binding nor the loop above covers them.
  if (!s.fieldPut("TERMS", after.terms) || !s.fieldPut("CUSTTYPE", ComboCode(MCUSTTYPE)) ||
      !s.fieldPut("ACCREF", ComboCode(MBANKACCOUNT)))
    return false;
  for (const std::string& line : AccountHistoryLines(before, after, termsText))
    if (!ClientHistory(owner(), s, line)) return false;
  if (right) {
    for (const CreditLine& c : kCreditLines) {
      // Read back from the record, so the line gives the value as stored, not as typed. Ticking
      // CPAYALLOW logs "Payment Discounting Altered To : Yes"; an unchanged column logs nothing.
      const runtime::Value now = s.fieldGet(c.column);
      if (!Same(stored[c.column], now) && !ClientHistory(owner(), s, c.words + Shown(now))) return false;
    }
  }
  return true;
}

}  // namespace didodevo::clients
