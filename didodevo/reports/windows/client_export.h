#pragma once
// EXPORTCLIENTS ("Export Clients - CSV"): the client cards for the
// accounting package's card import. "Process" lists the clients by name,
// one row a client (the inactive ones, LIMIT below 0, only with "Include
// Inactive Clients"; with "Export New Clients Only" only those never
// exported). "Export To CSV" writes the heading line and the selected rows
// to "CorvanClients-<yyyy-mm-dd of opening>.txt.csv" in the temporary
// folder, and only once that file is written whole stamps the MYOBEXP of
// the clients in it with today's date, under its lock (a client held
// elsewhere keeps its date). The card status is "N", or "Y" for a closed
// account (LIMIT below 0).
// A comma inside a value becomes a space, so no field needs quoting; the
// credit limit is written as a number (-1 for a closed account).
#include "didodevo/reports/client_export_run.h"
#include "didodevo/reports/windows/export_file.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

class EXPORTCLIENTS : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit EXPORTCLIENTS(QObject* owner);
  void ProcessButton() override;
  // Written under the card file's turn of the data folder: rows listed with
  // "Export New Clients Only" (the box as it stood at Process) have their
  // stamps read again, and the file leaves out the clients another
  // workstation exported meanwhile (told).
  int ExportData(int fd, const std::string& fullName) override;
  bool ExportRows(std::vector<uint32_t>& rows) override;
  // The clients of the rows in the written file are stamped exported.
  bool ExportWritten(const std::vector<uint32_t>& rows) override;

 private:
  bool newOnly_ = true;  // the rows were listed with "Export New Clients Only"
};

}  // namespace didodevo::reports
