#include "didodevo/app/glass_shell_window.h"

namespace didodevo {

GLASSSHELLWINDOW::GLASSSHELLWINDOW(QWidget* owner) : PelShellWindow(owner) { setObjectName("GLASSSHELLWINDOW"); }

}  // namespace didodevo
