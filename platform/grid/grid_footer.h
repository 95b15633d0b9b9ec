#pragma once
// The footer row of a GlassGrid: each open column's footer text (one or
// more lines) under its column, in the footer view or the column's own
// footer background. A double click reports the column.
#include <QWidget>

namespace grid {

class GlassGrid;
class GridColumn;

class GridFooter final : public QWidget {
  Q_OBJECT

 public:
  explicit GridFooter(GlassGrid* grid);
  void setFixedRows(int px);
  // The column under x (grid coordinates); nullptr when none.
  GridColumn* columnAt(int x) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  GlassGrid* grid_;
};

}  // namespace grid
