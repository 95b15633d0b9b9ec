#include "didodevo/app/subsystems.h"

#include "didodevo/app/add_commands.h"
#include "didodevo/app/settings/add_commands.h"
#include "didodevo/glassselection/add_commands.h"
#include "didodevo/pricing/add_commands.h"
#include "didodevo/production/add_commands.h"
#include "peldll/codetables/add_commands.h"
#include "peldll/reports/add_commands.h"

namespace didodevo {

void AddSubsystemCommands(gui::Commands& commands) {
  peldll::codetables::AddCommands(commands);
  peldll::reports::AddCommands(commands);
  didodevo::app::AddCommands(commands);
  didodevo::settings::AddCommands(commands);
  glassselection::AddCommands(commands);
  pricing::AddCommands(commands);
  production::AddCommands(commands);
}

}  // namespace didodevo
