/*
 * Builds the company details window from two tables of setting rows, with a hand-made mail
 * password line between them. The constructor creates the controls and then calls Load, which
 * fills them but shows only whether a password is stored, not the password itself. SaveMore deals
 * with the password alone: typed text replaces it, the ticked box removes it, and otherwise the
 * stored one stays, being protected first if it was still in the clear.
 */
#include "didodevo/app/settings/company_details.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "didodevo/data/settings/mail_password.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/small_functions.h"
#include "peldll/tables/secret_box.h"
#include "peldll/windows/standard_buttons.h"
#include "quillet/quillet_edit.h"
#include "platform/runtime/strfuncs.h"
#include "platform/gui/scrolling_body.h"

namespace didodevo {

namespace {
// The longest outgoing mail password taken.
constexpr int kMailPasswordLength = 50;
}  // namespace

namespace {

constexpr Record B = Record::kGlass;
constexpr const char* kServerTip = "Company's remote email server for outgoing emails.";
// Used as placeholder text, so the edit's own text stays empty and SaveMore does not take these
// words for a typed password.
constexpr const char* kStoredPassword = "(Password Stored - Type To Replace)";

// The rows appear on the form in this order, and an empty label continues the address above it.
// The constructor also picks out rows by their variable name, so renaming one here silently loses
// its width or tooltip there.
const SettingRow kCompanyRows[] = {
    {"Address:", Kind::kEdit, "MADDR1", B, "ADDR1"},
    {"", Kind::kEdit, "MADDR2", B, "ADDR2"},
    {"", Kind::kEdit, "MADDR3", B, "ADDR3"},
    {"Branch:", Kind::kList, "MBRANCH", B, "BRANCH"},
    {"Phone:", Kind::kEdit, "MPHONE", B, "PHONE"},
    {"Fax:", Kind::kEdit, "MFAX", B, "FAX"},
    {"Acn:", Kind::kEdit, "MACN", B, "ACN"},
    {"ABN:", Kind::kEdit, "MABN", B, "ABN"},
    // The addresses take their own columns' 50 characters.
    {"Email Production:", Kind::kEdit, "MEMAIL", B, "EMAIL"},
    {"Email Accounts:", Kind::kEdit, "MEMAILACC", B, "EMAILACC"},
    {"Email Reports:", Kind::kEdit, "MEMAILREPS", B, "EMAILREPS"},
    {"Web Site:", Kind::kEdit, "MWEBSITE", B, "WEBSITE"},
    {"Remote Email Server:", Kind::kEdit, "MREMHOST", B, "REMHOST"},
    {"Remote Email Port:", Kind::kEdit, "MREMPORT", B, "REMPORT"},
    {"Remote Email User Name:", Kind::kEdit, "MREMUSER", B, "REMUSER"},
};
// A table of its own because the password edit and its check box come in between.
const SettingRow kCompanyRowsAfterPassword[] = {
    {"Send Emails Using Secure Connection", Kind::kBox, "MREMSECURE", B, "REMSECURE"},
    {"SMS Account Name:", Kind::kEdit, "MGRAPH", B, "GRAPH"},
    {"GST:", Kind::kEdit, "MSTAX1", B, "STAX1"},
};

}  // namespace

COMPANYDETAILS::COMPANYDETAILS(QObject* owner) : SettingsWindow(owner, {Record::kGlass}) {
  setObjectName("COMPANYDETAILS");
  setWindowTitle("Set Company Details");
  // Taller than a small screen's room: the details scroll, Save stays in view.
  auto* layout = new QVBoxLayout(gui::AddScrollingBody(this));
  layout->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  // Counts grid rows through the whole constructor and moves on with the second column's widget.
  // Company takes row 0, the first table 1 to 15, the password 16, its check box 17 and the last
  // table 18 to 20.
  int row = 0;
  grid->addWidget(new QLabel("Company:", this), row, 0);
  MCOMPANY = new QLabel(this);
  MCOMPANY->setObjectName("MCOMPANY");
  QFont bold = MCOMPANY->font();
  bold.setBold(true);
  MCOMPANY->setFont(bold);
  MCOMPANY->setMinimumWidth(300);
  grid->addWidget(MCOMPANY, row++, 1);
  for (const SettingRow& r : kCompanyRows) {
    QWidget* c = MakeRow(*this, *grid, r, row++);
    if (auto* list = qobject_cast<QComboBox*>(c)) {
      for (const runtime::Value& pair : peldll::ABranch()) {
        // Entries without both a name and a number are passed over, as both elements are read
        // below.
        if (!pair.isArray() || pair.array().size() < 2) continue;
        list->addItem(QString::fromStdString(runtime::AllTrim(pair.array()[0].text())), pair.array()[1].number());
      }
      // Sorting moves each branch number along with its name, so a position in the list is not a
      // branch number. It happens before Load, so a selection made there is not disturbed.
      list->model()->sort(0);
    }
    // The short numbers take short edits.
    const std::string v = r.variable;
    if (v == "MPHONE" || v == "MFAX" || v == "MACN" || v == "MABN") c->setMaximumWidth(160);
    if (v == "MREMPORT") {
      c->setMaximumWidth(90);
      if (auto* port = dynamic_cast<quil::quillet*>(c)) port->SetUnsigned(true);  // a port takes no minus
    }
    if (std::string(r.variable) == "MEMAIL")
      c->setToolTip("Company Email address to be placed on production documents.");
    if (std::string(r.variable) == "MEMAILACC")
      c->setToolTip("Company Email address to be placed on accounts documents.");
    if (std::string(r.variable) == "MEMAILREPS")
      c->setToolTip("Company Email address to be used for emailing reports.");
    if (std::string(r.variable) == "MREMHOST" || std::string(r.variable) == "MREMUSER") c->setToolTip(kServerTip);
  }
  grid->addWidget(new QLabel("Remote Email Password:", this), row, 0);
  MREMPASS = new QLineEdit(this);
  MREMPASS->setObjectName("MREMPASS");
  MREMPASS->setEchoMode(QLineEdit::Password);
  MREMPASS->setToolTip(kServerTip);
  grid->addWidget(MREMPASS, row++, 1);
  MREMPASSCLEAR = new QCheckBox("Remove The Stored Password", this);
  MREMPASSCLEAR->setObjectName("MREMPASSCLEAR");
  grid->addWidget(MREMPASSCLEAR, row++, 1);
  // A typed password and the removal exclude each other.
  connect(MREMPASS, &QLineEdit::textEdited, this, [this](const QString& text) {
    // textEdited comes only from the user's typing, so the clear() calls here and in Load do not
    // set this off.
    if (!text.isEmpty()) MREMPASSCLEAR->setChecked(false);
  });
  // Unticking from the handler above arrives here with on false and does nothing, so the two
  // handlers cannot chase each other.
  connect(MREMPASSCLEAR, &QCheckBox::toggled, this, [this](bool on) {
    if (on) MREMPASS->clear();
  });
  for (const SettingRow& r : kCompanyRowsAfterPassword) {
    QWidget* c = MakeRow(*this, *grid, r, row++);
    const std::string v = r.variable;
    if (v == "MGRAPH") c->setMaximumWidth(160);
    if (v == "MSTAX1") c->setMaximumWidth(90);
  }
  gui::OuterLayout(this)->addLayout(SaveCancelRow("Save"));
  // Must come last, as Load writes to the label, the password edit and the check box made above.
  Load();
}

void COMPANYDETAILS::Load() {
  // The base class loads first; the lines below add what the row tables do not cover.
  SettingsWindow::Load();
  MCOMPANY->setText(QString::fromStdString(runtime::AllTrim(glass().fieldGet("COMPANY").text())));
  // A column holding only blanks counts as no password.
  const bool stored = !runtime::AllTrim(glass().fieldGet("REMPASS").text()).empty();
  MREMPASS->clear();
  MREMPASS->setPlaceholderText(stored ? kStoredPassword : QString());
  MREMPASSCLEAR->setChecked(false);
  // With nothing stored there is nothing to remove, so the box is cleared and greyed.
  MREMPASSCLEAR->setEnabled(stored);
}

// Returns false when the password was refused or could not be stored, always after a message to
// the user.
bool COMPANYDETAILS::SaveMore() {
  std::string typed = MREMPASS->text().toStdString();
  // A longer password is refused, not cut (the edit takes any length).
  if (MREMPASS->text().size() > kMailPasswordLength) {
    pel2dll::WarningMessage("The Remote Email Password Holds Up To " + std::to_string(kMailPasswordLength) +
                            " Characters - Nothing Saved");
    MREMPASS->setFocus();
    return false;
  }
  // Typed text wins over a ticked box; removal is storing an empty password.
  if (typed.empty() && MREMPASSCLEAR->isChecked()) {
    peldll::SecretResult cleared = SetRemotePassword(glass(), "");
    if (!cleared.ok) pel2dll::WarningMessage(cleared.message);
    return cleared.ok;
  }
  if (typed.empty()) {
    // A password kept in the clear by an older data folder is protected now.
    const std::string stored = runtime::AllTrim(glass().fieldGet("REMPASS").text());
    // Nothing typed and nothing to convert: the record is not written, so saving other details
    // keeps the password as it is.
    if (stored.empty() || peldll::IsProtected(stored)) return true;
    typed = stored;
  }
  peldll::SecretResult r = SetRemotePassword(glass(), typed);
  typed.assign(typed.size(), ' ');
  if (!r.ok) {
    pel2dll::WarningMessage(r.message);
    return false;
  }
  return true;
}

}  // namespace didodevo
