#include "didodevo/app/settings/add_commands.h"

#include "didodevo/app/menu_builders.h"
#include "didodevo/app/settings/system_counters.h"
#include "didodevo/app/settings/system_security.h"
#include "didodevo/app/settings/user_details.h"
#include "peldll/app/start_up.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::settings {

namespace {

// The administration windows open only for a user with the right to update
// employee details, whichever menu or command reaches them.
template <class Window>
gui::WindowFactory AdminWindow(const char* symbol) {
  return [symbol](gui::ShellFrame& shell) -> QWidget* {
    if (!MayOpenSystemWindow(symbol, peldll::SetSecurity(), true)) return nullptr;
    return new Window(&shell);
  };
}

}  // namespace

void AddCommands(gui::Commands& commands) {
  commands.addWindow("SYSTEMCOUNTERS", AdminWindow<SYSTEMCOUNTERS>("SYSTEMCOUNTERS"));
  commands.addWindow("SYSTEMSECURITY", AdminWindow<SYSTEMSECURITY>("SYSTEMSECURITY"));
  commands.addWindow("USERLIST", [](gui::ShellFrame& shell) -> QWidget* { return new USERLIST(&shell); });
}

}  // namespace didodevo::settings
