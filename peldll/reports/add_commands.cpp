/*
 * Registers the report centre's two windows with the shell's command list, both under the
 * utilities module right, and holds the report titles that the layout list is given.
 */
#include "peldll/reports/add_commands.h"

#include "peldll/reports/letter_list.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/shell_frame.h"

namespace peldll::reports {

namespace {
constexpr gui::Needs kUtilitiesModule{kUtilitiesModuleRight};

// A function-local static is built on first use, so titles can be set before or after AddCommands.
ReportTitles& Titles() {
  static ReportTitles titles;
  return titles;
}
}  // namespace

void SetReportTitles(ReportTitles titles) { Titles() = std::move(titles); }

void AddCommands(gui::Commands& commands) {
  // The titles as they stand when the list opens.
  commands.addWindow(
      "REPORTLAYOUT",
      [](gui::ShellFrame& shell) -> QWidget* {
        auto* w = new ReportFileList(&shell, Titles());
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
      },
      kUtilitiesModule);
  commands.addWindow<LetterList>("LetterList", kUtilitiesModule);
}

}  // namespace peldll::reports
