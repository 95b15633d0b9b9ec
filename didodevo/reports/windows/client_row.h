#pragma once
// The client window of a client report's current row, shared by the
// reports whose columns open the client's account, payments or history.
class QWidget;

namespace peldll {
class ReportCentre;
}

namespace didodevo::reports {

// The client of the grid's current row (its CLIENTREF) in the client window
// on a tab; nothing when there is no row or the client is not on file.
QWidget* OpenClientOfRow(peldll::ReportCentre& report, int tab);

}  // namespace didodevo::reports
