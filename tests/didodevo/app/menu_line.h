#pragma once
// A line of the installed bar chosen as a user chooses it: found by its
// symbol, enabled once the shell is active, and triggered.
#include <QApplication>
#include <QTest>

#include "peldll/app/corvan_menu.h"
#include "peldll/windows/window_services.h"

namespace shelltest {

// The shell made active as a window manager would make it.
inline void Activate(QWidget& shell) {
  shell.activateWindow();
  QApplication::setActiveWindow(&shell);
  QApplication::processEvents();
}

// Whether the installed bar carries the symbol's line and it is enabled
// (waited for a moment, as activation settles).
inline bool LineEnabled(const char* symbol) {
  for (int i = 0; i < 40; ++i) {
    peldll::CorvanMenu* menu = peldll::ShellMenu();
    const int id = menu ? menu->GetIDByMethod(symbol) : 0;
    if (id > 0 && menu->IsItemEnabled(id)) return true;
    QTest::qWait(25);
  }
  return false;
}

// Chooses the symbol's line; false when the bar has no enabled line for it.
inline bool ChooseLine(const char* symbol) {
  if (!LineEnabled(symbol)) return false;
  peldll::CorvanMenu* menu = peldll::ShellMenu();
  QAction* action = menu->actionOf(menu->GetIDByMethod(symbol));
  if (action == nullptr || !action->isEnabled()) return false;
  action->trigger();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  return true;
}

}  // namespace shelltest
