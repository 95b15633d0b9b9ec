#pragma once
// The company's bank accounts: BANKACCOUNTLIST ("List of Bank Accounts"),
// by name, with Add, Details and the list's Delete; BANKACCOUNTFORM ("Bank
// Account Details") adds an account numbered from the counter GCP.ACCREF
// (the counter and the new record as one change, so two workstations
// adding at once get different numbers) or changes the one the list
// stood on, held in a table of its own, writing only what the user
// changed.
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "didodevo/data/clients/bank_account.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/pel_data_window.h"

namespace didodevo::accounts {

// The grid: "Account Name", "BSB", "Account Number", "Default", "Ref.".
void BANKACCOUNTBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::BANKACCOUNT& accounts);

class BANKACCOUNTFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // accounts: the form's own table, on the account to edit (a new
  // account: on none); grid: the list, refreshed after a save.
  BANKACCOUNTFORM(QObject* owner, std::unique_ptr<didodevo::BANKACCOUNT> accounts, bool newAccount,
                  peldll::BBROWSERCOLOR* grid = nullptr);

  QLineEdit* MACCNAME = nullptr;
  QLineEdit* MBSB = nullptr;
  QLineEdit* MACCNUMBER = nullptr;
  QCheckBox* MISDEFAULT = nullptr;

  Q_INVOKABLE bool SAVEBUTTON() { return SaveAndClose(); }
  Q_INVOKABLE void CANCELBUTTON() { CancelButton(); }

 protected:
  // A new account: GCP's record locked, the account appended and numbered,
  // its fields written, all committed or none.
  bool WriteRecord(xbase::DataServer& s) override;
  void Saved() override;

 private:
  std::shared_ptr<didodevo::BANKACCOUNT> accounts_;
  QPointer<peldll::BBROWSERCOLOR> grid_;
};

class BANKACCOUNTLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit BANKACCOUNTLIST(QObject* owner);
  ~BANKACCOUNTLIST() override;

  didodevo::BANKACCOUNT& accounts() const { return *accounts_; }
  BANKACCOUNTFORM* lastForm() const { return last_; }

  Q_INVOKABLE void ADDRECORD() { (void)Open(true); }
  void ViewForm() override { (void)Open(false); }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }

 private:
  BANKACCOUNTFORM* Open(bool newAccount);
  std::unique_ptr<didodevo::BANKACCOUNT> accounts_;
  QPointer<BANKACCOUNTFORM> last_;
};

}  // namespace didodevo::accounts
