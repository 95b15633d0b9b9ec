/*
 * Fills the report grid from an order table shared with the list that opened it, then prints that
 * grid through a fixed layout. ProcessButton passes the table and the two dates to the run.
 * PrintReport sets up a REPORDER for the length of one call, lets the base class go first and
 * sends the layout only if that returned true.
 */
#include "didodevo/reports/windows/invoice_list_report.h"

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/reporder.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

constexpr const char* kLayout = "repicust.rpt";

}  // namespace

// The base is initialised before orders_, so orders.get() is read while the parameter still holds
// the table; the move then empties it.
PRINTPRODUCTIONINVOICES::PRINTPRODUCTIONINVOICES(QObject* owner, std::shared_ptr<INVOICEBLIST> orders,
                                                 const std::string& caption)
    : ReportCentre(owner, orders.get()), orders_(std::move(orders)) {
  setObjectName("PRINTPRODUCTIONINVOICES");
  setWindowTitle(QString::fromStdString(caption));
  SetDatesThisMOnth();
}

void PRINTPRODUCTIONINVOICES::ProcessButton() {
  cReportFile = kLayout;
  cReportName = kLayout;
  // Read once, so the whole run uses one date range.
  const runtime::Date first = sDate();
  const runtime::Date last = eDate();
  SetForProcess(true);
  Run(ProductionInvoicesShape(),
      [&](const peldll::RunProgress& progress) { return RunProductionInvoices(*orders_, first, last, progress); });
}

runtime::Array PRINTPRODUCTIONINVOICES::PrintHeadings() const {
  return {Value(peldll::LicenceName()), Value(windowTitle().toStdString()), Value("Selected")};
}

bool PRINTPRODUCTIONINVOICES::PrintReport(int mode) {
  oReportServer = std::make_unique<REPORDER>();
  if (ReportCentre::PrintReport(mode)) {
    // cReportFile is empty until ProcessButton has run, hence the fallback to kLayout.
    peldll::AEmailgoprint({Value(windowTitle().toStdString())}, 1, cReportFile.empty() ? kLayout : cReportFile, mode,
                          PrintHeadings(), "", 1, false);
  }
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::reports
