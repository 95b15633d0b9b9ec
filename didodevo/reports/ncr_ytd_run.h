#pragma once
// The run of the NCR year-to-date reports (windows/ncr_ytd.h): the remake
// (NCR) orders of a period month by month, one row per NCR reason, origin or
// action.
#include "didodevo/reports/ytd_volumes_run.h"

namespace didodevo::reports {

enum class NcrYtdBy { kReason = 1, kOrigin = 2, kAction = 3 };

struct NcrYtdCriteria {
  NcrYtdBy by = NcrYtdBy::kReason;
  runtime::Date start, end;
  bool intoProduction = false;  // else by the invoice date
};

// "Reason", "Origin" or "Action": the row caption.
const char* NcrYtdHeading(NcrYtdBy by);
peldll::ReportStructure NcrYtdShape(NcrYtdBy by);
// One row per code met, by code; orders whose NCR has no code are left out.
peldll::ReportRows RunNcrYtd(const NcrYtdCriteria& criteria, const peldll::RunProgress& progress);

}  // namespace didodevo::reports
