#include "didodevo/production/add_commands.h"

#include <QMdiArea>

#include "didodevo/data/settings/security_word.h"
#include "didodevo/production/batch_window.h"
#include "didodevo/production/purge_dialog.h"
#include "didodevo/production/station_forms.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::production {

void AddCommands(gui::Commands& commands) {
  // "Production Items Monitor": every window closes, then the user's
  // stations open again on their "Total Pending" page.
  commands.addCommand("PRODITEMLISTMONITOR",
                      [](gui::ShellFrame& shell) {
                        shell.mdiArea()->closeAllSubWindows();
                        PRODUCTIONSTATIONFORM(UserStationsNow(), shell, 4);
                      },
                      {rights::kProduction});
  // Production Batches > List, on the Production and Optimising bars.
  commands.addWindow<PRODBATLIST>("PRODBATLIST", {rights::kProduction | rights::kOptimisingAssistant});
  // Utilities > Data Maintenance: it deletes on every workstation's tables,
  // so the user-administration right besides the module's.
  commands.addWindow<PURGE>("PURGE", {rights::kUtilities, rights::kUpdateEmployeeDetails});
}

}  // namespace didodevo::production
