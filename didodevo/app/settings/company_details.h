#pragma once
// COMPANYDETAILS ("Set Company Details"; SYSTEMSETUP is the same window
// under the full edition's menu symbol): the company's address, branch,
// numbers, e-mail addresses, web site, outgoing-mail account, SMS account
// and GST rate in the branch record GLASS. The company name is shown only.
//
// The mail password is never put back into its edit: the edit shows a
// placeholder while a password is stored, and a typed password replaces the
// stored one (protected with the installation key) at the save; an empty
// edit keeps it, unless "Remove The Stored Password" is ticked, which clears
// it. A password an older data folder kept in the clear is stored protected
// at the next save.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "didodevo/app/settings/setting_rows.h"

namespace didodevo {

class COMPANYDETAILS : public SettingsWindow {
  Q_OBJECT

 public:
  explicit COMPANYDETAILS(QObject* owner = nullptr);
  QLabel* MCOMPANY = nullptr;
  QLineEdit* MREMPASS = nullptr;
  QCheckBox* MREMPASSCLEAR = nullptr;  // enabled while a password is stored
  void Load() override;

 protected:
  bool SaveMore() override;
};

class SYSTEMSETUP : public COMPANYDETAILS {
  Q_OBJECT

 public:
  using COMPANYDETAILS::COMPANYDETAILS;
};

}  // namespace didodevo
