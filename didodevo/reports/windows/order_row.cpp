/*
 * Reads the ORDER of a report's current row and opens that order's window, and gives the grid the
 * menu entry naming CDCORDER, which the report itself must provide.
 */
#include "didodevo/reports/windows/order_row.h"

#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_open.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

QWidget* OpenOrderOfRow(peldll::ReportCentre& report) {
  xbase::MemTable* rows = report.Table();
  if (rows == nullptr || rows->eof()) return nullptr;
  const runtime::Value order = rows->fieldGet("ORDER");
  // A non-numeric or zero ORDER names no order.
  if (!order.isNumber() || order.number() == 0) return nullptr;
  return ::didodevo::orders::OpenOrder(order.number(), ::didodevo::orders::kItemsPage, report.Browser(),
                                       report.owner());
}

void SetOrderMenu(peldll::ReportCentre& report) {
  if (peldll::BBROWSERCOLOR* grid = report.Browser()) grid->ContextMenuSet({{"CDCORDER", "Order"}});
}

}  // namespace didodevo::reports
