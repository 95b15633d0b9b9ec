/*
 * Builds the grid of a client list and carries out the commands a user gives on its rows. One
 * client table, clients_, is shared by the grid, the computed columns and the client windows, so
 * its current record decides which client a single-client command works on. The base constructor
 * sets the order and then has CLIENTBROWSER lay out the columns; the user and branch lists narrow
 * the rows afterwards with ScopeTo. Stop credit and deletion decide on what they read under the
 * client's lock, and commands that change data or move the table refresh the grid when they
 * finish.
 */
#include "didodevo/clients/windows/client_list.h"

#include "didodevo/clients/windows/client_letters.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/business/client_history.h"
#include "didodevo/business/windows/glass_senders.h"
#include "didodevo/business/lookup_lists.h"
#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_pages.h"
#include "didodevo/clients/client_rebalance.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/orders/common_openers.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "peldll/app/progress.h"
#include "peldll/app/shell_window.h"
#include "peldll/codetables/string_locate.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

// Booked orders count towards the exposure along with the four account balances. With COVERDUE2
// 100, COVERDUE 0, CDUE 200, CCURRENT 300 and BOOKED 500 the sum is 1100, so a client with a limit
// of 1000 is over it although the account itself shows only 600.
double Exposure(xbase::DataServer& s) {
  return NumberOf(s, "COVERDUE2") + NumberOf(s, "COVERDUE") + NumberOf(s, "CDUE") + NumberOf(s, "CCURRENT") +
         NumberOf(s, "BOOKED");
}

// The column's block ignores the server it is given and runs text on c, which it holds by
// reference. So c must be the table the grid browses, and must outlive the column's use;
// CLIENTLISTBASE's destructor detaches the grid for that reason.
grid::GridColumn* Computed(peldll::BBROWSERCOLOR& g, const char* name, const char* caption, int width,
                           std::function<std::string(didodevo::CLIENTPARENT&)> text, didodevo::CLIENTPARENT& c,
                           int position) {
  auto* col =
      g.addColumn(grid::GridColumn(name, 'C', [&c, text](xbase::DataServer&) { return runtime::Value(text(c)); }));
  col->setCaption(caption);
  col->setLength(60);
  col->setWidth(width);
  g.openColumn(col, position);
  return col;
}

}  // namespace

