#pragma once
// The rows of the open orders reports: not delivered, delivered not invoiced, not invoiced
// (windows/open_orders_reports.h).
#include <string>

#include "didodevo/data/production/runarea.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

enum class OpenOrders { kNotDelivered = 1, kDeliveredNotInvoiced = 2, kNotInvoiced = 3 };

struct OpenOrdersCriteria {
  OpenOrders kind = OpenOrders::kNotDelivered;
  runtime::Date start, end;  // not invoiced: not used
  runtime::Array areas;      // the chosen areas; empty: every area
  int scope = 1;             // 1 all, 2 on a running sheet, 3 on none
};

const peldll::ReportStructure& OpenOrdersShape();
peldll::ReportRows RunOpenOrders(const OpenOrdersCriteria& criteria, const peldll::RunProgress& progress);
// The same rows handed to sink as the walk meets them; true when progress
// or sink stopped it.
bool RunOpenOrders(const OpenOrdersCriteria& criteria, const peldll::RunProgress& progress,
                   const peldll::RowSink& sink);

}  // namespace didodevo::reports
