/*
 * Hooks the data file tools into the shell as one menu command and two callbacks, whose signatures
 * name neither DataList nor SearchEngine.
 */
#include "peldll/datatools/add_commands.h"

#include "peldll/datatools/data_list.h"
#include "peldll/datatools/remove_files.h"
#include "peldll/datatools/search_engine.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/shell_frame.h"
#include "peldll/windows/reindex_window.h"

namespace peldll::datatools {

void AddCommands(gui::Commands& commands) {
  // "Remove Temporary Files" of the data-maintenance menu.
  commands.addCommand("TEMPFILEREMOVAL",
                      [](gui::ShellFrame& shell) {
                        RemoveFiles dialog(&shell);
                        dialog.exec();
                      },
                      {kUtilitiesModuleRight});
  // The table moves into the browser, which closes it when it is destroyed; the caller gets a
  // plain QWidget and no longer owns the table.
  SetDataFileOpener([](QObject* owner, std::unique_ptr<xbase::Table> table, const ReIndexTable& row) -> QWidget* {
    return new DataList(owner, std::move(table), row.title, row.desc);
  });
  // Advanced Search and Filter Set of every list window.
  SetSearchDialogRunner([](const SearchRequest& request) {
    SearchEngine engine(gui::ShellFrame::current(), request);
    engine.exec();
  });
}

}  // namespace peldll::datatools
