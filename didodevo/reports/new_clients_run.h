#pragma once
// The rows of the new clients reports, the list and the monthly counts
// (windows/new_client_reports.h).
#include <string>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kNewClientsLayout[] = "repnewcl.rpt";
inline constexpr char kNewClientsMonthLayout[] = "repnewcm.rpt";

struct NewClientsCriteria {
  runtime::Date first, last;  // both included
  runtime::Array members;     // chosen pay numbers; empty or {0}: every one
  bool includeGst = true;     // the orders' value with their sales tax
  bool invoiced = true;       // the orders' invoice date, else into production
};

// Opened, Client, Account, Team Member, Gross Sales, Nett Sales, and the
// client's reference (closed).
const peldll::ReportStructure& NewClientsShape();
peldll::ReportRows RunNewClients(const NewClientsCriteria& criteria, const peldll::RunProgress& progress);

// Team Member, the months July to June, Total, and the pay number (closed).
const peldll::ReportStructure& NewClientsMonthShape();
// One row per sales team member the criteria hold, in pay-number order.
peldll::ReportRows RunNewClientsMonth(const NewClientsCriteria& criteria, const peldll::RunProgress& progress);

}  // namespace didodevo::reports
