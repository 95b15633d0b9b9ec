#pragma once
// The walk of the stock sold on the orders that the stock sales reports
// (volumes, top sellers, sales rates) share.
#include <functional>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo {
class DELIVERYLIST;
class INVOICE;
}  // namespace didodevo

namespace didodevo::reports {

// Walks the stock sold between start and end of orders' current order
// (which it scopes so): of each order that is no NCR order and, where
// dateColumn names a date column, has a date there, the lines with a stock
// item that are no remake, items being in its "DORDER" order. visit(date,
// stock ref) sees the order on orders and the line on items; the date is
// blank without dateColumn. False when progress stopped the walk.
// REQUIRES: both tables open, orders in an order of the dates start and
// end bound.
bool EachSoldLine(didodevo::INVOICE& orders, didodevo::DELIVERYLIST& items, runtime::Date start, runtime::Date end,
                  const char* dateColumn, const peldll::RunProgress& progress,
                  const std::function<void(runtime::Date date, double ref)>& visit);

}  // namespace didodevo::reports
