#pragma once
// The grid's title row: one text across the whole grid above the captions,
// drawn in the grid's title view. It shows only while the grid has a title.
#include <QWidget>

namespace grid {

class GlassGrid;

class GridTitle final : public QWidget {
  Q_OBJECT

 public:
  explicit GridTitle(GlassGrid* grid);
  // Height and visibility from the grid's title, view and height setting.
  void relayout();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  GlassGrid* grid_;
};

}  // namespace grid
