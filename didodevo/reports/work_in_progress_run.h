#pragma once
// The rows of "Work In Progress" (windows/work_in_progress.h).
#include "didodevo/reports/invoice_volume_shape.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

enum class WipBasis { kIntoProduction = 4, kRequired = 5, kNotInvoiced = 0 };

struct WipCriteria {
  WipBasis basis = WipBasis::kIntoProduction;
  runtime::Date first, last;
};

// The rows of InvoiceVolumeShape in the order of the basis's index.
peldll::ReportRows RunWorkInProgress(const WipCriteria& c, const peldll::RunProgress& progress);
// The same rows handed to sink order by order; true when progress or sink
// stopped the run.
bool RunWorkInProgress(const WipCriteria& c, const peldll::RunProgress& progress, const peldll::RowSink& sink);

}  // namespace didodevo::reports
