#pragma once
// The client cards of the accounting package's card import and their export stamp (windows/client_export.h).
#include <cstdint>
#include <string>
#include <vector>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

// The card file's 36 columns in file order; the hidden ones closed.
const peldll::ReportStructure& ClientCardShape();

struct ClientExportCriteria {
  bool includeInactive = false;
  bool newOnly = true;
};
// The rows of the clients the criteria take, in name order. Listing stamps
// nothing: a client counts as exported once its card is in a written file.
peldll::ReportRows RunClientCards(const ClientExportCriteria& criteria, const peldll::RunProgress& progress);

// Writes the stamp into MYOBEXP of each client named, all in one change:
// every one is stamped or none (a client held elsewhere keeps them all as
// they were). The number stamped; 0 when none could be, *refused then
// saying why (told in a box when refused is null).
int StampClientsExported(const std::vector<double>& refs, runtime::Date stamp, std::string* refused = nullptr);
// The clients named that carry an export stamp now, in list order; *refused
// says why when the clients could not be read.
std::vector<double> ClientsStampedExported(const std::vector<double>& refs, std::string* refused);

}  // namespace didodevo::reports