// The order of steps matters: g.use opens the field columns, the computed ones are then placed
// among them by position, and the groups are given last, in a pass over all the open columns. A
// column opened after that pass would belong to no group.
void CLIENTBROWSER(peldll::BBROWSERCOLOR& g, didodevo::CLIENTPARENT& c, bool salesPerson,
                   std::vector<peldll::SearchField> sortColumns, const std::vector<int>& groups) {
  const bool accounts = peldll::ModuleID() == kModuleAccounts;
  if (accounts) {
    g.use(&c, {"SEARCHNAME", "NOTES", "LASTORDER", "ATBDATEA", "BALANCEA", "CURRENTA", "DUEA", "OVERDUEA", "OVERDUE2A",
               "LASTPAYA", "LPAYDATEA", "CLIENTREF"});
  } else {
    g.use(&c, {"SEARCHNAME", "NOTES", "LASTORDER", "CLIENTREF"});
  }
  // The state colours; rows at even positions keep the banded background.
  const QBrush band = g.GetAlternative();
  // Each state adds two conditions. The plain one also holds on even rows, so the one carrying the
  // band is listed ahead of it. ClientRowState gives a row a single state, so conditions of
  // different states can't both hold; a row in none of the four states meets no condition.
  std::vector<grid::ColorCondition> colours;
  const std::pair<RowState, QColor> states[] = {{RowState::kClosed, QColor(90, 110, 90)},
                                                {RowState::kStopCredit, QColor(250, 0, 0)},
                                                {RowState::kRefer, QColor(235, 110, 0)},
                                                {RowState::kLimitExceeded, peldll::G4ToColor(44)}};
  for (const auto& entry : states) {
    // Named copies: clang 14 cannot capture a structured binding.
    const RowState state = entry.first;
    const QColor colour = entry.second;
    // Captures the state by value, and the conditions below copy this lambda in turn, because they
    // are called long after the loop's variables are gone.
    const auto holds = [state](grid::RowInfo& row) {
      return ClientRowState(NumberOf(row.server, "LIMIT"), Exposure(row.server)) == state;
    };
    colours.emplace_back([holds](grid::RowInfo& row) { return row.orderPosition % 2 == 0 && holds(row); }, colour,
                         band);
    colours.emplace_back(holds, colour);
  }
  g.SetColorCondition(std::move(colours));
  // The client name stays at position 1 and the computed columns go in from 2. With the sales
  // person they fill 2 to 6, which moves Notes to 7 and Last Order to 8; without it the two stand
  // one place earlier.
  int pos = 2;
  Computed(
      g, "TELEPHONES", "Telephone", 100, [](didodevo::CLIENTPARENT& s) { return s.SHOWTELEPHONES(); }, c, pos++);
  auto* status = Computed(
      g, "STATUS", "Status", 140, [](didodevo::CLIENTPARENT& s) { return didodevo::CLIENTCREDITSTATUS(s); }, c, pos++);
  status->setAlignment(Qt::AlignCenter);
  Computed(
      g, "CONTACTS", "Contact", 120, [](didodevo::CLIENTPARENT& s) { return s.SHOWCONTACTS(); }, c, pos++);
  Computed(
      g, "ADDRESS", "Address", 120, [](didodevo::CLIENTPARENT& s) { return s.SHOWADDRESS(); }, c, pos++);
  if (salesPerson)
    Computed(
        g, "SALESPERSON", "Sales Person", 80, [](didodevo::CLIENTPARENT& s) { return s.SHOWUSER(true); }, c, pos++);
  const std::pair<const char*, const char*> captions[] = {
      {"SEARCHNAME", "Client"},  {"NOTES", "Notes"},       {"LASTORDER", "Last Order"}, {"ATBDATEA", "As At"},
      {"BALANCEA", "Balance"},   {"CURRENTA", "Current"},  {"DUEA", "30 Days"},         {"OVERDUEA", "60 Days"},
      {"OVERDUE2A", "90+ Days"}, {"LASTPAYA", "Last Pay"}, {"LPAYDATEA", "Paid On"},    {"CLIENTREF", "Reference"}};
  // The list covers both layouts. Outside Accounts the balance and payment fields were not opened,
  // so getColumn finds no column for them and their captions are passed over.
  for (const auto& [field, caption] : captions) {
    if (auto* col = g.getColumn(field)) col->setCaption(caption);
  }
  // The company's check-list labels, right after "Last Order" (Accounts
  // Receivable only); labels marked as spare, test or unnamed show none.
  if (accounts) {
    const runtime::Array& labels = didodevo::ACOMPANYCHECKLIST();
    int at = g.openColumnNo(g.getColumn("LASTORDER")) + 1;
    // n is the label's own number and at is the next free position; only a label that is shown
    // advances at. If labels 1 and 3 are in use and 2 is spare, SHOWCHK1 and SHOWCHK3 stand side
    // by side, and the second still reads check 3. At most 20 labels are read, fewer if the
    // company's list is shorter.
    for (int n = 1; n <= 20 && n <= static_cast<int>(labels.size()); ++n) {
      const runtime::Value& entry = labels[static_cast<size_t>(n - 1)];
      // An entry may be an array, whose first element is the label, or the plain label itself.
      const std::string label =
          runtime::Trim(entry.isArray() && !entry.array().empty() ? entry.array()[0].text() : entry.text());
      // The words are looked for anywhere in the lower-cased label, so "Label 7" and "SPARE" are
      // both left out.
      const std::string lower = runtime::Lower(label);
      if (label.empty() || lower.find("label") != std::string::npos || lower.find("spare") != std::string::npos ||
          lower.find("test") != std::string::npos)
        continue;
      // The lambda takes n by value, so each column keeps its own check number after the loop has
      // moved on.
      auto* col = Computed(
          g, ("SHOWCHK" + std::to_string(n)).c_str(), label.c_str(), 45,
          [n](didodevo::CLIENTPARENT& s) { return s.SHOWCHK(n); }, c, at++);
      col->propertyPut("ISTABLE", runtime::Value(std::string("ShowCheckList")));
      col->propertyPut("Fields", runtime::Value(runtime::Array{runtime::Value("label" + std::to_string(n))}));
    }
  }
  // The column groups.
  for (int pos = 1; pos <= g.openColumnCount(); ++pos) {
    grid::GridColumn* col = g.getOpenColumn(pos);
    const std::string& name = col->name();
    if (name == "SEARCHNAME" || name == "TELEPHONES" || name == "STATUS" || name == "CONTACTS" || name == "ADDRESS") {
      col->setGroup("GCOMPANY", "Company");
    } else if (name == "SALESPERSON" || name == "NOTES" || name == "LASTORDER" || name.rfind("SHOWCHK", 0) == 0) {
      col->setGroup("GCRM", "CRM");
    } else {
      // Takes whatever was not named above: the balance and payment columns, and also CLIENTREF,
      // which makes this group appear outside Accounts too.
      col->setGroup("GACCOUNT", "Account");
    }
  }
  // A double click on the notes opens them.
  if (auto* notes = g.getColumn("NOTES")) notes->propertyPut("CDCMethod", runtime::Value(std::string("CLIENTSNOTES")));
  g.SetWindow(std::move(sortColumns), groups, 0);
}

