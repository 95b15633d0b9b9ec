#pragma once
// The sales file of the accounting package's import and its export stamp (windows/invoice_export.h).
#include <cstdint>
#include <string>
#include <vector>

#include "didodevo/data/documents/document_turn.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

// The sales file's 46 columns in file order; the hidden ones closed.
const peldll::ReportStructure& SalesFileShape();

struct InvoiceExportCriteria {
  runtime::Date first, last;  // invoiced (PRINTEDI) dates, both included
  bool includeNcrs = false;
};
// The rows of the range's invoices not yet in a written sales file.
peldll::ReportRows RunSalesFile(const InvoiceExportCriteria& criteria, const peldll::RunProgress& progress);
// Marks the orders exported on day in INVEXP (an order marked before keeps
// its first day); the number marked now.
int StampInvoicesExported(const std::vector<double>& orders, runtime::Date day);
// The orders of the list already marked exported, in list order; *refused
// says why when the marks could not be read (nothing is then to be written).
std::vector<double> InvoicesMarkedExported(const std::vector<double>& orders, std::string* refused);

// The data folder's turn of the sales file ("INVEXP.USE" beside the
// tables): an export reads the marks again, writes its file and marks what
// it holds while it is held, so two workstations never write one invoice
// each into their files.
class InvoiceExportTurn : public documents::WorkTableTurn {
 public:
  InvoiceExportTurn();
};
inline constexpr char kExportTurnWaitText[] = "Waiting - Invoices Are Being Exported On Another Workstation";
inline constexpr char kExportTurnRefusedText[] =
    "Invoices Are Being Exported On Another Workstation - Try Again When It Has Finished";

}  // namespace didodevo::reports
