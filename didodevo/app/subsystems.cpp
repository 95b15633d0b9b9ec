/*
 * Fills one command table with the windows and commands of the library and of the program, and
 * puts a single rights check in front of them. AddSubsystemCommands installs HoldsWhatItNeeds
 * first, then hands the same table to each subsystem in turn. The check compares a command's needs
 * with the rights word from SetSecurity and with CHECKSECURITY, and tells the user why when it
 * answers false.
 */
#include "didodevo/app/subsystems.h"

#include <string>

#include "didodevo/accounts/windows/add_commands.h"
#include "didodevo/app/add_commands.h"
#include "didodevo/app/module_menus.h"
#include "didodevo/app/settings/add_commands.h"
#include "didodevo/business/check_security.h"
#include "didodevo/business/windows/add_commands.h"
#include "didodevo/clients/windows/add_commands.h"
#include "didodevo/commands/windows/add_commands.h"
#include "didodevo/delivery/windows/add_commands.h"
#include "didodevo/documents/windows/add_commands.h"
#include "didodevo/glassselection/windows/add_commands.h"
#include "didodevo/orders/windows/add_commands.h"
#include "didodevo/pricing/windows/add_commands.h"
#include "didodevo/production/windows/add_commands.h"
#include "didodevo/purchasing/windows/add_commands.h"
#include "didodevo/reports/windows/add_commands.h"
#include "didodevo/reports/windows/client_report_commands.h"
#include "didodevo/reports/windows/client_sales_commands.h"
#include "didodevo/reports/windows/production_report_commands.h"
#include "didodevo/reports/windows/sales_report_commands.h"
#include "didodevo/reports/windows/stock_report_commands.h"
#include "didodevo/stock/windows/add_commands.h"
#include "didodevo/web/windows/add_commands.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/start_up.h"
#include "peldll/codetables/add_commands.h"
#include "peldll/datatools/add_commands.h"
#include "peldll/game/add_commands.h"
#include "peldll/reports/add_commands.h"

namespace didodevo {

namespace {

// A module not held is told by its name, as the Stock windows tell it; a
// right not held by CHECKSECURITY's "Access Denied".
bool HoldsWhatItNeeds(const gui::Needs& needs, const QString&) {
  // A module need of 0 asks for nothing. One shared bit is enough: a need of 6 is met by a rights
  // word holding only 2.
  if (needs.module != 0 && (peldll::SetSecurity() & needs.module) == 0) {
    std::string name;
    // The first module in list order that shares a bit with the need gives its name to the
    // message.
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
  // The right is tested only once the module test has passed, so a refused user sees one message,
  // not two.
  return needs.right == 0 || CHECKSECURITY(needs.right, true);
}

}  // namespace

// The list of subsystems: each registers its windows and commands, and
// offers by name what the others ask of it (gui::Services), so nothing is
// wired here.
void AddSubsystemCommands(gui::Commands& commands) {
  // The order of the calls below decides who keeps a symbol registered twice: the earlier
  // subsystem does, so moving a line can change which window a command opens.
  commands.setRightsCheck(HoldsWhatItNeeds);
  peldll::codetables::AddCommands(commands);
  peldll::reports::AddCommands(commands);
  peldll::game::AddCommands(commands);
  peldll::datatools::AddCommands(commands);
  app::AddCommands(commands);
  // Unqualified, this is the didodevo namespace's own AddCommands, a different function from
  // app::AddCommands above.
  AddCommands(commands);
  business::AddCommands(commands);
  glassselection::AddCommands(commands);
  pricing::AddCommands(commands);
  // Written out in full to tell the namespace from the parameter, which is also called commands.
  didodevo::commands::AddCommands(commands);
  accounts::AddCommands(commands);
  orders::AddCommands(commands);
  web::AddCommands(commands);
  stock::AddCommands(commands);
  reports::AddStockReportCommands(commands);
  documents::AddCommands(commands);
  reports::AddCommands(commands);
  reports::AddClientReportCommands(commands);
  reports::AddProductionReportCommands(commands);
  clients::AddCommands(commands);
  reports::AddClientSalesCommands(commands);
  reports::AddSalesReportCommands(commands);
  production::AddCommands(commands);
  purchasing::AddCommands(commands);
  delivery::AddCommands(commands);
}

}  // namespace didodevo
