/*
 * Builds the two pages of a contact's window and decides what each one writes to the contact's
 * record. Entries tied to a column with Bind are loaded and saved by PelDataWindow; the code here
 * adds what a plain field copy cannot do, such as drawing a number, stamping the date, merging
 * rights and filing a history line. On the portal page, CheckHeld compares the entries with the
 * record and prepares the history text, SaveData then writes, and Stored resets the page after the
 * commit. These three share loadedRights_ and pendingHistory_, so SaveData counts on a CheckHeld
 * run just before it.
 */
#include "didodevo/clients/windows/contact_form.h"

#include <QGridLayout>
#include <QLabel>

#include "didodevo/business/client_history.h"
#include "didodevo/business/lookup_lists.h"
#include "didodevo/clients/windows/client_form.h"
#include "didodevo/clients/windows/client_pages.h"
#include "didodevo/clients/windows/suburb_pick.h"
#include "didodevo/data/clients/contact.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/windows/pick_lists.h"
#include "peldll/windows/window_services.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/tab_data_window.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/date_edits.h"

namespace didodevo::clients {

namespace {

// One text entry of the page: its object name, the contact column it is bound to, its caption and
// the grid cell of that caption. The edit itself goes one column to the right, so col 2 puts the
// caption in column 2 and the edit in column 3.
struct EditSpec {
  const char* name;
  const char* field;
  const char* label;  // empty: a further line under the one above
  int row, col;
};

// Left column, then right column.
const EditSpec kEdits[] = {
    {"MNAME", "SEARCHNAME", "Surname:", 0, 0},
    {"MFIRSTNAME", "FIRSTNAME", "Other Names:", 1, 0},
    {"MSALUTATION", "SALUTATION", "Salutation:", 3, 0},
    {"MLAB_NAME", "LAB_NAME", "Label Name:", 4, 0},
    {"MSTREET1", "STREET1", "Street:", 5, 0},
    {"MSTREET2", "STREET2", "", 6, 0},
    {"MSUBURB", "SUBURB", "Suburb:", 7, 0},
    {"MCOUNTRY", "COUNTRY", "State:", 8, 0},
    {"MPOSTCODE", "POSTCODE", "Postcode:", 9, 0},
    {"MPHONE1", "PHONE1", "Telephone:", 0, 2},
    {"MPHONE2", "PHONE2", "Mobile:", 1, 2},
    {"MPHONE3", "PHONE3", "Fax:", 2, 2},
    {"MPHONE4", "PHONE4", "E-mail:", 3, 2},
};

// The column's length in the table's own structure. Without a server, or when the column is not
// found (position not above 0), the fallback is used, so a page still gets a usable limit.
int Width(const xbase::DataServer* s, const char* field, int fallback) {
  if (!s) return fallback;
  const int pos = s->fieldPos(field);
  return pos > 0 ? s->field(pos).length : fallback;
}

runtime::Value FieldOf(xbase::DataServer& s, const char* column) { return s.fieldGet(column); }

}  // namespace

// The edits of kEdits are made first because SuburbPick further down takes three of them out of
// edits_ by name. PostInit comes last, when the controls exist and are bound.
CONTACTFORMNT::CONTACTFORMNT(peldll::PageOf page, bool newContact, double clientRef)
    : PelDataWindow(page, {newContact}), clientRef_(clientRef) {
  xbase::DataServer* contacts = page.server();
  setObjectName("CONTACTFORMNT");
  setWindowTitle("Contact Details");
  auto* grid = new QGridLayout(this);
  for (const EditSpec& e : kEdits) {
    const std::string name = e.name;
    // The suburb has to be a bCEPostCode: it is cast back to that type without a check when
    // SuburbPick is made, so a plain QLineEdit here would make that cast invalid.
    QLineEdit* edit = name == "MSUBURB" ? new peldll::bCEPostCode(this) : new QLineEdit(this);
    edit->setObjectName(e.name);
    // The contact's columns bound the entries (street 2 and suburb are 40).
    edit->setMaxLength(Width(contacts, e.field, 50));
    // What the entry stops at is told, not found out by typing.
    if (name != "MPOSTCODE") edit->setToolTip(QString("Up To %1 Characters.").arg(edit->maxLength()));
    // No validator: a letter or a minus in the post code is told on saving,
    // never dropped unseen.
    if (name == "MPOSTCODE") edit->setAlignment(Qt::AlignRight);
    // An empty caption adds no label, which leaves MSTREET2 in row 6 as a second line under
    // "Street:" in row 5.
    if (*e.label) grid->addWidget(new QLabel(e.label, this), e.row, e.col);
    grid->addWidget(edit, e.row, e.col + 1);
    edits_[e.name] = edit;
    Bind(edit, e.field);
  }
  grid->addWidget(new QLabel("Position:", this), 2, 0);
  MPOSITION = PairCombo(this, "MPOSITION", didodevo::ARELATIONSHIP());
  peldll::StoreItemData(MPOSITION);
  grid->addWidget(MPOSITION, 2, 1);
  Bind(MPOSITION, "POSITION");

  grid->addWidget(new QLabel("Date Of Birth:", this), 4, 2);
  auto* dob = new quil::DateSle(this);
  dob->SetFieldSpec({"DOB", 'D', 8, 0});
  dob->setObjectName("MDOB");
  grid->addWidget(dob, 4, 3);
  // The date joins the map although kEdits has no row for it, so that Edit("MDOB") finds it like
  // the text entries.
  edits_["MDOB"] = dob;
  Bind(dob, "DOB");

  MSOLICIT = new peldll::PelCheckBox(this, "Suppress Solicitation");
  MSOLICIT->setObjectName("MSOLICIT");
  grid->addWidget(MSOLICIT, 5, 3);
  Bind(MSOLICIT, "SOLICIT");
  MPRIMARY = new peldll::PelCheckBox(this, "Primary Contact");
  MPRIMARY->setObjectName("MPRIMARY");
  grid->addWidget(MPRIMARY, 6, 3);
  Bind(MPRIMARY, "PRIMARY");

  grid->addWidget(new QLabel("Last Updated:", this), 8, 2);
  MDT_UPD = new QLineEdit(this);
  MDT_UPD->setObjectName("MDT_UPD");
  // For display only and not bound: GetData fills it from the record and SaveData after a save.
  MDT_UPD->setEnabled(false);
  // The update stamp is each save's own: written whatever the record holds.
  loadedRow().decides("DT_UPD");
  grid->addWidget(MDT_UPD, 8, 3);

  // Picking a suburb fills the post code and state.
  new SuburbPick(static_cast<peldll::bCEPostCode*>(edits_["MSUBURB"]), edits_["MPOSTCODE"], edits_["MCOUNTRY"]);
  grid->setRowStretch(10, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  PostInit();
}

// In a tabbed window that window's ACTION decides, read afresh on each call, so the page follows
// the window once the contact is no longer new. The page's own lAction counts only when the owner
// is not a TabDataWindow.
bool CONTACTFORMNT::adding() const {
  auto* window = qobject_cast<peldll::TabDataWindow*>(owner());
  return window ? window->ACTION : lAction;
}

// An unknown name gives null, not a new map entry as edits_[name] would; callers test the pointer.
QLineEdit* CONTACTFORMNT::Edit(const std::string& name) const {
  const auto it = edits_.find(name);
  return it == edits_.end() ? nullptr : it->second;
}

// The post code is checked before the base class's own checks. On a problem the user is told, the
// cursor goes to the entry with its text untouched, and the save goes no further.
bool CONTACTFORMNT::CheckData() {
  QLineEdit* code = Edit("MPOSTCODE");
  const std::string problem =
      code ? ClientFormValueProblem("Postcode", code->text().toStdString(), 4, true) : std::string();
  if (!problem.empty()) {
    pel2dll::WarningMessage(problem);
    code->setFocus();
    return false;
  }
  return PelDataWindow::CheckData();
}

void CONTACTFORMNT::GetData() {
  // A new contact keeps what the user typed.
  if (adding() || !server() || server()->eof()) return;
  PelDataWindow::GetData();
  // The base load does not fill the stamp, as it is not bound. A blank date, or a value that is no
  // date, shows as empty text.
  const runtime::Value upd = FieldOf(*server(), "DT_UPD");
  MDT_UPD->setText(upd.isDate() && !upd.date().isBlank() ? QString::fromStdString(runtime::DTOC(upd.date()))
                                                         : QString());
}

// A new contact first gets its number and client, then the stamp and the bound fields follow; the
// first step that fails ends the save with false. The stamp on the screen changes last, so a
// failed save leaves the old date showing.
bool CONTACTFORMNT::SaveData(xbase::DataServer& s) {
  if (adding()) {
    // The next contact number, the counters record held while it is drawn.
    didodevo::GCP gcp;
    if (!gcp.isOpen() || gcp.eof()) {
      pel2dll::WarningMessage("Unable to Update Counter CONTACTREF - File : GCP");
      return false;
    }
    pel2dll::RecordEdit counter(gcp, pel2dll::EditMode::kLock);
    if (!counter) return false;
    std::string refusal;
    // A result of 0 or less is a refusal. Its own reason is shown when it gives one, otherwise the
    // general counter message.
    const int64_t ref = pel3dll::GetNextReference(gcp, "CONTACTREF", &refusal);
    if (ref <= 0) {
      pel2dll::WarningMessage(refusal.empty() ? "Unable to Update Counter CONTACTREF - File : GCP" : refusal);
      return false;
    }
    counter.wrote(true);
    if (!counter.commit(0)) return false;
    // Written for a new contact only. A later save leaves CONTACTREF and CLIENTREF as they are,
    // whatever clientRef_ holds.
    if (!s.fieldPut("CONTACTREF", static_cast<double>(ref)) || !s.fieldPut("CLIENTREF", clientRef_)) return false;
  }
  // Read once, so that the date stored and the date shown afterwards agree even if the save runs
  // over midnight.
  const runtime::Date today = runtime::Date::Today();
  if (!s.fieldPut("DT_UPD", runtime::Value(today))) return false;
  if (!PelDataWindow::SaveData(s)) return false;
  MDT_UPD->setText(QString::fromStdString(runtime::DTOC(today)));
  return true;
}

// --- the portal page

const std::vector<PortalBox>& PortalBoxes() {
  using namespace didodevo;
  // Built at the first call and shared from then on. The check boxes, Rights() and
  // PortalPageBits() are all driven by this table, so a new row reaches the three together. Names
  // must differ, because boxes_ is keyed by them, and so must bits, or two boxes would tick and
  // clear as one.
  static const std::vector<PortalBox> boxes = {
      {kRightAccountDetails, "ACCOUNTBOX", "Account Details", true},
      {kRightAddressUpdates, "ADDRESSBOX", "Address Updates", true},
      {kRightInvoices, "INVOICEBOX", "Invoices", true},
      {kRightPayments, "PAYMENTBOX", "Payments", true},
      {kRightPlaceOrders, "PLACEORDERSBOX", "Place Orders", true},
      {kRightGlazingOrders, "PLACEGLAZINGBOX", "Place Glazing Orders", true},
      {kRightPricing, "PRICEBOX", "Pricing", true},
      {kRightStatements, "STATEMENTBOX", "Statements", true},
      {kHideCases, "CASEBOX", "Cases", false},
      {kHideBlocks, "BLOCKBOX", "Blocks", false},
      {kHideSheets, "SHEETBOX", "Sheets", false},
      {kHideCts, "CTSBOX", "CTS", false},
      {kHideBlocksCts, "BCTSBOX", "Blocks CTS", false},
      {kHideToughened, "TOUGHBOX", "Toughened", false},
      {kHideIguAnnealed, "IGUBOX", "IGU Annealed", false},
      {kHideIguToughened, "IGUTBOX", "IGU Toughened", false},
  };
  return boxes;
}

// The bits are joined with OR, not added, so a bit given twice counts once: 1, 4 and 4 make 5. An
// empty list makes 0.
int64_t PortalRights(const std::vector<int64_t>& tickedBits) {
  int64_t rights = 0;
  for (int64_t bit : tickedBits) rights |= bit;
  return rights;
}

namespace {
// A field that does not hold a number counts as 0, a word with no bit set.
int64_t StoredRights(xbase::DataServer& s) {
  const runtime::Value v = s.fieldGet("INTERNET");
  return v.isNumber() ? static_cast<int64_t>(v.number()) : 0;
}
}  // namespace

// Worked out from the table on each call, so the mask always matches the boxes the page shows.
int64_t PortalPageBits() {
  int64_t bits = 0;
  for (const PortalBox& b : PortalBoxes()) bits |= b.bit;
  return bits;
}

// With a mask of 7, a stored 73 (64 + 8 + 1) and a ticked 4, the first part keeps 72, the second
// gives 4 and the result is 76: bit 1 is cleared, bit 4 is set, and 64 and 8 stay. Masking the
// ticked word as well keeps a caller from setting bits outside the page.
int64_t MergePortalRights(int64_t stored, int64_t ticked) {
  return (stored & ~PortalPageBits()) | (ticked & PortalPageBits());
}

// A word equal to kAllRights passes as a whole, whether or not the single bit is set in it; any
// other word needs that bit.
bool MayChangePortalAccess(int64_t userRights) {
  return userRights == didodevo::rights::kAllRights || (userRights & didodevo::rights::kUpdateEmployeeDetails) != 0;
}

// The separator starts as a space and becomes ", " after the first part written, so any mix of
// parts reads well: a new password alone gives "Portal Access Changed - Contact 12: Password". The
// text names the user id and the password as changed but never carries their values. Equal rights
// words add no rights part.
std::string PortalHistoryText(double contactRef, int64_t before, int64_t after, bool userId, bool password) {
  std::string text = "Portal Access Changed - Contact " + runtime::NTrim(contactRef) + ":";
  std::string sep = " ";
  if (before != after) {
    text += sep + "Rights " + runtime::NTrim(static_cast<double>(before)) + " To " +
            runtime::NTrim(static_cast<double>(after));
    sep = ", ";
  }
  if (userId) {
    text += sep + "User Id";
    sep = ", ";
  }
  if (password) text += sep + "Password";
  return text;
}

INTERNETSECURITY::INTERNETSECURITY(peldll::PageOf page, bool newContact)
    : PelDataWindow(page, {newContact}), newContact_(newContact) {
  xbase::DataServer* contacts = page.server();
  setObjectName("INTERNETSECURITY");
  setWindowTitle("Internet Security");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("User Id:", this), 0, 0);
  MUSERID = new QLineEdit(this);
  MUSERID->setObjectName("MUSERID");
  MUSERID->setMaxLength(Width(contacts, "USERID", 10));
  grid->addWidget(MUSERID, 0, 1);
  Bind(MUSERID, "USERID");
  grid->addWidget(new QLabel("Password:", this), 1, 0);
  // Unlike the user id, the password and the check boxes are not bound, so the base class neither
  // loads nor saves them. GetData, CheckHeld and SaveData of this page handle them.
  MPASSWORD = new QLineEdit(this);
  MPASSWORD->setObjectName("MPASSWORD");
  MPASSWORD->setEchoMode(QLineEdit::Password);
  MPASSWORD->setMaxLength(10);
  grid->addWidget(MPASSWORD, 1, 1);

  auto* allow = new peldll::PelFixedTextB(this, "Allow Access To:");
  auto* hide = new peldll::PelFixedTextB(this, "Disallow Internet Price List Columns:");
  grid->addWidget(allow, 2, 0, 1, 2);
  grid->addWidget(hide, 2, 2, 1, 2);
  // The next free grid row of each group, both starting below the headings in row 2. Eight boxes
  // allow and eight hide, so each group fills rows 3 to 10.
  int rows[2] = {3, 3};
  for (const PortalBox& b : PortalBoxes()) {
    auto* box = new peldll::PelCheckBox(this, b.caption);
    box->setObjectName(b.name);
    const int col = b.allows ? 0 : 2;
    grid->addWidget(box, rows[b.allows ? 0 : 1]++, col, 1, 2);
    boxes_[b.name] = box;
  }
  grid->setRowStretch(12, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  PostInit();
}

QCheckBox* INTERNETSECURITY::Box(const std::string& name) const {
  const auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

// Reads the boxes as they stand on the screen, not the record. The constructor makes a box for
// each row of PortalBoxes(), so at() finds each name.
int64_t INTERNETSECURITY::Rights() const {
  std::vector<int64_t> ticked;
  for (const PortalBox& b : PortalBoxes()) {
    if (boxes_.at(b.name)->isChecked()) ticked.push_back(b.bit);
  }
  return PortalRights(ticked);
}

// The password entry is emptied before the early return, so that no load leaves a typed password
// behind. For a new contact loadedRights_ keeps its 0, and any ticked box then counts as a change.
void INTERNETSECURITY::GetData() {
  MPASSWORD->clear();
  if (newContact_ || !server() || server()->eof()) return;
  PelDataWindow::GetData();
  // Cut down to the page's bits because it is compared with Rights(), which can hold no others.
  // With a foreign bit left in, the page would look changed without a click.
  loadedRights_ = StoredRights(*server()) & PortalPageBits();
  for (const PortalBox& b : PortalBoxes()) boxes_.at(b.name)->setChecked((loadedRights_ & b.bit) != 0);
}

void INTERNETSECURITY::AdoptLoaded(pel3dll::LoadedRow& row, xbase::DataServer& s) const {
  PelDataWindow::AdoptLoaded(row, s);
  row.decides("INTERNET");
}

// The checks run from the user's right, over rights changed elsewhere, to the user id; the first
// refusal ends the save before anything is written. The pending line is cleared first, so a
// refused attempt leaves no text for a later save to file.
bool INTERNETSECURITY::CheckHeld(xbase::DataServer& s) {
  pendingHistory_.clear();
  const bool rightsChanged = Rights() != loadedRights_;
  const bool idChanged = UserChanged(MUSERID);
  // Blanks alone do not count as a password. SaveData uses the same test, so the history line and
  // the stored password agree.
  const bool passwordEntered = !runtime::AllTrim(MPASSWORD->text().toStdString()).empty();
  if ((rightsChanged || idChanged || passwordEntered) && !MayChangePortalAccess(peldll::UserRights())) {
    pel2dll::WarningMessage(kNoPortalRight);
    return false;
  }
  // Asked only when the boxes were changed here. If 65 was loaded, 69 is ticked and the record now
  // holds 67, all in page bits, the save is refused; a change elsewhere in bits the page does not
  // show passes and is kept by the merge.
  if (rightsChanged && (StoredRights(s) & PortalPageBits()) != loadedRights_) {
    pel2dll::WarningMessage(peldll::ChangedElsewhereText("INTERNET"));
    return false;
  }
  if (UserChanged(MUSERID)) {
    auto* contacts = dynamic_cast<didodevo::CONTACT*>(&s);
    const runtime::Value own = s.fieldGet("CONTACTREF");
    if (contacts && !contacts->USERIDFREE(MUSERID->text().toStdString(), own.isNumber() ? own.number() : 0)) {
      pel2dll::WarningMessage(kUserIdTaken);
      MUSERID->setFocus();
      return false;
    }
  }
  if (rightsChanged || idChanged || passwordEntered) {
    const runtime::Value ref = s.fieldGet("CONTACTREF"), client = s.fieldGet("CLIENTREF");
    pendingClient_ = client.isNumber() ? client.number() : 0;
    // Composed now, while the record still holds the old rights word; once SaveData has put the
    // new one, the "before" number would be gone. Both numbers are whole words, including the bits
    // the page does not show.
    pendingHistory_ = PortalHistoryText(ref.isNumber() ? ref.number() : 0, StoredRights(s),
                                        MergePortalRights(StoredRights(s), Rights()), idChanged, passwordEntered);
  }
  return true;
}

// Bound fields, password, rights word and history line follow one another, and the first failure
// returns false so that the caller does not take the save as done.
bool INTERNETSECURITY::SaveData(xbase::DataServer& s) {
  if (!PelDataWindow::SaveData(s)) return false;
  const std::string entry = MPASSWORD->text().toStdString();
  if (!runtime::AllTrim(entry).empty()) {
    auto* contacts = dynamic_cast<didodevo::CONTACT*>(&s);
    std::string message;
    // Trimming only decides whether there is an entry; the password itself is passed on as typed,
    // with its outer blanks.
    if (!contacts || !contacts->SetPassword(entry, &message)) {
      pel2dll::WarningMessage(message.empty() ? "Password Could Not Be Stored" : message);
      return false;
    }
  }
  // Only the bits the page shows are the page's to write.
  const int64_t stored = StoredRights(s);
  // Merged with the word the record holds now, not with the one loaded. An equal result is not
  // put, so the field stays untouched.
  const int64_t rights = MergePortalRights(stored, Rights());
  if (rights != stored && !s.fieldPut("INTERNET", static_cast<double>(rights))) return false;
  // An empty text means CheckHeld found no change of the portal access, so there is nothing to
  // file.
  if (pendingHistory_.empty()) return true;
  // The line goes on file with the contact's save, in its change, or not at all.
  pel3dll::ScopedChange* change = ClientSaveChange(owner());
  if (change == nullptr) return false;  // told
  didodevo::HistoryEntry h;
  h.clientRef = pendingClient_;
  h.text = pendingHistory_;
  return didodevo::HISTORYSAVEARRAY(h, *change);
}

// Belongs after the commit and not before: the ticked word becomes the new point of comparison, so
// the next Apply does not report the same change again. Run ahead of a save that then failed, it
// would lose the typed password and hide the change.
void INTERNETSECURITY::Stored() {
  MPASSWORD->clear();
  loadedRights_ = Rights();
  pendingHistory_.clear();
}

}  // namespace didodevo::clients