// The table is put in its order and on its first client before the grid is attached, so the grid
// starts from a positioned table. Derived constructors run after this one and can therefore scope
// a table whose order is already set.
CLIENTLISTBASE::CLIENTLISTBASE(QObject* owner, const char* order, const QString& caption, bool salesPerson,
                               std::vector<peldll::SearchField> sortColumns)
    : BrowseData(owner, nullptr, {}), clients_(std::make_shared<didodevo::CLIENTPARENT>()) {
  setWindowTitle(caption);
  clients_->setOrder(order);
  clients_->goTop();
  oGrid->GridSet(1);
  CLIENTBROWSER(*oGrid, *clients_, salesPerson, std::move(sortColumns), {11, 324});
  setAMenu({2, 1, 11, 324, 4});
}

// clients_ is released before the base class and its grid are destroyed, while the computed
// columns still refer to that table. Detaching the grid here keeps it from reading a table that is
// gone.
CLIENTLISTBASE::~CLIENTLISTBASE() { oGrid->use(nullptr); }

// Returns null at the end of the table unless the window is for a new client, so ADDRECORD works
// on an empty list while the other tab commands do nothing there. The window deletes itself on
// closing; last_ is a QPointer and turns null with it.
CLIENTDETAILS* CLIENTLISTBASE::DISPLAYTAB(bool newClient, int tab) {
  if (!newClient && clients_->eof()) return nullptr;
  auto* w = new CLIENTDETAILS(peldll::WindowOwner(owner()), clients_, newClient, tab, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
  return w;
}

void CLIENTLISTBASE::ViewForm() {
  // A double click opens the quotes in the Quotes module, the orders elsewhere.
  DISPLAYTAB(false, peldll::ModuleID() == kModuleQuotes ? kTabQuotes : kTabOrders);
}
void CLIENTLISTBASE::ADDRECORD() { DISPLAYTAB(true, kTabAddress); }
void CLIENTLISTBASE::CLIENTSADDRESS() { DISPLAYTAB(false, kTabAddress); }
void CLIENTLISTBASE::CLIENTSACCOUNTS() { DISPLAYTAB(false, kTabAccount); }
void CLIENTLISTBASE::CLIENTHISTORYLIST() { DISPLAYTAB(false, kTabHistory); }
// The NOTES column names this method as text in its CDCMethod property, so the two names have to
// be changed together.
void CLIENTLISTBASE::CLIENTSNOTES() { DISPLAYTAB(false, kTabNotes); }
void CLIENTLISTBASE::CLIENTSORDERS() { DISPLAYTAB(false, kTabOrders); }
void CLIENTLISTBASE::CLIENTSNCRS() { DISPLAYTAB(false, kTabNcrs); }
void CLIENTLISTBASE::CLIENTSCONTACT() { DISPLAYTAB(false, kTabContacts); }
void CLIENTLISTBASE::CLIENTSPAYMENTS() { DISPLAYTAB(false, kTabPayments); }
void CLIENTLISTBASE::CLIENTSQUOTES() { DISPLAYTAB(false, kTabQuotes); }
void CLIENTLISTBASE::CLIENTSCONTRACT() { DISPLAYTAB(false, kTabContracts); }

// kind is passed on as the LetterMode, whose values 1 to 3 match it. window_ is shared with the
// e-mail and statement commands and tracks only the last window opened by any of them.
QWidget* CLIENTLISTBASE::CLIENTPRINTFORM(int kind) {
  auto* w = new CLIENTLETTERS(peldll::WindowOwner(owner()), oGrid, kind);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  window_ = w;
  return w;
}
void CLIENTLISTBASE::SPECIALSTOCKPRICE() { DISPLAYTAB(false, kTabSpecialStock); }
void CLIENTLISTBASE::SPECIALSERVICEPRICE() { DISPLAYTAB(false, kTabSpecialService); }

void CLIENTLISTBASE::Sort(const char* order, const QString& caption) {
  clients_->setOrder(order);
  clients_->goTop();
  oGrid->refresh();
  setWindowTitle(caption);
}

void CLIENTLISTBASE::SORTACTIVE() { Sort("clactive", "List of Active Clients"); }
void CLIENTLISTBASE::SORTRESTRICTED() { Sort("clrefer", "List of Clients - On Credit Restrictions"); }
void CLIENTLISTBASE::SORTDELIVERYAREA() { Sort("dareanot", "List of Clients - Not Assigned A Delivery Area"); }
void CLIENTLISTBASE::SORTSALESREP() { Sort("nosalesrep", "List of Clients - Not Assigned A Sales Rep"); }
runtime::Array CLIENTLISTBASE::SHOWCHECKLIST() const { return pel3dll::TableExpand("CHECK LIST VALUES", 2); }

void CLIENTLISTBASE::SORTFULL() { Sort("clname", "Full List of Clients"); }

// The same key at both ends leaves just the keys that begin with it. The key has to suit the order
// in force, so the order is set first. goTop follows the scope to bring the table onto a record
// inside it, and scope_ is kept for LocateName.
void CLIENTLISTBASE::ScopeTo(const std::string& key) {
  scope_ = key;
  clients_->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(key));
  clients_->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(key));
  clients_->goTop();
  oGrid->SearchBaseSet(key);
  oGrid->SearchKeyReSet();
  oGrid->refresh();
}

