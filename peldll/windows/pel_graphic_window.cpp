#include "peldll/windows/pel_graphic_window.h"

#include <QCloseEvent>

#include "peldll/app/corvan_menu.h"
#include "peldll/windows/window_services.h"

namespace peldll {

PelGraphicWindow::PelGraphicWindow(QObject* owner, WindowRecord record, const runtime::Array& extra)
    : PelDataWindow(owner, std::move(record), extra) {
  nBackColour = SysModuleColour().window;
  if (nBackColour != 0) SetBackground(WindowBackground(nBackColour));
}

void PelGraphicWindow::ListBoxSelect(QWidget*) {
  auto* o = OwnerAs<ButtonEnabler>(owner());
  if (!o) return;
  o->ButtonEnable();
  ButtonEnable();
}

void PelGraphicWindow::Notify(int code) {
  if (code < xbase::kNotifyFieldChange || lSuspend) return;
  lSuspend = true;
  GetData();
  lSuspend = false;
}

void PelGraphicWindow::FocusGained() {
  if (!aMenu().empty()) SetMenu({});
}

void PelGraphicWindow::closeEvent(QCloseEvent* event) {
  lSuspend = true;
  if (CorvanMenu* menu = ShellMenu()) menu->SetMenuKill();
  QWidget::closeEvent(event);
}

}  // namespace peldll
