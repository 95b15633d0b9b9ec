#pragma once
// The printing path's kit over the platform's report kit (platform/report):
// layouts are its ".rpt" files, printers and bins are the system's, and
// PDF, spreadsheet and HTML exports are its own. A fault it finds (a layout
// that does not read, a missing work table or field) goes to the log with
// the kit's message, while the user sees the printing path's warning.
#include "peldll/app/report_kit.h"

namespace peldll {

class GlassReportKit : public ReportKit {
 public:
  std::unique_ptr<ReportJob> Open(QWidget* owner, const std::string& layoutFile,
                                  const std::string& reportDataFolder) override;
};

}  // namespace peldll
