#include "didodevo/reports/windows/client_export.h"

#include "didodevo/data/clients/client.h"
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
  SetForProcess(true);
  Run(ClientCardShape(), [&](const peldll::RunProgress& progress) { return RunClientCards(criteria, progress); });
  SELECTAll();
}

void EXPORTCLIENTS::ExportWritten(const std::vector<uint32_t>& rows) {
  xbase::MemTable* t = Table();
  if (!t) return;
  const int at = t->fieldPos("CLIENTREF");
  std::vector<double> refs;
  for (const uint32_t r : rows)
    if (at > 0 && t->goTo(r)) refs.push_back(runtime::Val(runtime::AllTrim(t->fieldGet(at).text())));
  t->goTop();
  (void)StampClientsExported(refs, runtime::Date::Today());
}

}  // namespace didodevo::reports
