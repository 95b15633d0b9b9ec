#include "didodevo/app/settings/add_commands.h"

#include "didodevo/app/menu_builders.h"
#include "didodevo/business/check_security.h"
#include "didodevo/app/settings/company_details.h"
#include "didodevo/app/settings/hash_codes.h"
#include "didodevo/app/settings/order_entry_defaults.h"
#include "didodevo/app/settings/storage_settings.h"
#include "didodevo/app/settings/system_counters.h"
#include "didodevo/app/settings/system_defaults.h"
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
  commands.addWindow("SYSTEMSETUP", AdminWindow<SYSTEMSETUP>("SYSTEMSETUP"));
  // The selection edition's name for the same window: it shows and stores the
  // mail account, so it needs the right as well.
  commands.addWindow("COMPANYDETAILS", [](gui::ShellFrame& shell) -> QWidget* {
    if (!CHECKSECURITY(rights::kUpdateEmployeeDetails, true)) return nullptr;
    return new COMPANYDETAILS(&shell);
  });
  commands.addWindow("SYSTEMDEFAULTS", [](gui::ShellFrame& shell) -> QWidget* { return new SYSTEMDEFAULTS(&shell); });
  commands.addWindow("CUTTINGDOCKETS", [](gui::ShellFrame& shell) -> QWidget* { return new CUTTINGDOCKETS(&shell); });
  commands.addWindow("DOCUMENTSTORAGE", [](gui::ShellFrame& shell) -> QWidget* { return new DOCUMENTSTORAGE(&shell); });
  commands.addWindow("STOCKLEADTIME", [](gui::ShellFrame& shell) -> QWidget* { return new STOCKLEADTIME(&shell); });
  commands.addWindow("HASHCODELIST", [](gui::ShellFrame& shell) -> QWidget* { return new HASHCODELIST(&shell); });
  commands.addWindow("USERLIST", [](gui::ShellFrame& shell) -> QWidget* { return new USERLIST(&shell); });
}

}  // namespace didodevo::settings
