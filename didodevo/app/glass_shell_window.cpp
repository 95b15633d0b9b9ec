#include "didodevo/app/glass_shell_window.h"

#include "didodevo/data/settings/gcp.h"
#include "peldll/app/help.h"
#include "peldll/app/start_up.h"

namespace didodevo {

GLASSSHELLWINDOW::GLASSSHELLWINDOW(QWidget* owner) : PelShellWindow(owner) { setObjectName("GLASSSHELLWINDOW"); }

void GLASSSHELLWINDOW::HelpIndex() {
  SetHelpDisplay(std::make_unique<peldll::PelHelp>("glass.chm"));
  HelpDisplay()->Show("HelpIndex");
}

void GLASSSHELLWINDOW::SetDPDF() { peldll::Setdpath(true, "glass.ini"); }

}  // namespace didodevo
