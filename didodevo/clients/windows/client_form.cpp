/*
 * Builds the client address page from two tables of edits, loads a client record into it, checks
 * what was typed and writes it back. The constructor binds the edits to their columns for the base
 * class, while combo boxes, radio buttons and the client number are handled here. CheckData
 * refuses a bad value with the focus on its edit. SaveData numbers a new client, lets the base
 * class write, then adds the combo codes, the invoice choice, a parent change, the history lines
 * and the portal address. A step that fails ends the save with false.
 */
#include "didodevo/clients/windows/client_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <optional>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/business/portal_email.h"
#include "didodevo/clients/windows/client_pages.h"
#include "didodevo/clients/client_rebalance.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/clients/windows/suburb_pick.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/settings/gcp.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/windows/tab_data_window.h"
#include "platform/net/mail_message.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

// One edit of the page, bound to one column. The order of the table rows is the order on the form,
// and the constructor puts further controls in front of fixed row indexes.
struct EditSpec {
  const char* name;
  const char* field;
  const char* label;  // empty: a further line under the one above
  // Set for number fields: the edit is held to digits on saving, and its tip does not mention a
  // width.
  bool digits = false;
  const char* tip = nullptr;
};

// Left column, then right column, as the form lays them out.
const EditSpec kLeft[] = {
    {"MNAME", "SEARCHNAME", "Name:"},
    {"MOPENDATE", "OPENDATE", "Account Opened:"},
    {"MABN", "ABN", "A.B.N. :"},
    {"MSTREET1", "STREET1", "Street:"},
    {"MSTREET2", "STREET2", ""},
    {"MSUBURB", "SUBURB", "Suburb:"},
    {"MCOUNTRY", "COUNTRY", "State:"},
    {"MPOSTCODE", "POSTCODE", "Postcode:", true},
    {"MDSTREET1", "DSTREET1", "Street:"},
    {"MDSTREET2", "DSTREET2", ""},
    {"MDSUBURB", "DSUBURB", "Suburb:"},
    {"MDCOUNTRY", "DCOUNTRY", "State:"},
    {"MDPOSTCODE", "DPOSTCODE", "Postcode:", true},
};
// Index 10 is MBANK, which the radio buttons go before, and index 12 is MPARENT, which salesperson
// and stream go before. In kLeft the indexes used are 3 (MSTREET1) and 8 (MDSTREET1). A row
// inserted above one of these shifts the extra controls unless the index in the constructor moves
// too.
const EditSpec kRight[] = {
    {"MCONTACT1", "CONTACT1", "Contacts:"},
    {"MCONTACT2", "CONTACT2", ""},
    {"MTELEPHONE1", "TELEPHONE1", "Telephone:"},
    {"MTELEPHONE2", "TELEPHONE2", "Mobile:"},
    {"MTELEX", "TELEX", "Facsimile:"},
    {"MEMAIL", "EMAIL", "Account Email:", false, "Email address for invoices and statements."},
    {"MEMAIL2", "EMAIL2", ""},
    {"MEMAIL3", "EMAIL3", ""},
    {"MEMAIL4", "EMAIL4", ""},
    {"MEMAILPROD", "EMAILPROD", "Production Email:", false, "Email address for production notifications."},
    {"MBANK", "BANK", "Bank:"},
    {"MLABELTEMP", "LABELTEMP", "Label Template:"},
    {"MPARENT", "PARENT", "Parent Company Reference:", true},
};

// The caption a message names a field by: its label without the colon,
// the delivery address's fields told apart from the postal ones.
std::string Caption(const EditSpec& e) {
  std::string c = e.label;
  while (!c.empty() && (c.back() == ':' || c.back() == ' ')) c.pop_back();
  // MSUBURB and MDSUBURB both carry the label "Suburb:"; the first is told as "Suburb", the second
  // as "Delivery Suburb".
  if (std::string(e.name).rfind("MD", 0) == 0 && std::string(e.name) != "MDATE") c = "Delivery " + c;
  return c;
}

