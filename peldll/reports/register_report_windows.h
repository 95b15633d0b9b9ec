#pragma once
// Opens the report centre's windows by their menu symbols: the Report
// Editor's "List" (REPORTLAYOUT) opens the layout registry list. The
// Report Editor's other items are the list's own commands, so they need no
// class of their own.
#include "peldll/reports/report_layout_list.h"

namespace peldll {

// Registers the window classes with the shell's window registry; the list
// registers `reports` (the program's report titles) each time it opens.
// Calling it again replaces the titles.
void RegisterReportWindows(ReportTitles reports = {});

}  // namespace peldll
