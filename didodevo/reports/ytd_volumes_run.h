#pragma once
// The run of the year-to-date volume reports (windows/ytd_volumes.h): the
// orders of a July to June year, month by month, one row per client, sales
// rep, industry sector, delivery area, order entry user or client with its
// rep and area.
#include "peldll/reports/report_run.h"
#include "peldll/reports/report_structure.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace didodevo::reports {

enum class YtdGroup { kClient, kSalesRep, kIndustry, kDelivery, kOrderEntry, kRepClients };

struct YtdCriteria {
  YtdGroup group = YtdGroup::kClient;
  runtime::Date start, end;
  bool withTax = false;
  bool intoProduction = false;  // else by the invoice date
  runtime::Array branches;      // the Branch filter; empty or only 0: every branch
  runtime::Array team;          // the sales team list's selection
  bool teamListed = false;      // the team list has a value (order entry)
  bool includeInactive = false;
  runtime::Array areas;  // the Areas list's selection
};

// Calendar months from start's month to end's, at least 1: what the
// monthly averages divide by.
int YtdMonths(runtime::Date start, runtime::Date end);
// The stock sales grid with this window's columns closed and captioned.
peldll::ReportStructure YtdShape(YtdGroup group);
// The rows in key order, with their totals and shares.
peldll::ReportRows RunYtdVolumes(const YtdCriteria& criteria, const peldll::RunProgress& progress);

}  // namespace didodevo::reports
