#include "didodevo/app/add_commands.h"

#include "didodevo/app/report_layouts.h"
#include "didodevo/app/shell_commands.h"
#include "didodevo/data/settings/security_word.h"
#include "peldll/reports/add_commands.h"

namespace didodevo::app {

void AddCommands(gui::Commands& commands) {
  commands.addCommand("HELPINDEX", HelpIndex);
  // The Utilities bar and the selection edition's bar carry the data paths.
  commands.addCommand("SETDPDF", SetDataPaths, {rights::kUtilities | rights::kSelectionEdition});
  commands.addCommand("ADJUSTMEMORY", AdjustMemory, {rights::kUtilities});
  peldll::reports::SetReportTitles(StandardReportLayouts());
}

}  // namespace didodevo::app
