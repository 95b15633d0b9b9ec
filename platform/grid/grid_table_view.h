#pragma once
// The table view inside a GlassGrid (the main one, and a second one for the
// frozen columns). It never scrolls vertically by itself: moving past the
// rows shown asks the grid's RowWindow for the next rows, so the view
// always shows exactly the window. Keys go first to the grid's key
// commands, typed characters to its character handler.
#include <QTableView>

namespace grid {

class GlassGrid;

class GridTableView final : public QTableView {
  Q_OBJECT

 public:
  GridTableView(GlassGrid* grid, bool frozen);

  void keyboardSearch(const QString&) override {}
  // Horizontal placement only: the window decides which rows are shown.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 protected:
  bool event(QEvent* event) override;
  // Tab out of the grid: the focus to the next (or previous) control of the
  // window outside it; false when there is none.
  bool LeaveGrid(bool forward);
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  GlassGrid* grid_;
  bool frozen_;
};

}  // namespace grid
