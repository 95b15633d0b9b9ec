#include "didodevo/app/add_commands.h"

#include "didodevo/app/data_file_catalogue.h"
#include "didodevo/app/report_layouts.h"
#include "didodevo/app/shell_commands.h"
#include "didodevo/data/settings/security_word.h"
#include "peldll/reports/add_commands.h"
#include "peldll/windows/reindex_window.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::app {

void AddCommands(gui::Commands& commands) {
  commands.addCommand("HELPINDEX", HelpIndex);
  // The Utilities bar and the selection edition's bar carry the data paths.
  commands.addCommand("SETDPDF", SetDataPaths, {didodevo::rights::kUtilities | didodevo::rights::kSelectionEdition});
  commands.addCommand("ADJUSTMEMORY", AdjustMemory, {didodevo::rights::kUtilities});
  // "Re Index Files" of the Utilities bar: the re-index facility on the
  // running edition's data file catalogue.
  commands.addWindow("FILEREINDEX",
                     [](gui::ShellFrame& shell) -> QWidget* {
                       auto* w = new peldll::ReIndexWindow(&shell, ReIndexCatalogue(FILESARRAY()));
                       w->setAttribute(Qt::WA_DeleteOnClose);
                       return w;
                     },
                     {didodevo::rights::kUtilities});
  peldll::reports::SetReportTitles(StandardReportLayouts());
}

}  // namespace didodevo::app