// The width of a text or number column; 0 for the others (a date's text
// is no longer than its column).
int ColumnWidth(xbase::DataServer& s, const char* field) {
  // A column the server does not have also gives 0, which the callers take as no limit.
  const int pos = s.fieldPos(field);
  if (pos <= 0) return 0;
  const xbase::FieldSpec& spec = s.field(pos);
  return spec.type == 'C' || spec.type == 'N' ? spec.length : 0;
}

}  // namespace

CLIENTFORM::CLIENTFORM(peldll::PageOf page, bool newClient) : PelDataWindow(page, {newClient}), newClient_(newClient) {
  xbase::DataServer* client = page.server();
  setWindowTitle("Client Details");
  auto* grid = new QGridLayout(this);
  // The row counter comes by reference and moves on by one with each edit, so the caller's next
  // control lands below it. The edit is kept in edits_ under its control name, the key used by
  // Edit, CheckData and SaveData.
  const auto add = [&](QGridLayout* g, int& row, int col, const EditSpec& e) {
    const std::string name = e.name;
    // These two must be bCEPostCode edits: the constructor later casts them to that type unchecked
    // for SuburbPick.
    QLineEdit* edit = (name == "MSUBURB" || name == "MDSUBURB") ? new peldll::bCEPostCode(this) : new QLineEdit(this);
    edit->setObjectName(e.name);
    // No validator: a letter or a minus typed in a number is told on saving,
    // never dropped unseen.
    std::string tip = e.tip ? e.tip : "";
    const int width = client ? ColumnWidth(*client, e.field) : 0;
    if (width > 0 && !e.digits)
      tip += std::string(tip.empty() ? "" : " ") + "Up To " + std::to_string(width) + " Characters.";
    if (!tip.empty()) edit->setToolTip(QString::fromStdString(tip));
    // An edit without a label still takes a row of its own, under the labelled one.
    if (*e.label) g->addWidget(new QLabel(e.label, this), row, col);
    g->addWidget(edit, row, col + 1);
    ++row;
    edits_[e.name] = edit;
    Bind(edit, e.field);
    return edit;
  };
  int left = 0;
  for (size_t i = 0; i < std::size(kLeft); ++i) {
    if (i == 3) grid->addWidget(new QLabel("<b>Postal Address</b>", this), left++, 0, 1, 2);
    if (i == 8) {
      grid->addWidget(new QLabel("Branch:", this), left, 0);
      MBRANCH = PairCombo(this, "MBRANCH", TablePairs("BRANCH.DBF", "BRANCHNAME", "BRANCHREF"));
      grid->addWidget(MBRANCH, left++, 1);
      grid->addWidget(new QLabel("<b>Delivery Address</b>", this), left++, 0, 1, 2);
    }
    add(grid, left, 0, kLeft[i]);
  }
  grid->addWidget(new QLabel("Area:", this), left, 0);
  MPOINTS = PairCombo(this, "MPOINTS", TablePairs("RUNAREA.DBF", "AREANAME", "AREAREF"));
  MPOINTS->setToolTip("Delivery Area as defined in Production.");
  grid->addWidget(MPOINTS, left++, 1);
  grid->addWidget(new QLabel("Reference:", this), left, 0);
  // Not in edits_ and not bound: the number is shown by GetData and after a save, and cannot be
  // typed.
  reference_ = new QLineEdit(this);
  reference_->setObjectName("MCLIENTREF");
  reference_->setEnabled(false);
  grid->addWidget(reference_, left++, 1);

  int right = 0;
  for (size_t i = 0; i < std::size(kRight); ++i) {
    if (i == 10) {
      grid->addWidget(new QLabel("Auto Send Invoices and Statements:", this), right, 2);
      auto* choice = new QWidget(this);
      auto* row = new QHBoxLayout(choice);
      row->setContentsMargins(0, 0, 0, 0);
      viaEmail = new QRadioButton("Via Email", choice);
      viaEmail->setObjectName("MFAXEMAIL1");
      viaPost = new QRadioButton("Via Post", choice);
      viaPost->setObjectName("MFAXEMAIL0");
      row->addWidget(viaEmail);
      row->addWidget(viaPost);
      row->addStretch();
      grid->addWidget(choice, right++, 3);
    }
    if (i == 12) {
      grid->addWidget(new QLabel("Salesperson:", this), right, 2);
      MPAYNO = PairCombo(this, "MPAYNO", didodevo::SALESPERSONARRAY());
      grid->addWidget(MPAYNO, right++, 3);
      grid->addWidget(new QLabel("Production Stream:", this), right, 2);
      // The streams offered for order entry.
      STREAMBOX = PairCombo(this, "STREAMBOX", TablePairs("PSTREAM.DBF", "STREAMNAME", "STREAMREF"));
      grid->addWidget(STREAMBOX, right++, 3);
    }
    add(grid, right, 2, kRight[i]);
  }
  // Picking a suburb fills the post code and state of its address.
  new SuburbPick(static_cast<peldll::bCEPostCode*>(edits_["MSUBURB"]), edits_["MPOSTCODE"], edits_["MCOUNTRY"]);
  new SuburbPick(static_cast<peldll::bCEPostCode*>(edits_["MDSUBURB"]), edits_["MDPOSTCODE"], edits_["MDCOUNTRY"]);
  grid->addWidget(new QLabel("Industry Sector:", this), right, 2);
  SECTORBOX = PairCombo(this, "SECTORBOX", didodevo::AISECTOR());
  grid->addWidget(SECTORBOX, right++, 3);
  // An address the client typed on the portal waits for the office.
  PORTALEMAIL = new QPushButton("Portal Email Waiting - Confirm Or Refuse", this);
  PORTALEMAIL->setObjectName("PORTALEMAILBUTTON");
  PORTALEMAIL->hide();
  connect(PORTALEMAIL, &QPushButton::clicked, this, [this] { PORTALEMAILBUTTON(); });
  grid->addWidget(PORTALEMAIL, right++, 3);
  // The first row below the longer column takes the spare height, which keeps both columns packed
  // at the top.
  grid->setRowStretch(std::max(left, right), 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  PostInit();
  if (newClient_) edits_["MNAME"]->setFocus();
}

// The tab window's ACTION decides when the page sits in one; newClient_ counts only for a page
// with another owner.
bool CLIENTFORM::adding() const {
  auto* window = qobject_cast<peldll::TabDataWindow*>(owner());
  return window ? window->ACTION : newClient_;
}

QLineEdit* CLIENTFORM::Edit(const std::string& name) const {
  const auto it = edits_.find(name);
  return it == edits_.end() ? nullptr : it->second;
}

QString CLIENTFORM::MNAME() const { return edits_.at("MNAME")->text(); }

// The field names are also the keys of shownCodes_, so loading and saving must both go through
// this list. A combo box missing here would be neither remembered nor written.
std::vector<std::pair<QComboBox*, const char*>> CLIENTFORM::Combos() const {
  return {{MPAYNO, "PAY_NO"},
          {MPOINTS, "POINTS"},
          {MBRANCH, "BRANCHREF"},
          {STREAMBOX, "STREAMREF"},
          {SECTORBOX, "ISECTOR"}};
}

void CLIENTFORM::GetData() {
  // A new client keeps what the user typed whatever its server does.
  if (adding() || !server() || server()->eof()) return;
  PelDataWindow::GetData();
  xbase::DataServer& s = *server();
  SetComboCode(MBRANCH, NumberOf(s, "BRANCHREF"));
  SetComboCode(MPOINTS, NumberOf(s, "POINTS"));
  SetComboCode(MPAYNO, NumberOf(s, "PAY_NO"));
  SetComboCode(STREAMBOX, NumberOf(s, "STREAMREF"));
  SetComboCode(SECTORBOX, NumberOf(s, "ISECTOR"));
  shownCodes_.clear();
  // The code is read back from the box, not from the record. If the list lacks the stored code,
  // the box's own answer is remembered, and an untouched box then compares equal on saving.
  for (const auto& [box, field] : Combos()) shownCodes_[field] = ComboCode(box);
  const std::string how = TextOf(s, "FAXEMAIL");
  viaEmail->setChecked(how == "1");
  viaPost->setChecked(how == "0");
  reference_->setText(QString::fromStdString(runtime::NTrim(NumberOf(s, "CLIENTREF"))));
  PORTALEMAIL->setVisible(didodevo::PendingEmail(NumberOf(s, "CLIENTREF")).has_value());
}

// The waiting address is read again on the click, as it may have been answered since the page was
// loaded; then the button just hides. "Use It" only fills the edit, "Not Now" leads to the
// question of refusing, and "Keep Waiting" changes nothing.
void CLIENTFORM::PORTALEMAILBUTTON() {
  if (!server() || server()->eof()) return;
  const double ref = NumberOf(*server(), "CLIENTREF");
  const std::optional<std::string> pending = didodevo::PendingEmail(ref);
  PORTALEMAIL->setVisible(pending.has_value());
  if (!pending) return;
  pel2dll::MessageSink& ask = pel2dll::CurrentMessageSink();
  const QString question = QString(
                               "The client typed this address on the portal :\r\n%1\r\nUse it for invoices and "
                               "statements once this page is saved?")
                               .arg(QString::fromStdString(*pending));
  if (ask.AskDecision("Portal Email", question.toStdString(), "Use It", "Not Now")) {
    // Written with the page's own save, as any change of the address.
    edits_["MEMAIL"]->setText(QString::fromStdString(*pending));
    return;
  }
  const QString refuse = QString("Refuse the address %1 ?").arg(QString::fromStdString(*pending));
  if (!ask.AskDecision("Portal Email", refuse.toStdString(), "Refuse It", "Keep Waiting")) return;
  // The refusal does not wait for a page save. If it fails, the reason is told and the button
  // stays for another try.
  const didodevo::EmailChange done = didodevo::CloseEmailChange(ref, false);
  if (!done.ok) {
    pel2dll::WarningMessage(done.message);
    return;
  }
  PORTALEMAIL->hide();
}

// The message names the field but leaves out the typed text, which may itself hold control
// characters.
std::string ClientEmailProblem(const std::string& caption, const std::string& typed) {
  if (net::MailAddressSafe(typed)) return {};
  return caption + " Not Valid - An Email Address Holds No Line Break, Tab Or Other Control Character";
}

// Blanks around the text do not count, and a width of 0 turns the length test off. With digits and
// a width of 4, an empty text and " 2000 " pass, "-200" is refused for the minus, and "20001" is
// refused as too long.
std::string ClientFormValueProblem(const std::string& caption, const std::string& typed, int width, bool digits) {
  const QString text = QString::fromStdString(typed).trimmed();
  if (digits) {
    if (text.isEmpty()) return {};
    for (const QChar c : text)
      if (!c.isDigit()) return caption + " Must Be A Whole Number Of Digits Only: " + text.toStdString();
    if (width > 0 && text.size() > width) return caption + " Holds Up To " + std::to_string(width) + " Digits";
    return {};
  }
  if (width > 0 && QString::fromStdString(typed).trimmed().size() > width)
    return caption + " Holds Up To " + std::to_string(width) + " Characters";
  return {};
}

// Runs from the cheap tests to the costly one: the name of a new client, then each enabled edit,
// then the lookup of the parent, and the base class's own check last. The first problem ends it,
// so the user is told one at a time.
bool CLIENTFORM::CheckData() {
  if (adding() && MNAME().trimmed().isEmpty()) {
    pel2dll::WarningMessage(kNameMissing);
    edits_["MNAME"]->setFocus();
    return false;
  }
  // Returns false so that a test can warn, set the focus and leave in one statement.
  const auto refuse = [](QLineEdit* e, const std::string& problem) {
    pel2dll::WarningMessage(problem);
    e->setFocus();
    return false;
  };
  for (const auto* side : {&kLeft, &kRight}) {
    std::string caption;
    for (const EditSpec& f : *side) {
      // Done before disabled edits are skipped, so a further line keeps the caption of the
      // labelled one above it: a bad MEMAIL3 is told as "Account Email".
      if (*f.label) caption = Caption(f);
      QLineEdit* e = Edit(f.name);
      if (e == nullptr || !e->isEnabled()) continue;
      const int width = server() ? ColumnWidth(*server(), f.field) : 0;
      std::string problem = ClientFormValueProblem(caption, e->text().toStdString(), width, f.digits);
      // The prefix takes in EMAIL, EMAIL2, EMAIL3, EMAIL4 and EMAILPROD, so another column named
      // this way is tested without a change here.
      if (problem.empty() && std::string_view(f.field).rfind("EMAIL", 0) == 0)
        problem = ClientEmailProblem(caption, e->text().toStdString());
      if (!problem.empty()) return refuse(e, problem);
    }
  }
  // A parent account must be another client that is there.
  QLineEdit* parent = Edit("MPARENT");
  // The loop above has already held an enabled edit to digits; an empty text reads as 0, which
  // stands for no parent.
  const double parentRef = parent ? parent->text().trimmed().toDouble() : 0;
  if (parentRef != 0) {
    const double own = server() ? NumberOf(*server(), "CLIENTREF") : 0;
    if (!adding() && parentRef == own) return refuse(parent, "Parent Company Reference Cannot Be The Client Itself");
    // A server of its own does the seek, so the page's record does not move. A file that cannot be
    // opened or put in order refuses the parent too, since the number could not be confirmed.
    didodevo::CLIENT clients;
    if (!clients.isOpen() || !clients.setOrder("CLREF") || !clients.seek(runtime::Value(parentRef)) || clients.eof())
      return refuse(parent, "Parent Company Reference " + runtime::NTrim(parentRef) + " Is Not A Client");
  }
  return PelDataWindow::CheckData();
}

// newClient_ and shownCodes_ change only at the very end, so a save that stops halfway leaves the
// page comparing against the codes it had before.
bool CLIENTFORM::SaveData(xbase::DataServer& s) {
  const bool isNew = adding();
  if (isNew) {
    // The next client number, the settings record held until it is written.
    didodevo::GCP gcp;
    if (!gcp.isOpen() || gcp.eof()) {
      pel2dll::WarningMessage("Unable to Update Counter CLIENTREF - File : GCP");
      return false;
    }
    // The order matters: lock the settings record, take the number, mark it written, commit.
    // Without the lock two workstations adding at once could draw the same number. The commit
    // comes before the client record is written, so a save that fails later can leave a gap in the
    // numbers.
    pel2dll::RecordEdit counter(gcp, pel2dll::EditMode::kLock);
    if (!counter) return false;
    std::string refusal;
    const int64_t ref = pel3dll::GetNextReference(gcp, "CLIENTREF", &refusal);
    // Zero or less means no number was given; the counter's own reason is told when there is one.
    if (ref <= 0) {
      pel2dll::WarningMessage(refusal.empty() ? "Unable to Update Counter CLIENTREF - File : GCP" : refusal);
      return false;
    }
    counter.wrote(true);
    if (!counter.commit(0)) return false;
    if (!s.fieldPut("CLIENTREF", static_cast<double>(ref))) return false;
    // Its terms until the account page says otherwise: the first of the
    // list, so its first invoice prints them.
    if (NumberOf(s, "TERMS") == 0 && !s.fieldPut("TERMS", 1.0)) return false;
  }
  // Built before the base class writes, while s still holds the old street and suburb. It is
  // logged only after the fields are written.
  const std::string line = AddressHistoryLine(TextOf(s, "STREET1"), edits_["MSTREET1"]->text().toStdString(),
                                              TextOf(s, "SUBURB"), edits_["MSUBURB"]->text().toStdString());
  // Also read before the write, for the comparison further down.
  const double parentBefore = NumberOf(s, "PARENT");
  if (!PelDataWindow::SaveData(s)) return false;
  for (const auto& [box, field] : Combos()) {
    const auto shown = shownCodes_.find(field);
    // If the box showed 3, another workstation has since stored 5 and the user left the box alone,
    // then 3 equals 3 and the 5 stays. A new client has its codes written regardless.
    if (!isNew && shown != shownCodes_.end() && shown->second == ComboCode(box)) continue;  // not changed here
    if (!s.fieldPut(field, ComboCode(box))) return false;
  }
  // A stored "2" (via fax) has no button here and stays.
  if (viaEmail->isChecked() || viaPost->isChecked()) {
    std::string how = viaEmail->isChecked() ? "1" : "0";
    // Via e-mail needs an account address.
    if (how == "1" && edits_["MEMAIL"]->text().trimmed().isEmpty()) how = "0";
    if (!s.fieldPut("FAXEMAIL", runtime::Value(how))) return false;
  }
  // A new parent takes the client's money with it: in the window's own
  // change of the record when it saves in one, so that the money moves only
  // with the record (a field changed both here and elsewhere refuses both).
  const double parentAfter = NumberOf(s, "PARENT");
  // Compares the record before and after the base class's write. A new client is left out: its
  // parent is simply stored.
  if (!isNew && parentAfter != parentBefore) {
    auto* member = dynamic_cast<didodevo::COMPANYPARENT*>(&s);
    auto* tabs = qobject_cast<peldll::TabDataWindow*>(owner());
    pel3dll::ScopedChange* within = tabs != nullptr ? tabs->savingChange() : nullptr;
    // The new parent is already in the record by now. Going from 0 to 120, PARENT is put back to 0
    // here, so that ChangeParent starts from the old parent and makes the change itself. A server
    // that is no COMPANYPARENT cannot do this, and the save is refused.
    if (member == nullptr || !s.fieldPut("PARENT", parentBefore)) return false;
    // Taken after PARENT is put back and the typed fields are written, so a difference found later
    // comes from ChangeParent and not from the form.
    const std::vector<runtime::Value> before = pel3dll::RecordValues(s);
    if (!ChangeParent(*member, parentAfter, within)) return false;
    // The money the change moved on the client's own record is decided
    // under the lock, never a field typed here.
    if (within != nullptr) {
      const std::vector<runtime::Value> after = pel3dll::RecordValues(s);
      for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        // The values count from 0 and the server's fields from 1, hence the added one.
        const std::string field = s.field(static_cast<int>(i) + 1).name;
        if (field != "PARENT" && !pel3dll::SameFieldValue(before[i], after[i])) tabs->LoadedForSave(s).decides(field);
      }
    }
  }
  if (!line.empty() && !ClientHistory(owner(), s, line)) return false;
  if (isNew && !ClientHistory(owner(), s, "Client Added")) return false;
  // The address the client asked for on the portal, saved now: confirmed in
  // the save's own change, so it stays waiting unless the save holds.
  if (!isNew) {
    const double ref = NumberOf(s, "CLIENTREF");
    const std::string typed = edits_["MEMAIL"]->text().trimmed().toStdString();
    const std::optional<std::string> pending = didodevo::PendingEmail(ref);
    // Case does not matter, and neither does how the address got into the edit: typing it by hand
    // confirms it just as "Use It" does.
    if (pending && runtime::Upper(typed) == runtime::Upper(*pending)) {
      pel3dll::ScopedChange* change = ClientSaveChange(owner());
      if (change == nullptr) return false;  // told
      // Another answer given meanwhile leaves nothing to confirm.
      (void)didodevo::CloseSavedEmailChange(ref, typed, *change);
      if (!change->ok()) return false;  // told
      // The waiting address is looked up again once the save is through, not assumed closed. The
      // QPointer turns null if the page is destroyed first, so the button is then left alone.
      AfterClientSave(owner(), [ref, button = QPointer<QPushButton>(PORTALEMAIL)] {
        if (button) button->setVisible(didodevo::PendingEmail(ref).has_value());
      });
    }
  }
  // Keeps a second save of a page without a tab window from drawing another client number.
  newClient_ = false;
  // What is saved is what the page shows from now on.
  for (const auto& [box, field] : Combos()) shownCodes_[field] = ComboCode(box);
  reference_->setText(QString::fromStdString(runtime::NTrim(NumberOf(s, "CLIENTREF"))));
  return true;
}

}  // namespace didodevo::clients
