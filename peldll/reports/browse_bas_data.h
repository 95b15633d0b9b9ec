#pragma once
// BrowseBasData: the base of list windows whose rows are an in-memory
// table (the grid kit's array server) rather than a DBF table. It is a
// report-centre window, so it prints, previews and exports its rows and
// keeps their column totals as the report windows do. It makes its grid,
// sizes and cascades itself within its owner, keeps the totals in step
// with select-all and select-none, and counts the width the user gives the
// columns.
//
// A subclass builds its rows' structure, makes an xbase::MemTable over
// them, binds it with oGrid->use, sets captions and widths, marks its total
// columns (column property "COLUMNTOTAL" true, numeric columns only) and
// finishes with oGrid->SetWindow. Its PrintReport creates the work table
// and prints it, as a report window's does (report_centre_base.h).
//
// The totals follow the report centre's selection state nSelected: the
// selected rows (above 0), all rows (0) or none (negative: zero totals).
#include "peldll/reports/report_centre_base.h"

namespace peldll {

class BrowseBasData : public ReportCentreBase {
  Q_OBJECT

 public:
  BrowseBasData(QObject* owner, xbase::DataServer* server = nullptr, const runtime::Array& extra = {});

  BBROWSERCOLOR* oGrid = nullptr;
  int nColumnWidth = 0;

  void SELECTAll() override;
  void SELECTNone() override;
  void ColumnResize(grid::GridColumn* column, int oldWidth, int newWidth);

 protected:
  void PlaceInOwner();
};

}  // namespace peldll