void CLIENTLISTBASE::LOCATE() {
  peldll::StringLocate find(this, {runtime::Value(std::string("Find a Client")),
                                   runtime::Value(std::string("Enter Name of Client to Find...")),
                                   runtime::Value(std::string()), runtime::Value(std::string())});
  find.exec();
  if (find.Result()) (void)LocateName(find.TString());
}

// In a list scoped to "    12", the text "smi" is sought as "    12SMI"; unscoped it is just
// "SMI". Because the seek is soft, true does not mean a match: when no name begins with the text,
// the table stands on the next one.
bool CLIENTLISTBASE::LocateName(const std::string& text) {
  // A scoped list's keys begin with its scope: the name alone would land
  // outside it.
  (void)clients_->seek(runtime::Value(scope_ + runtime::Upper(text)), true);
  oGrid->refresh();
  return !clients_->eof();
}

// A negative LIMIT is what marks stop credit. It is tested once before locking, to leave early,
// and again under the lock.
bool CLIENTLISTBASE::STOPCREDIT() {
  // The menu offers it only to these users; the command checks again.
  if (!didodevo::CHECKSECURITY(didodevo::rights::kBypassTotalCreditLimit, true)) return false;
  if (clients_->eof() || NumberOf(*clients_, "LIMIT") < 0) return false;
  // The limit and its alert line in one change: both on file or neither.
  pel2dll::ScopedChange change;
  const uint32_t rec = change.lock(*clients_, pel3dll::Rank::kBalance);
  if (rec == 0) return false;
  // Decided on the client as held: one put on stop credit meanwhile is left alone.
  if (NumberOf(*clients_, "LIMIT") < 0) {
    change.abandon();
    return false;
  }
  didodevo::HistoryEntry alert;
  alert.clientRef = NumberOf(*clients_, "CLIENTREF");
  alert.text = kStopCreditText;
  alert.alert = true;
  // The calls run left to right and stop at the first refusal, so commit is reached only when both
  // the limit and the history line were accepted. The -1 written here is the figure quoted in
  // kStopCreditText.
  if (!change.put(*clients_, rec, "LIMIT", runtime::Value(-1.0)) || !didodevo::HISTORYSAVEARRAY(alert, change) ||
      !change.commit())
    return false;  // told
  oGrid->refresh();
  return true;
}

