#pragma once
// BrowseBasData: the base of list windows whose rows are an in-memory
// table (the grid kit's array server) rather than a DBF table. It makes
// its grid, sizes and cascades itself within its owner, keeps the column
// totals in step with select-all and select-none, and counts the width the
// user gives the columns.
//
// A subclass builds its rows' structure, makes an xbase::MemTable over
// them, binds it with oGrid->use, sets captions and widths, marks its total
// columns (column property "Total" true) and finishes with oGrid->SetWindow.
//
// The totals are those of the report centre's column totals: over the
// selected rows (selection state 1), over all rows (0) or none (-1).
#include "peldll/windows/browse_data.h"

namespace peldll {

class BrowseBasData : public BrowseDataBase {
  Q_OBJECT

 public:
  BrowseBasData(QObject* owner, xbase::DataServer* server = nullptr, const runtime::Array& extra = {});

  BBROWSERCOLOR* oGrid = nullptr;
  int nColumnWidth = 0;
  // 1: the selected rows; 0: all rows; negative: none.
  int nSelectionState = 0;

  void SELECTAll() override;
  void SELECTNone() override;
  // Writes each total column's total into its footer.
  void SetColumnTotals();
  void ColumnResize(grid::GridColumn* column, int oldWidth, int newWidth);

 protected:
  void PlaceInOwner();
};

}  // namespace peldll
