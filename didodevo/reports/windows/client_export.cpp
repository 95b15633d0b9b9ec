/*
 * Lists client cards, writes the selected ones to a file and stamps them as exported. newOnly_
 * carries the choice made at Process over to the export, where ExportRows filters the rows before
 * writing and ExportWritten stamps those that were written.
 */
#include "didodevo/reports/windows/client_export.h"

#include "didodevo/data/clients/client.h"
#include "didodevo/reports/windows/export_marks.h"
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
  // The export writes selected rows, so all are selected at first and the user only has to take
  // out the unwanted ones.
  SELECTAll();
}

// The whole base class export runs inside the turn, so another workstation taking the same turn
// cannot export between the reading of the stamps and the writing.
int EXPORTCLIENTS::ExportData(int fd, const std::string& fullName) {
  return UnderExportTurn(*this, "CLIENTEXP.USE", fd, [&] { return ReportCentre::ExportData(fd, fullName); });
}

bool EXPORTCLIENTS::ExportRows(std::vector<uint32_t>& rows) {
  if (!ReportCentre::ExportRows(rows)) return false;
  xbase::MemTable* t = Table();
  if (!t || !newOnly_) return true;
  // The references run parallel to the rows and must be read before any row is dropped: with
  // references 11, 12 and 13 and 12 already stamped, the rows of 11 and 13 remain.
  const std::vector<double> refs = RowKeys(*t, rows, "CLIENTREF");
  std::string refused;
  const std::vector<double> stamped = ClientsStampedExported(refs, &refused);
  // If the stamps cannot be read, nothing is written, since clients already exported might
  // otherwise go out twice.
  if (!refused.empty()) {
    pel2dll::WarningMessage("The Clients Were Not Exported - " + refused);
    return false;
  }
  LeaveOutMarked(rows, refs, stamped, "Client(s)");
  return true;
}

// Stamping does not depend on newOnly_: clients in a full export also drop out of the next list of
// new clients.
bool EXPORTCLIENTS::ExportWritten(const std::vector<uint32_t>& rows) {
  xbase::MemTable* t = Table();
  if (!t) return true;
  // Every row of the file marked, or no file: a row in a file told done
  // and not marked would be written again by the next export.
  std::string refused;
  (void)StampClientsExported(RowKeys(*t, rows, "CLIENTREF"), runtime::Date::Today(), &refused);
  if (refused.empty()) return true;
  pel2dll::WarningMessage("The Clients Were Not Exported - " + refused);
  return false;
}

}  // namespace didodevo::reports
