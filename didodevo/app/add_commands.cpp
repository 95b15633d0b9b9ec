#include "didodevo/app/add_commands.h"

#include "didodevo/app/data_file_catalogue.h"
#include "didodevo/app/report_layouts.h"
#include "didodevo/app/shell_commands.h"
#include "peldll/reports/add_commands.h"
#include "peldll/windows/reindex_window.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::app {

void AddCommands(gui::Commands& commands) {
  commands.addCommand("HELPINDEX", HelpIndex);
  commands.addCommand("SETDPDF", SetDataPaths);
  commands.addCommand("ADJUSTMEMORY", AdjustMemory);
  // "Re Index Files" of the Utilities bar: the re-index facility on the
  // running edition's data file catalogue.
  commands.addWindow("FILEREINDEX", [](gui::ShellFrame& shell) -> QWidget* {
    auto* w = new peldll::ReIndexWindow(&shell, ReIndexCatalogue(FILESARRAY()));
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  peldll::reports::SetReportTitles(StandardReportLayouts());
}

}  // namespace didodevo::app
