#pragma once
// EXPORTCLIENTS ("Export Clients - CSV"): the client cards for the
// accounting package's card import. "Process" lists the clients by name,
// one row a client (the inactive ones, LIMIT below 0, only with "Include
// Inactive Clients"; with "Export New Clients Only" only those never
// exported) and stamps each listed client's MYOBEXP with today's date, under
// its lock (a client held elsewhere is listed and keeps its date). "Export
// To CSV" writes the heading line and the selected rows to
// "CorvanClients-<yyyy-mm-dd of opening>.txt.csv" in the temporary folder.
// A comma inside a value becomes a space, so no field needs quoting; the
// credit limit is written as a number (-1 for a closed account).
#include <string>

#include "didodevo/reports/export_file.h"
#include "peldll/reports/report_centre.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

// The card file's 36 columns in file order; the hidden ones closed.
const peldll::ReportStructure& ClientCardShape();

struct ClientExportCriteria {
  bool includeInactive = false;
  bool newOnly = true;
  runtime::Date stamp;  // written into MYOBEXP of each listed client
};
// The rows of the clients the criteria take, in name order; each listed
// client is stamped as it is listed.
peldll::ReportRows RunClientCards(const ClientExportCriteria& criteria, const peldll::RunProgress& progress);

class EXPORTCLIENTS : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit EXPORTCLIENTS(QObject* owner);
  void ProcessButton() override;
};

}  // namespace didodevo::reports
