#include "didodevo/app/add_commands.h"

#include "didodevo/app/report_layouts.h"
#include "didodevo/app/shell_commands.h"
#include "peldll/reports/add_commands.h"

namespace didodevo::app {

void AddCommands(gui::Commands& commands) {
  commands.addCommand("HELPINDEX", HelpIndex);
  commands.addCommand("SETDPDF", SetDataPaths);
  commands.addCommand("ADJUSTMEMORY", AdjustMemory);
  peldll::reports::SetReportTitles(StandardReportLayouts());
}

}  // namespace didodevo::app
