#pragma once
// The rows of "Clients Overdue" (windows/client_overdue_report.h).
#include <string>
#include <vector>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"
#include "platform/xbase/data_server.h"

namespace didodevo::reports {

inline constexpr char kOverdueLayout[] = "repodue.rpt";

// The grid: Client, Total, 60 Days, 90 Days, Last Pay, Paid On, Notes, and
// the client's reference (closed).
const peldll::ReportStructure& ClientOverdueShape();
// atb: the aged trial balance's buckets, else the real-time ones; clients
// in reference order.
peldll::ReportRows RunClientOverdue(bool atb, const peldll::RunProgress& progress);
// The notes line of the client the table stands on.
std::string OverdueNotes(xbase::DataServer& client, const std::string& terms, const std::string& salesPerson);

}  // namespace didodevo::reports
