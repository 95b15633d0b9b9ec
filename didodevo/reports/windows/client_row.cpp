/*
 * Turns a report's current row into an open client window by way of the row's CLIENTREF, so it
 * serves any report whose rows carry that column.
 */
#include "didodevo/reports/windows/client_row.h"

#include <memory>

#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_open.h"
#include "didodevo/data/clients/client.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/shell_window.h"
#include "peldll/reports/report_centre.h"
#include "peldll/windows/window_services.h"

namespace didodevo::reports {

QWidget* OpenClientOfRow(peldll::ReportCentre& report, int tab) {
  xbase::MemTable* rows = report.Table();
  if (!rows || rows->eof()) return nullptr;
  const runtime::Value ref = rows->fieldGet("CLIENTREF");
  // A row whose CLIENTREF is not a number opens nothing.
  return ref.isNumber() ? didodevo::clients::OpenClient(ref.number(), tab, report.Browser(), report.owner()) : nullptr;
}

}  // namespace didodevo::reports
