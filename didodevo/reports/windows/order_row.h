#pragma once
// The order window of a report's current row, shared by the reports whose
// columns open the row's order (a double click, or the grid's "Order").
class QWidget;

namespace peldll {
class ReportCentre;
}

namespace didodevo::reports {

// The order of the grid's current row (its ORDER) in the order window on
// its Items page, following the report's grid; nothing when there is no
// row, the row names no order, or the order is no longer on file.
QWidget* OpenOrderOfRow(peldll::ReportCentre& report);
// Gives the report's grid the context menu entry "Order" that does the same.
void SetOrderMenu(peldll::ReportCentre& report);

}  // namespace didodevo::reports
