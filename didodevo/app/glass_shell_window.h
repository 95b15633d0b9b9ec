#pragma once
// GLASSSHELLWINDOW: the program's main window, for now with only the shell
// commands the framework's menus name that need nothing of the program's
// own windows (help, data path). The program's other shell commands are
// functions registered by symbol (add_commands.h), found after these.
#include "peldll/app/shell_window.h"

namespace didodevo {

class GLASSSHELLWINDOW : public peldll::PelShellWindow {
  Q_OBJECT

 public:
  explicit GLASSSHELLWINDOW(QWidget* owner = nullptr);

  // HELPINDEX: the help display on "glass.chm", topic "HelpIndex".
  Q_INVOKABLE void HelpIndex();
  // SETDPDF: the data-path dialog on "glass.ini".
  Q_INVOKABLE void SetDPDF();
};

}  // namespace didodevo