bool CLIENTLISTBASE::BALANCEACCOUNT() {
  if (clients_->eof()) return false;
  // The rebuild works through the same table the list shows, so the record number is kept and the
  // table is put back on it whether or not the rebuild finished.
  const uint32_t at = clients_->recNo();
  peldll::Progress progress(peldll::MainShell(), 1, std::max<int>(1, static_cast<int>(clients_->recCount())),
                            "Second Pass - Invoices");
  progress.Show();
  // Called as the rebuild proceeds: it shows the caption of the current pass and returns Advance's
  // answer, which is how the progress window's Abort reaches RebalanceClient.
  const bool done = RebalanceClient(*clients_, AgedTrialBalanceDate(), [&progress](const std::string& caption) {
    progress.setWindowTitle(QString::fromStdString(caption));
    return progress.Advance();
  });
  clients_->goTo(at);
  oGrid->refresh();
  return done;
}

void CLIENTLISTBASE::EMAILWINDOW() {
  if (clients_->eof()) return;
  // The entries are told apart by position only, so the empty ones must keep their places around
  // the address, the licence name and the e-mail account.
  const runtime::Array params{
      runtime::Value(runtime::Array{}),      runtime::Value(std::string()),
      runtime::Value(std::string()),         runtime::Value(runtime::Array{runtime::Value(TextOf(*clients_, "EMAIL"))}),
      runtime::Value(peldll::LicenceName()), runtime::Value(didodevo::GETEMAILACCOUNT()),
      runtime::Value(runtime::Array{}),      runtime::Value(runtime::Array{})};
  auto* w = new didodevo::EMAILSENDGLASS(peldll::WindowOwner(owner()), 0, nullptr, params);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  window_ = w;
}

void CLIENTLISTBASE::STATEMENTPRINT() {
  if (clients_->eof()) return;
  // The statement window is asked for through the shell's services. When no answer comes back,
  // window_ becomes null and no longer points at an earlier window.
  window_ = gui::Services::shell()
                .ask(didodevo::orders::kPrintStatement, qobject_cast<QWidget*>(peldll::WindowOwner(owner())),
                     clients_->fieldGet("CLIENTREF").number())
                .value_or(nullptr);
}

void CLIENTLISTBASE::DeleteRecord() {
  if (peldll::ModuleID() != kModuleUtilities) {
    pel2dll::WarningMessage("Client Delete Function Is Available In Utilities Only");
    return;
  }
  // The module is where the command lives; the right is the user's own.
  if (!didodevo::CHECKSECURITY(didodevo::rights::kUtilities, true)) return;
  if (!peldll::AskDeleteRecords("Confirm Delete Highlighted Client(s)?")) return;
  // The record numbers are collected before the loop, which moves the table from client to client
  // and deletes as it goes.
  const std::vector<uint32_t> rows = oGrid->selectedRecnos();
  didodevo::INVOICE invoices;
  invoices.setOrder("ICLIREFD");
  didodevo::PAYMENT payments;
  payments.setOrder("PCREF");
  // The soft seek can stop on a later client's record, so the reference is compared as well. For
  // client 42 the key is "    42"; if that client has no invoices the seek may land on one of
  // client 43, and the comparison turns it down. Both tables need their client-reference order set
  // beforehand.
  const auto holds = [](xbase::DataServer& t, double ref) {
    return t.seek(runtime::Value(runtime::Str(ref, 6)), true) && !t.eof() && NumberOf(t, "CLIENTREF") == ref;
  };
  // Notifications stay off until every row is dealt with and the selection, which may hold deleted
  // records, has been cleared.
  oGrid->suspendNotification();
  for (uint32_t r : rows) {
    // A record that can't be reached is passed over and the rest are still handled; the same goes
    // for a refused lock or a client that is kept.
    if (!clients_->goTo(r)) continue;
    const double ref = NumberOf(*clients_, "CLIENTREF");
    const std::string name = TextOf(*clients_, "SEARCHNAME");
    // Decided under the client's lock: an order another workstation is
    // writing for the client holds it until its order is on file.
    pel2dll::RecordEdit edit(*clients_, pel2dll::EditMode::kLock, false);
    if (!edit) continue;  // told; the client stays
    if (holds(invoices, ref)) {
      edit.abandon();
      pel2dll::WarningMessage(name + " : Invoices On File - Cannot Delete");
    } else if (holds(payments, ref)) {
      edit.abandon();
      pel2dll::WarningMessage(name + " : Payments On File - Cannot Delete");
    } else if (edit.deleteRecord()) {
      (void)edit.commit(xbase::kNotifyDelete);  // a refusal is told; the client stays
    }
  }
  oGrid->selectNone();
  oGrid->resetNotification();
  // The loop may have left the table on a deleted client, so it returns to the first one before
  // the grid is drawn again.
  clients_->goTop();
  oGrid->refresh();
}

