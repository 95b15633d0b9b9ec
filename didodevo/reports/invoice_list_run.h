#pragma once
// The rows of the report of the orders an order list shows (windows/invoice_list_report.h).
#include <memory>
#include <string>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo {
class INVOICEBLIST;
}

namespace didodevo::reports {

// The grid of the listing, one row an order.
const peldll::ReportStructure& ProductionInvoicesShape();
// The rows of orders's records from its first, in its current order, whose
// INVDATE lies between first and last (both included); the table's windows
// are not told while it is walked, and it stands on its first record after.
peldll::ReportRows RunProductionInvoices(INVOICEBLIST& orders, runtime::Date first, runtime::Date last,
                                         const peldll::RunProgress& progress);

}  // namespace didodevo::reports
