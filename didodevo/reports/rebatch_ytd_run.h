#pragma once
// The run of the re-batch year-to-date reports (windows/rebatch_reports.h):
// the re-batches of a period month by month over a July to June year, one
// row per re-batch reason or per station at which they were booked, with
// the value, square metres and pieces of each re-batch's remade line, the
// year's totals and monthly averages.
#include "didodevo/reports/ytd_volumes_run.h"

namespace didodevo::reports {

enum class RebatchYtdBy { kReason = 1, kStation = 2 };

struct RebatchYtdCriteria {
  RebatchYtdBy by = RebatchYtdBy::kReason;
  runtime::Date start, end;
};

// "Reason" or "Station": the row caption.
const char* RebatchYtdHeading(RebatchYtdBy by);
peldll::ReportStructure RebatchYtdShape(RebatchYtdBy by);
// One row per reason or station met, by its code, each month by the
// re-batch's date; a re-batch without a reason (or station) is left out, as
// one outside the period. A re-batch without a remade line counts nothing.
peldll::ReportRows RunRebatchYtd(const RebatchYtdCriteria& criteria, const peldll::RunProgress& progress);

}  // namespace didodevo::reports
