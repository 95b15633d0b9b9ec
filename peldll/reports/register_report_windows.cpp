/*
 * Hands the shell's window registry two factories, one per class name; the first keeps the report
 * titles and passes them to the list it builds.
 */
#include "peldll/reports/register_report_windows.h"

#include "peldll/reports/letter_list.h"
#include "platform/gui/shell_frame.h"
#include "platform/gui/window_registry.h"

namespace peldll {

void RegisterReportWindows(ReportTitles reports) {
  gui::RegisterWindowClass("REPORTLAYOUT", [reports = std::move(reports)](gui::ShellFrame& shell) -> QWidget* {
    return new ReportFileList(&shell, reports);
  });
  gui::RegisterWindowClass("LetterList", [](gui::ShellFrame& shell) -> QWidget* { return new LetterList(&shell); });
}

}  // namespace peldll
