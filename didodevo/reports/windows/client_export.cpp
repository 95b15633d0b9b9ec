#include "didodevo/reports/windows/client_export.h"

#include <unistd.h>

#include <algorithm>

#include "didodevo/data/clients/client.h"
#include "didodevo/reports/export_turn.h"
#include "helpers/pel2dll/message_sink.h"
#include "didodevo/reports/report_fields.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

using runtime::Value;

EXPORTCLIENTS::EXPORTCLIENTS(QObject* owner) : ReportCentre(owner) {
  setObjectName("EXPORTCLIENTS");
  setWindowTitle("Export Clients - CSV");
  SetCheckBox1("Include Inactive Clients");
  Box1(false);
  SetCheckBox2("Export New Clients Only");
  Box2(true);
  SetUpExport(*this, "CorvanClients-");
}

void EXPORTCLIENTS::ProcessButton() {
  const ClientExportCriteria criteria{Box1(), Box2()};
  newOnly_ = criteria.newOnly;
  SetForProcess(true);
  Run(ClientCardShape(), [&](const peldll::RunProgress& progress) { return RunClientCards(criteria, progress); });
  SELECTAll();
}

namespace {

// The client number of each row of the work table.
std::vector<double> ClientsOf(xbase::MemTable& t, const std::vector<uint32_t>& rows) {
  const int at = t.fieldPos("CLIENTREF");
  std::vector<double> refs;
  for (const uint32_t r : rows)
    refs.push_back(at > 0 && t.goTo(r) ? runtime::Val(runtime::AllTrim(t.fieldGet(at).text())) : 0);
  t.goTop();
  return refs;
}

}  // namespace

int EXPORTCLIENTS::ExportData(int fd, const std::string& fullName) {
  const ExportTurn turn("CLIENTEXP.USE");
  if (!turn.held()) {
    (void)::close(fd);
    (void)::unlink(fullName.c_str());
    return 0;
  }
  return ReportCentre::ExportData(fd, fullName);
}

bool EXPORTCLIENTS::ExportRows(std::vector<uint32_t>& rows) {
  if (!ReportCentre::ExportRows(rows)) return false;
  xbase::MemTable* t = Table();
  if (!t || !newOnly_) return true;
  const std::vector<double> refs = ClientsOf(*t, rows);
  std::string refused;
  const std::vector<double> stamped = ClientsStampedExported(refs, &refused);
  if (!refused.empty()) {
    pel2dll::WarningMessage("The Clients Were Not Exported - " + refused);
    return false;
  }
  if (stamped.empty()) return true;
  std::vector<uint32_t> still;
  for (size_t i = 0; i < rows.size(); ++i)
    if (std::find(stamped.begin(), stamped.end(), refs[i]) == stamped.end()) still.push_back(rows[i]);
  std::string list;
  for (const double n : stamped) list += (list.empty() ? "" : ", ") + runtime::NTrim(n);
  pel2dll::WarningMessage(std::to_string(stamped.size()) +
                          " Client(s) Left Out - Exported On Another Workstation Meanwhile: " + list);
  rows = std::move(still);
  return true;
}

void EXPORTCLIENTS::ExportWritten(const std::vector<uint32_t>& rows) {
  xbase::MemTable* t = Table();
  if (!t) return;
  (void)StampClientsExported(ClientsOf(*t, rows), runtime::Date::Today());
}

}  // namespace didodevo::reports