// The tip's text comes from the table's current record, so the table has to move to the row first.
// Record 0, or one that can't be reached, gives an empty tip.
QString CLIENTLISTBASE::ToolTipGet(uint32_t recno, int) {
  if (recno == 0 || !clients_->goTo(recno)) return {};
  return QString::fromStdString(clients_->SHOWCLIENTTOOLTIP(peldll::ModuleID()));
}

namespace {
// Each entry ties a grid column to the table order used when the list is sorted on it.
std::vector<peldll::SearchField> FullSorts() {
  return {{"SEARCHNAME", 0, 1, "clactive"}, {"LASTORDER", 0, 3, "lastord"}, {"CLIENTREF", 0, 2, "clref"}};
}
}  // namespace

CLIENTLIST::CLIENTLIST(QObject* owner)
    : CLIENTLISTBASE(owner, "clname", "Full List of Clients", didodevo::CLIENTLISTSALESPERSONFLAG(), FullSorts()) {}

CLIENTACTIVELIST::CLIENTACTIVELIST(QObject* owner)
    : CLIENTLISTBASE(owner, "clactive", "List of Active Clients", didodevo::CLIENTLISTSALESPERSONFLAG(), FullSorts()) {}

// Every row belongs to the same user, and the sales person column is left out. BaseKeyGet is
// called from the constructor, where it resolves to this class's own override, and that override
// always holds a value.
CLIENTLISTUSER::CLIENTLISTUSER(QObject* owner)
    : CLIENTLISTBASE(owner, "salesrep", QString::fromStdString("Clients Of " + peldll::SysUser()), false,
                     {{"SEARCHNAME", 0, 1, "salesrep"}, {"LASTORDER", 0, 3, "saleslo"}}) {
  ScopeTo(*BaseKeyGet());
}

namespace {
// branch counts from 1. With three branches, 3 reads index 2, while 0 and 4 give an empty name and
// the reference -1.
std::pair<std::string, double> BranchAt(int branch) {
  const auto branches = didodevo::GETBRANCHDATAARRAY();
  if (branch < 1 || branch > static_cast<int>(branches.size())) return {std::string(), -1};
  return branches[static_cast<size_t>(branch - 1)];
}
}  // namespace

// BranchAt is asked twice, for the name in the title and for the reference in the scope key. A
// position outside the list scopes on "  -1", so the window opens with no rows.
CLIENTLISTBRANCH::CLIENTLISTBRANCH(QObject* owner, int branch)
    : CLIENTLISTBASE(owner, "branch", QString::fromStdString("List of " + BranchAt(branch).first + " Clients"),
                     didodevo::CLIENTLISTSALESPERSONFLAG(), {{"SEARCHNAME", 0, 1, "branch"}}),
      branch_(branch) {
  // A position with no branch scopes on a reference no branch has.
  ScopeTo(runtime::Str(BranchAt(branch).second, 4));
}

// The number is right-aligned in six characters, 17 becoming "    17", and must match how the
// salesrep and saleslo orders begin their keys.
std::optional<std::string> CLIENTLISTUSER::BaseKeyGet() {
  return runtime::Str(static_cast<double>(pel3dll::SetPayno()), 6);
}

}  // namespace didodevo::clients
