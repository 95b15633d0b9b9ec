#pragma once
// GLASSSHELLWINDOW: the program's main window. The program's shell commands
// are functions registered by symbol (add_commands.h), found after the
// window's own methods.
#include "peldll/app/shell_window.h"

namespace didodevo {

class GLASSSHELLWINDOW : public peldll::PelShellWindow {
  Q_OBJECT

 public:
  explicit GLASSSHELLWINDOW(QWidget* owner = nullptr);
};

}  // namespace didodevo
