/*
 * Runs and prints the list of service lines chosen in its criteria window. The constructor fills
 * the shared choices, ProcessButton streams the rows of RunServiceItems into the window, and
 * PrintReport sends them to the printed layout. The window title carries state between the two:
 * ProcessButton writes the date basis into it and PrintReport reuses it as the caption.
 */
#include "didodevo/reports/windows/service_reports.h"

#include <utility>

#include "didodevo/data/reports/repprsch.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

using runtime::Value;

REPSERVICEITEM::REPSERVICEITEM(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPSERVICEITEM");
  setWindowTitle("Service Items");
  cExportName = "Service Items";
  cReportName = kServiceItemsLayout;
  lNoGraph = true;
  SetServiceLineChoices(*this);
}

ServiceItemsCriteria REPSERVICEITEM::Criteria() { return ServiceLineCriteriaOf(*this); }

void REPSERVICEITEM::ProcessButton() {
  cReportName = kServiceItemsLayout;
  const ServiceItemsCriteria c = Criteria();
  QString caption = QStringLiteral("Service Items ");
  caption += c.dateBasis == 1 ? QStringLiteral("Into Production Date") : QStringLiteral("Invoice Printed Date");
  setWindowTitle(caption);
  (void)RunStreamed(ServiceItemsShape(), [&](const peldll::RunProgress& progress, const peldll::RowSink& sink) {
    return RunServiceItems(c, progress, sink);
  });
}

bool REPSERVICEITEM::PrintReport(int mode) {
  // The report table is set before the base PrintReport runs and is released only after the print
  // call has returned.
  oReportServer = std::make_unique<REPPRSCH>();
  if (ReportCentre::PrintReport(mode)) {
    const std::string caption = windowTitle().toStdString();
    peldll::AEmailgoprint({Value(caption)}, 1, kServiceItemsLayout, mode,
                          {Value(peldll::LicenceName()), Value(caption),
                           Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate())), Value(std::string())},
                          kServiceItemsLayout, 1, false);
  }
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::reports
