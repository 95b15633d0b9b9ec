#pragma once
// The standard report layouts: every title the system prints with the
// layout file that draws it. The Report Editor's list registers each title
// its register lacks when it opens, so a layout can be customised or given
// a printer before it is first printed.
#include "peldll/reports/report_layout_list.h"

namespace didodevo {

// The 82 pairs {title, layout file base name}, in register order. Two
// pairs of titles share a layout ("repcspsl", "reptop50").
const peldll::ReportTitles& StandardReportLayouts();

}  // namespace didodevo
