#include "didodevo/reports/client_row.h"

#include <memory>

#include "didodevo/clients/client_details.h"
#include "didodevo/data/clients/client.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/shell_window.h"
#include "peldll/reports/report_centre.h"
#include "peldll/windows/window_services.h"

namespace didodevo::reports {

QWidget* OpenClientOfRow(peldll::ReportCentre& report, int tab) {
  xbase::MemTable* rows = report.Table();
  if (!rows || rows->eof()) return nullptr;
  auto client = std::make_shared<CLIENTPARENT>();
  const runtime::Value ref = rows->fieldGet("CLIENTREF");
  if (ref.number() == 0 || !client->isOpen() || !client->setOrder("CLREF") || !client->seek(ref) || client->eof()) {
    return nullptr;
  }
  QObject* owner = peldll::MainShell() ? static_cast<QObject*>(peldll::MainShell()) : report.owner();
  auto* w = new clients::CLIENTDETAILS(owner, client, false, tab, report.Browser());
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  return w;
}

}  // namespace didodevo::reports
