/*
 * Walks the orders within a date range and passes each line that counts as a sale to the caller's
 * visit. Whole orders are ruled out first, then single lines, so a caller adds just its own
 * filters.
 */
#include "didodevo/reports/windows/stock_sold_lines.h"

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/stock/windows/stock_report_common.h"

namespace didodevo::reports {

bool EachSoldLine(didodevo::INVOICE& orders, didodevo::DELIVERYLIST& items, runtime::Date start, runtime::Date end,
                  const char* dateColumn, const peldll::RunProgress& progress,
                  const std::function<void(runtime::Date date, double ref)>& visit) {
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, runtime::Value(start));
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(end));
  const unsigned count = orders.keyCount();
  unsigned position = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    // Called before the filters, so skipped orders move the progress on too and a stop takes
    // effect at the next order.
    if (!progress(++position, count)) return false;
    if (stock::Number(orders, "NCRREF") != 0) continue;
    runtime::Date date;
    if (dateColumn != nullptr) {
      date = orders.fieldGet(dateColumn).date();
      if (date.isBlank()) continue;
    }
    const double order = stock::Number(orders, "ORDER");
    if (!items.seek(runtime::Value(order))) continue;
    // The seek finds the order's first line and the loop ends when the order number changes, which
    // works only while items is sorted by order.
    for (; !items.eof() && stock::Number(items, "ORDER") == order; (void)items.skip(1)) {
      const double ref = stock::Number(items, "PRODUCTREF");
      if (ref == 0 || stock::Number(items, "REBATCH") != 0) continue;
      visit(date, ref);
    }
  }
  return true;
}

}  // namespace didodevo::reports
