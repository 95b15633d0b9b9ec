#pragma once
// The sales file of the accounting package's import and its export stamp (windows/invoice_export.h).
#include <cstdint>
#include <string>
#include <vector>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

// The sales file's 46 columns in file order; the hidden ones closed.
const peldll::ReportStructure& SalesFileShape();

struct InvoiceExportCriteria {
  runtime::Date first, last;  // invoiced (PRINTEDI) dates, both included
  bool includeNcrs = false;
  // The invoices of the range already in a written sales file listed too
  // (a file lost, or an import that failed).
  bool includeExported = false;
};
// The rows of the range's invoices not yet in a written sales file (with
// includeExported, those already in one too).
peldll::ReportRows RunSalesFile(const InvoiceExportCriteria& criteria, const peldll::RunProgress& progress);
// Marks the orders exported on day in INVEXP (an order marked before keeps
// its first day), all in one change: every mark is written or none. The
// number marked now; 0 when none could be, *refused then saying why (told
// in a box when refused is null).
int StampInvoicesExported(const std::vector<double>& orders, runtime::Date day, std::string* refused = nullptr);
// The orders of the list already marked exported, in list order; *refused
// says why when the marks could not be read (nothing is then to be written).
std::vector<double> InvoicesMarkedExported(const std::vector<double>& orders, std::string* refused);

// The amount before tax of each order of the list as it stands now (its
// sales file's "Amount"), in list order; NaN for an order not found.
// *refused says why when the invoices could not be read (nothing is then
// to be written).
std::vector<double> InvoiceAmountsNow(const std::vector<double>& orders, std::string* refused);

}  // namespace didodevo::reports
