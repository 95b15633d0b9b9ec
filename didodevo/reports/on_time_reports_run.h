#pragma once
// The rows of the production and delivery on-time reports (windows/on_time_reports.h).
#include <string>

#include "didodevo/reports/station_reports_run.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo::reports {

inline constexpr char kProductionOnTimeLayout[] = "reppiot";
inline constexpr char kDeliveryOnTimeLayout[] = "repdelot";

// The verdict, and the column, of a line with no due date: counted apart
// from the early, on-time and late ones and from their shares.
inline constexpr char kNoDueDate[] = "No Due Date";

// "Early", "On Time" or "Late" of a date done against its due date: an
// empty done date is late once the due date has passed (today), else early.
std::string OnTimeVerdict(runtime::Date due, runtime::Date done, runtime::Date today);
// count x 100 / total rounded to cents; 0 for a zero count or total.
double OnTimeShare(double count, double total);
// The share as the printed heading shows it ("999.99%"); empty for 0.
std::string OnTimeShareText(double count, double total);

// The on-time grid; the delivery report captions its first columns "Client"
// and "Pieces".
const peldll::ReportStructure& OnTimeShape(bool delivery = false);

struct OnTimeCriteria {
  runtime::Date start, end;
  runtime::Date today = runtime::Date::Today();
  bool consolidate = false;  // delivery: a row a client
};
// A row per monitored station, in station order.
peldll::ReportRows RunProductionOnTime(const OnTimeCriteria& criteria, const peldll::RunProgress& progress);
// The same rows handed to sink, all once the one pass of the items that
// counts them ends; true when progress or sink stopped the run.
bool RunProductionOnTime(const OnTimeCriteria& criteria, const peldll::RunProgress& progress,
                         const peldll::RowSink& sink);
// A row per order due in the period (required date, then order number), or
// per client in the order of its first order.
peldll::ReportRows RunDeliveryOnTime(const OnTimeCriteria& criteria, const peldll::RunProgress& progress);
// The same rows handed to sink, an order's as it is found (a long period's
// first page through the tag, the rest from passes of the files), the
// clients' at the end; true when progress or sink stopped the run.
bool RunDeliveryOnTime(const OnTimeCriteria& criteria, const peldll::RunProgress& progress,
                       const peldll::RowSink& sink);

}  // namespace didodevo::reports
