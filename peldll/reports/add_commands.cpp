#include "peldll/reports/add_commands.h"

#include "peldll/reports/letter_list.h"
#include "platform/gui/shell_frame.h"

namespace peldll::reports {

namespace {
ReportTitles& Titles() {
  static ReportTitles titles;
  return titles;
}
}  // namespace

void SetReportTitles(ReportTitles titles) { Titles() = std::move(titles); }

void AddCommands(gui::Commands& commands) {
  commands.addWindow("REPORTLAYOUT",
                     [](gui::ShellFrame& shell) -> QWidget* { return new ReportFileList(&shell, Titles()); });
  commands.addWindow("LetterList", [](gui::ShellFrame& shell) -> QWidget* { return new LetterList(&shell); });
}

}  // namespace peldll::reports
