#include "didodevo/app/settings/user_running_sheets.h"

#include "didodevo/delivery/windows/running_sheet_details.h"
#include "didodevo/delivery/windows/running_sheet_list.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

USERRUNNINGSHEET::USERRUNNINGSHEET(QObject* owner, USERS& users)
    : BrowseData(owner, nullptr, {}), sheets_(std::make_shared<RUNNINGSHEET>()) {
  setObjectName("USERRUNNINGSHEET");
  setWindowTitle("Running Sheets");
  if (users.isOpen() && !users.eof()) payNo_ = users.fieldGet("PAY_NO").number();
  // The driver's sheets only, by the order's leading pay number; with no
  // user the scope names a pay number nobody has, so nothing shows.
  if (sheets_->isOpen() && sheets_->setOrder("driver")) {
    const runtime::Value key(runtime::Str(payNo_ > 0 ? payNo_ : -1, 6));
    (void)sheets_->table().setScope(xbase::ScopeEnd::kTop, key);
    (void)sheets_->table().setScope(xbase::ScopeEnd::kBottom, key);
  }
  (void)sheets_->goTop();
  delivery::RUNSHEETBROWSER(*oGrid, *sheets_, true, false);
  oGrid->refresh();
  setAMenu({4, 1});
}

USERRUNNINGSHEET::~USERRUNNINGSHEET() { oGrid->use(nullptr); }

delivery::RUNSHTDETAILS* USERRUNNINGSHEET::lastDetails() const { return last_.data(); }

void USERRUNNINGSHEET::ViewForm() {
  if (!sheets_->isOpen() || sheets_->eof()) return;
  QObject* owner = peldll::WindowOwner(this);
  auto* w = new delivery::RUNSHTDETAILS(owner, sheets_, {runtime::Value(false), runtime::Value(2.0)}, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
}

void USERRUNNINGSHEET::ADDRECORD() {
  if (!sheets_->isOpen() || payNo_ <= 0) return;
  QObject* owner = peldll::WindowOwner(this);
  auto* w = new delivery::RUNSHTDETAILS(owner, sheets_, {runtime::Value(true), runtime::Value(1.0)}, oGrid, payNo_);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
}

void USERRUNNINGSHEET::DeleteRecord() {
  // As the list of running sheets: no order or item is left naming a sheet that is gone.
  if (delivery::SheetsHeld(*oGrid, *sheets_)) return;
  BrowseData::DeleteRecord();
}

}  // namespace didodevo
