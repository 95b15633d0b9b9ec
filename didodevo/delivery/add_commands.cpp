/*
 * Registers the RUNNINGSHEETAUTO window with the command table it is handed, naming the production
 * right as what the window needs.
 */
#include "didodevo/delivery/add_commands.h"

#include "didodevo/data/settings/security_word.h"
#include "didodevo/delivery/running_sheet_auto.h"

namespace delivery {

void AddCommands(gui::Commands& commands) {
  namespace rights = didodevo::rights;
  // Production > Running Sheets.
  commands.addWindow<RUNNINGSHEETAUTO>("RUNNINGSHEETAUTO", gui::Needs{rights::kProduction}, false);
}

}  // namespace delivery
