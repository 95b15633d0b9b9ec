#pragma once
// The rows of "Invoice Volumes" (windows/invoice_volumes.h).
#include "didodevo/reports/invoice_volume_shape.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kInvoiceVolumeLayout[] = "repivol";

struct InvoiceVolumeCriteria {
  bool intoProduction = false;  // by PRINTEDC, else by PRINTEDI
  bool includeNcrs = false;
  runtime::Array members;  // pay numbers; empty: every order
  runtime::Date first, last;
};

// The rows of InvoiceVolumeShape, by the chosen date, orders of one date in
// record order. Progress moves for each order counted.
peldll::ReportRows RunInvoiceVolumes(const InvoiceVolumeCriteria& c, const peldll::RunProgress& progress);
// The same rows handed to sink as they are found: a long period's first
// page through the date's tag, the rest from passes of the orders and
// items. True when progress or sink stopped the run.
bool RunInvoiceVolumes(const InvoiceVolumeCriteria& c, const peldll::RunProgress& progress,
                       const peldll::RowSink& sink);

}  // namespace didodevo::reports
