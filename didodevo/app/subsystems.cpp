#include "didodevo/app/subsystems.h"

#include <string>

#include "didodevo/accounts/add_commands.h"
#include "didodevo/app/add_commands.h"
#include "didodevo/business/check_security.h"
#include "didodevo/app/module_menus.h"
#include "didodevo/app/settings/add_commands.h"
#include "didodevo/commands/add_commands.h"
#include "didodevo/delivery/add_commands.h"
#include "didodevo/app/settings/current_user.h"
#include "didodevo/clients/add_commands.h"
#include "didodevo/glassselection/add_commands.h"
#include "didodevo/orders/add_commands.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/pricing/add_commands.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/start_up.h"
#include "didodevo/stock/add_commands.h"
#include "didodevo/production/add_commands.h"
#include "peldll/codetables/add_commands.h"
#include "peldll/reports/add_commands.h"

namespace didodevo {

namespace {

// A module not held is told by its name, as the Stock windows tell it; a
// right not held by CHECKSECURITY's "Access Denied".
bool HoldsWhatItNeeds(const gui::Needs& needs, const QString&) {
  if (needs.module != 0 && (peldll::SetSecurity() & needs.module) == 0) {
    std::string name;
    for (const Module& m : Modules()) {
      if ((m.rightsBit & needs.module) != 0) {
        name = m.name;
        break;
      }
    }
    pel2dll::WarningMessage(name.empty() ? std::string("Access Denied")
                                         : "You Do Not Have Access To The " + name + " Module");
    return false;
  }
  return needs.right == 0 || CHECKSECURITY(needs.right, true);
}

}  // namespace

void AddSubsystemCommands(gui::Commands& commands) {
  commands.setRightsCheck(HoldsWhatItNeeds);
  peldll::codetables::AddCommands(commands);
  peldll::reports::AddCommands(commands);
  didodevo::app::AddCommands(commands);
  didodevo::settings::AddCommands(commands);
  glassselection::AddCommands(commands);
  pricing::AddCommands(commands);
  commands::AddCommands(commands);
  accounts::AddCommands(commands);
  // Orders are stamped with the logged-on user, which the program top keeps.
  ::orders::SetUserIdSource([] { return didodevo::settings::SETUSERID(); });
  ::orders::AddCommands(commands);
  stock::AddCommands(commands);
  ::clients::AddCommands(commands);
  production::AddCommands(commands);
  ::delivery::AddCommands(commands);
}

}  // namespace didodevo
