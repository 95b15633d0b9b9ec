/*
 * Gives an export window its starting state; the day in the file name is read once, here, and not
 * again at export.
 */
#include "didodevo/reports/windows/export_file.h"

namespace didodevo::reports {

void SetUpExport(peldll::ReportCentre& w, const std::string& base) {
  w.lExportHeading = true;
  w.oPreviewButton->hide();
  w.oPrintButton->hide();
  w.oExportButton->hide();
  w.cExportName = base + DATEYMD(runtime::Date::Today()) + ".txt";
}

}  // namespace didodevo::reports
