#pragma once
// The branches of the business: BRANCHLIST ("List of Branchs", System >
// Branchs) lists them by name; BRANCHDETAILS ("Branch Details") edits one
// on its "Details" page (BRANCHFORM) and lists its clients on its
// "Clients" page (BRANCHCLIENT). A new branch takes the next number of the
// branch counter when it is first applied, and is then edited with both
// pages. The label and cutting-ticket layouts of a branch are kept by file
// name only: they are looked up in the report layouts folder.
#include <QPointer>
#include <memory>
#include <string>

#include "didodevo/data/clients/branch.h"
#include "didodevo/data/clients/client.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/tab_data_window.h"

class QCheckBox;
class QLineEdit;

namespace peldll {
class bCEPostCode;
}
namespace quil {
class pbFileSLE;
}

namespace didodevo::clients {

class SuburbPick;

// The branch grid: "Branch", "Address" (the address on one line),
// "Telephone", "Email"; the name the one sort column.
void BRANCHBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::BRANCH& branches);
// A layout file as a branch keeps it: its file name without any folder.
std::string LayoutFileName(const std::string& chosen);

class BRANCHDETAILS;

class BRANCHLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit BRANCHLIST(QObject* owner);
  ~BRANCHLIST() override;
  didodevo::BRANCH& branches() const { return *branches_; }
  BRANCHDETAILS* lastDetails() const { return last_; }

  BRANCHDETAILS* DISPLAYTABS(bool adding, int tab);
  Q_INVOKABLE void ADDRECORD() { DISPLAYTABS(true, 1); }
  void ViewForm() override { DISPLAYTABS(false, 1); }
  // "Details": the record's window, as a double click opens it.
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }

 private:
  std::shared_ptr<didodevo::BRANCH> branches_;
  QPointer<BRANCHDETAILS> last_;
};

class BRANCHDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  BRANCHDETAILS(QObject* owner, std::shared_ptr<didodevo::BRANCH> branches, bool adding, int tab,
                peldll::BBROWSERCOLORBASE* callerBrowser = nullptr);
  ~BRANCHDETAILS() override;
  void ShowPage(int tab);
  bool ApplyButton() override;

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;

 private:
  std::shared_ptr<didodevo::BRANCH> branches_;
  std::shared_ptr<didodevo::CLIENTPARENT> clients_;
};

class BRANCHFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  BRANCHFORM(peldll::PageOf page, bool adding);

  QLineEdit* MBRANCHNAME = nullptr;
  QLineEdit* MAHPHONE = nullptr;
  QLineEdit* MEMAIL = nullptr;
  QLineEdit* MADDR1 = nullptr;
  QLineEdit* MADDR2 = nullptr;
  QLineEdit* MADDR3 = nullptr;
  peldll::bCEPostCode* MADDR4 = nullptr;
  QLineEdit* MADDR5 = nullptr;
  QLineEdit* MPOSTCODE = nullptr;
  QLineEdit* MSITEINST = nullptr;
  quil::pbFileSLE* MLABELFILE = nullptr;
  quil::pbFileSLE* MTICKETFILE = nullptr;
  QCheckBox* MLUSEBRANCH = nullptr;
  SuburbPick* suburbPick = nullptr;

  void GetData() override;
  // A post code of digits only (ClientFormValueProblem), else told and kept.
  bool CheckData() override;
  // A new branch: its number from the branch counter first; the layout
  // files by name only.
  bool SaveData(xbase::DataServer& server) override;

 private:
  bool adding() const;
  bool adding_ = false;
};

// The clients of one branch, by name.
class BRANCHCLIENT : public peldll::BrowseData {
  Q_OBJECT

 public:
  BRANCHCLIENT(QObject* owner, didodevo::CLIENTPARENT& clients);
  ~BRANCHCLIENT() override;
  // "Transfer Client(s)": the selected clients to another delivery area
  // (their branch stays).
  Q_INVOKABLE void CLIENTTRANSFER();

 private:
  didodevo::CLIENTPARENT& clients_;
};

}  // namespace didodevo::clients
