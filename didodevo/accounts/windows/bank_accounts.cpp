/*
 * Lists the bank accounts by name and opens a form to add or change one. The list keeps its own
 * table for the grid, while each form gets a separate one, so moving about in the list does not
 * move the record being edited. Saving a change goes through the base class; saving a new account
 * also draws a number from the settings counter within the same change. After a save the form
 * announces the new settings and refreshes the list's grid if that still exists.
 */
#include "didodevo/accounts/windows/bank_accounts.h"

#include "peldll/windows/own_record.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "didodevo/data/settings/gcp.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/window_services.h"

namespace didodevo::accounts {

void BANKACCOUNTBROWSER(peldll::BBROWSERCOLOR& g, didodevo::BANKACCOUNT& accounts) {
  g.use(&accounts, {"ACCNAME", "BSB", "ACCNUMBER", "ISDEFAULT", "ACCREF"});
  const std::pair<const char*, const char*> captions[] = {{"ACCNAME", "Account Name"},
                                                          {"BSB", "BSB"},
                                                          {"ACCNUMBER", "Account Number"},
                                                          {"ISDEFAULT", "Default"},
                                                          {"ACCREF", "Ref."}};
  // A field for which the grid made no column is passed over, so the captions do not depend on
  // every column being there.
  for (const auto& [field, caption] : captions)
    if (auto* col = g.getColumn(field)) col->setCaption(caption);
  g.SetColorCondition({});
}

// The table is moved into the base class, which is built first; accounts_ then takes a typed
// handle to that same table, so the two must stay in this order.
BANKACCOUNTFORM::BANKACCOUNTFORM(QObject* owner, std::unique_ptr<didodevo::BANKACCOUNT> accounts, bool newAccount,
                                 peldll::BBROWSERCOLOR* grid)
    : PelDataWindow(owner, std::move(accounts), {newAccount}),
      accounts_(OwnTable<didodevo::BANKACCOUNT>()),
      grid_(grid) {
  setObjectName("BANKACCOUNTFORM");
  setWindowTitle("Bank Account Details");
  const auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    return e;
  };
  MACCNAME = edit("MACCNAME");
  MBSB = edit("MBSB");
  MACCNUMBER = edit("MACCNUMBER");
  MISDEFAULT = new peldll::PelCheckBox(this, "Default Account :");
  MISDEFAULT->setObjectName("MISDEFAULT");
  auto* save = new peldll::ButtonSaveExit(this, "Save");
  save->setObjectName("SAVEBUTTON");
  save->setDefault(true);
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  auto* layout = new QGridLayout(this);
  layout->addWidget(new peldll::PelFixedText(this, "Account Name :"), 0, 0);
  layout->addWidget(MACCNAME, 0, 1);
  layout->addWidget(new peldll::PelFixedText(this, "BSB :"), 1, 0);
  layout->addWidget(MBSB, 1, 1);
  layout->addWidget(new peldll::PelFixedText(this, "Account Number :"), 2, 0);
  layout->addWidget(MACCNUMBER, 2, 1);
  layout->addWidget(MISDEFAULT, 3, 1);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(save);
  row->addWidget(cancel);
  layout->addLayout(row, 4, 0, 1, 2);
  connect(save, &QPushButton::clicked, this, &BANKACCOUNTFORM::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &BANKACCOUNTFORM::CANCELBUTTON);
  Bind(MACCNAME, "ACCNAME");
  Bind(MBSB, "BSB");
  Bind(MACCNUMBER, "ACCNUMBER");
  Bind(MISDEFAULT, "ISDEFAULT");
  PostInit({save});
  MACCNAME->setFocus();
}

bool BANKACCOUNTFORM::WriteRecord(xbase::DataServer& s) {
  // Only a new account needs a number, so a change to an existing one is left to the base class.
  if (!lAction || accounts_ == nullptr) return PelDataWindow::WriteRecord(s);
  didodevo::GCP settings;
  // With no settings record there is no counter to draw from, so the save stops before anything is
  // locked or appended.
  if (settings.eof() && !settings.goTop()) {
    pel2dll::WarningMessage("Unable to Open GCP - Nothing Saved");
    return false;
  }
  pel2dll::ScopedChange change;
  // The counter's record is locked before the account is appended, and it stays part of the change
  // while the number is drawn. The ranks follow the same order, header before detail.
  change.lock(settings, pel3dll::Rank::kHeader);
  if (!change) return false;
  const uint32_t rec = change.append(*accounts_, pel3dll::Rank::kDetail);
  if (!change) return false;
  std::string refusal;
  const auto number = static_cast<double>(pel3dll::GetNextReference(settings, "ACCREF", &refusal));
  // Zero or less means that no number was drawn. The change is marked as failed before it is
  // closed, so the record just appended is not kept without a reference. The counter's own reason
  // is shown if it gave one.
  if (number <= 0) {
    change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter ACCREF" : refusal));
    (void)change.commit();
    return false;
  }
  if (!change.wrote(true, settings)) return false;
  // ACCREF has no control bound to it on the form, so it is written here by record number. The
  // table is then placed on that record before SaveData writes the form's fields.
  change.put(*accounts_, rec, "ACCREF", runtime::Value(number));
  (void)accounts_->goTo(rec);
  // The commit is tried only when the fields were written, and SavedAs runs only after it
  // succeeds, so the form never takes a failed record for a saved one.
  if (!change.wrote(SaveData(s), *accounts_) || !change.commit()) return false;
  SavedAs(rec, s);
  return true;
}

void BANKACCOUNTFORM::Saved() {
  // The next document, here and on every workstation, carries the account as saved.
  peldll::SettingsSaved();
  // grid_ is a QPointer and turns null if the list is closed while the form is open; it is also
  // null when no grid was passed.
  if (grid_) grid_->refresh();
}

BANKACCOUNTLIST::BANKACCOUNTLIST(QObject* owner)
    : BrowseData(owner, nullptr, {}), accounts_(std::make_unique<didodevo::BANKACCOUNT>()) {
  setObjectName("BANKACCOUNTLIST");
  setWindowTitle("List of Bank Accounts");
  (void)accounts_->setOrder("accname");
  accounts_->goTop();
  BANKACCOUNTBROWSER(*oGrid, *accounts_);
  setAMenu({2, 1, 4});
}

// accounts_ is destroyed before the base class is, so the grid is detached first; otherwise it
// would still point at a table that is gone.
BANKACCOUNTLIST::~BANKACCOUNTLIST() { oGrid->use(nullptr); }

BANKACCOUNTFORM* BANKACCOUNTLIST::Open(bool newAccount) {
  // With no current account, as in an empty list, there are no details to show. Adding does not
  // depend on the list's position and goes ahead.
  if (!newAccount && accounts_->eof()) return nullptr;
  auto* w =
      new BANKACCOUNTFORM(peldll::WindowOwner(owner()), peldll::OwnRecordTable(accounts_.get()), newAccount, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  // last_ is a QPointer, so it turns null by itself when the form is deleted on closing.
  last_ = w;
  return w;
}

}  // namespace didodevo::accounts
