#pragma once
// The rows of the NCR volumes and the NCR statistics (windows/ncr_reports.h).
#include <string>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kNcrVolumesLayout[] = "repncrv";
inline constexpr char kNcrStatsLayout[] = "RepNCRS";
inline constexpr char kNotSpecified[] = " Not Specified";

struct NcrCriteria {
  runtime::Date start, end;
  int dateBasis = 1;  // 1 created (INVDATE), 2 invoice printed (PRINTEDI)
  bool includeUndelivered = false;
  int category = 2;  // statistics: 1 "NCR Reason", 2 "NCR Action"; kept in TYPE
};

// The text of code `code` in a code table's {text, element} pairs; empty
// when it has none.
std::string CodeTableText(const runtime::Array& pairs, double code);
// The caption suffix of the date basis: " - Creation Date" or " - Printed Date".
std::string NcrDateSuffix(int dateBasis);

const peldll::ReportStructure& NcrVolumesShape();
peldll::ReportRows RunNcrVolumes(const NcrCriteria& criteria, const peldll::RunProgress& progress);
// The same rows handed to sink as the walk meets them; true when progress
// or sink stopped it.
bool RunNcrVolumes(const NcrCriteria& criteria, const peldll::RunProgress& progress, const peldll::RowSink& sink);

const peldll::ReportStructure& NcrStatsShape();
struct NcrStatistics {
  peldll::ReportRows rows;  // by reason text, " Not Specified" first
  int count = 0;            // NCR orders counted
  double value = 0;         // and their value
};
NcrStatistics RunNcrStats(const NcrCriteria& criteria, const peldll::RunProgress& progress);

// The criteria both NCR windows share: the date basis, undelivered NCR
// orders, last month's period.

}  // namespace didodevo::reports
