#pragma once
// ReportSecurity: the page on which an administrator restricts reports for
// one user (by pay number). "Reports" lists every report item of a reports
// menu, "Restricted Reports" the user's stored restrictions (SecMen). The
// user's reports menu leaves out each restricted item, and a restricted
// report window refuses to open for the user (report_restrictions.h).
//
// The main program's user window shows the page through a subclass that
// builds the reports menu (as the logged-on administrator sees it) and
// defines AddButton: SaveData, then Setup again with a freshly built menu.
//
// Which stored restrictions a save keeps. The administrator's menu can lack
// items (reports it no longer has, or that the administrator is restricted
// from), so a restriction the Reports list does not offer is kept: the
// administrator could not see it, so did not decide about it. A stored
// restriction is deleted only when its caption is an entry of the Reports
// list, the administrator removed it from the Restricted Reports list since
// the last Setup, and did not select it again. Captions compare trimmed on
// RNAME's first 50 characters, as the menu compares them.
#include <QListWidget>
#include <set>
#include <string>
#include <string_view>

#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/standard_buttons.h"

namespace peldll {

class CorvanMenu;

class ReportSecurity : public PelDataWindow {
  Q_OBJECT

 public:
  // owner: the window holding the page; extra: the creation extra.
  explicit ReportSecurity(QObject* owner, const runtime::Array& extra = {});

  QListWidget* RBox = nullptr;   // 100: every report item, value the event symbol
  QListWidget* RBox1 = nullptr;  // 103: restricted reports, value RSYM
  ButtonCancel* clearButton = nullptr;
  ButtonBase* selectButton = nullptr;
  ButtonBase* removeButton = nullptr;
  ButtonBase* addButton = nullptr;

  // Shows the user: the Reports list from the menu's items ({caption,
  // symbol} of each METHODIDS row), the Restricted Reports list from the
  // user's SecMen rows (none for pay number 0). Forgets earlier removals.
  virtual void Setup(const CorvanMenu& menu, int payNo);
  // Stores the selected Reports entries not stored yet as restrictions of
  // payNo, and deletes the removed ones (see the header). A refused lock or
  // append is warned about and that row skipped. False when SecMen did not
  // open or a row was skipped.
  virtual bool SaveData(int payNo);
  // The tabbed window's save pass: the page takes no part in it (its
  // restrictions are stored by Add To List only).
  bool SaveData(xbase::DataServer& server) override;

  Q_INVOKABLE virtual void SelectButton();
  Q_INVOKABLE virtual void ClearButton();
  // Takes the selected entries off the Restricted Reports list; the next
  // save deletes those the Reports list offers.
  Q_INVOKABLE virtual void RemoveButton();
  // "Add To List": the subclass's action.
  Q_INVOKABLE virtual void AddButton() = 0;

  int payNo() const { return payNo_; }

 private:
  int payNo_ = 0;
  std::set<std::string> removed_;  // captions taken off RBox1 since Setup
};

}  // namespace peldll
