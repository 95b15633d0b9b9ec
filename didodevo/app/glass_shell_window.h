#pragma once
// GLASSSHELLWINDOW: the program's main window and the module switching of
// the full edition. The program's shell commands are functions registered
// by symbol (add_commands.h), found after the window's own methods.
#include <string_view>

#include "didodevo/app/module_menus.h"
#include "peldll/app/shell_window.h"

namespace didodevo {

class GLASSSHELLWINDOW : public peldll::PelShellWindow {
  Q_OBJECT

 public:
  explicit GLASSSHELLWINDOW(QWidget* owner = nullptr);

  // What the menus built on this shell read (edition, settings); set by
  // the application object before it builds the first menu.
  MenuContext menuContext;

  // The module selections: the module's bar with toolbar and Modules
  // sub-menu, then MODULESET with its identifier, event and row.
  Q_INVOKABLE void MODULEAR();
  Q_INVOKABLE void MODULEOE();
  Q_INVOKABLE void MODULEPROD();
  Q_INVOKABLE void MODULEPO();
  Q_INVOKABLE void MODULEQ();
  Q_INVOKABLE void MODULEOA();
  Q_INVOKABLE void MODULESTOCK();
  Q_INVOKABLE void MODULEU();
  // Closes every window and returns to the Modules bar; nothing in the
  // selection edition.
  Q_INVOKABLE void MODULECLOSE();
  // Makes a module current: its line in the new bar checked and disabled,
  // the titles, ModuleID (a positive identifier), ModuleRowID (a positive
  // row; negative clears), its colours, the status bar, its windows.
  void MODULESET(int identifier, std::string_view event, int row);
  // Remembers the active window for the module left, then shows the
  // current module's windows and focuses the one remembered for it.
  void SETGLASSMODULEWINDOWFOCUS(int row);

  // Installs a bar as the main menu (lines nobody answers disabled), with
  // the line of chosen (nullptr: the current module) checked and disabled.
  void InstallMenu(MenuPtr menu, const Module* chosen = nullptr);

 private:
  void SelectModule(std::string_view event);
};

}  // namespace didodevo
