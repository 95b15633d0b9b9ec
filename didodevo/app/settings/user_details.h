#pragma once
// USERDETAILS ("Team Member Details"): one user on tabbed pages, opened from
// the users list. The window works on a users table object of its own,
// standing on its user, so whatever the list does, every page writes to the
// window's own user. Apply saves every created page into the user's record
// under one record lock; a new user is appended with the next pay number
// (drawn under the GCP lock, past every number in use, and committed before
// the user) and shows the other pages after its first save. The report
// restrictions are stored for the user's pay number after each successful
// Apply.
//
// USERLIST: the users ("List of Team Members"; in the Production module the
// drivers, "List of Drivers"), its commands behind the right to update
// employee details.
#include <QLabel>
#include <QPointer>
#include <memory>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/tab_data_window.h"

namespace didodevo {

class USERDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  // extra: {new-user flag, page number}; list: the list's table object,
  // standing on the user to show (not used for a new user).
  USERDETAILS(QObject* owner, const std::shared_ptr<USERS>& list, const runtime::Array& extra,
              peldll::BBROWSERCOLORBASE* grid = nullptr);
  QLabel* MUSERNAME = nullptr;
  void GetData() override;
  bool ApplyButton() override;
  // While a new user is appended: whether a pay number can be drawn.
  bool drawingPayNo() const { return counter_ != nullptr; }
  // Draws the new user's pay number and commits the counter at once, so a
  // number is never given twice, even when the user's own record then
  // fails. 0 when refused (told).
  int64_t DrawPayNo();
  // The window's own users table, on its user.
  USERS& users() const { return *users_; }
  // The user's pay number; 0 until a new user is saved.
  int payNo() const;

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;

 private:
  std::vector<peldll::TabEntry> Tabs(bool all) const;
  // The report restrictions for the user's pay number; false when not all were stored (told).
  bool SaveRestrictions();
  std::shared_ptr<USERS> users_;
  GCP* gcp_ = nullptr;
  pel2dll::RecordEdit* counter_ = nullptr;
  int firstPage_ = 1;
};

class USERLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit USERLIST(QObject* owner, const runtime::Array& extra = {});
  ~USERLIST() override;

  USERS& users() const { return *users_; }
  USERDETAILS* lastDetails() const { return last_; }

  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void SHOWUSERLOGON() { Show(3); }
  Q_INVOKABLE void SHOWUSERMODULE() { Show(2); }
  Q_INVOKABLE void SHOWUSERNOTES() { Show(4); }
  Q_INVOKABLE void SHOWUSERREPORT() { Show(7); }
  // The driver's running sheets (Production).
  Q_INVOKABLE void SHOWUSERRUN() { Show(6); }
  Q_INVOKABLE void USERDRIVER() { USERFLAGS("ISDRIVER"); }
  Q_INVOKABLE void USERINACTIVE() { USERFLAGS("INACTIVE"); }
  Q_INVOKABLE void USERSALES() { USERFLAGS("INSALES"); }
  Q_INVOKABLE void USEROE() { USERFLAGS("INORDERS"); }
  Q_INVOKABLE void DeleteRecord() override;
  // Deleting a user shuts them out: not one holding more than the session's user.
  bool DeleteHeldOK(xbase::DataServer& held) override;
  // Opens the details window on a page; null without the right.
  USERDETAILS* SHOWDETAILS(int page, bool newUser);
  // Switches a flag of the current user under its record lock.
  bool USERFLAGS(const char* field);

 private:
  void Show(int page);
  std::shared_ptr<USERS> users_;
  QPointer<USERDETAILS> last_;
};

}  // namespace didodevo
