#pragma once
// What the report centre brings to the shell: the Report Editor's "List"
// (REPORTLAYOUT) opens the layout registry list, LETTERLIST the letter
// templates. The Report Editor's other items are the list's own commands,
// so they need no entry of their own.
#include "peldll/reports/report_layout_list.h"
#include "platform/gui/commands.h"

namespace peldll::reports {

void AddCommands(gui::Commands& commands);

// The program's report titles, registered by the layout list each time it
// opens; setting them again replaces them.
void SetReportTitles(ReportTitles titles);

}  // namespace peldll::reports
