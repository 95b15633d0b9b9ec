#pragma once
// The export windows' set-up; the file's pieces are in export_fields.h.
#include <string>

#include "didodevo/reports/export_fields.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

// Hides the result buttons until a run (only the file is the point until
// then) and names the file base + the day of opening + ".txt".
void SetUpExport(peldll::ReportCentre& w, const std::string& base);

}  // namespace didodevo::reports
