#pragma once
// The rows of "Client Sales Statistics - By Client" (windows/client_sales_statistics.h).
#include <string>
#include <vector>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kClientFiguresLayout[] = "repclfig";

// The names of payment types 1 to 9 in proper case; empty past the code
// table's end.
std::vector<std::string> PaymentTypeNames();
// The grid: client, reference, invoice value, invoices, and a column per
// payment type headed by its name (the ninth "Other").
peldll::ReportStructure ClientFiguresShape(const std::vector<std::string>& typeNames);

struct ClientFiguresCriteria {
  runtime::Date start, end;
  runtime::Array branches;  // the Branch list's selection; empty: every client
};
peldll::ReportRows RunClientFigures(const ClientFiguresCriteria& criteria, const peldll::RunProgress& progress);

}  // namespace didodevo::reports
