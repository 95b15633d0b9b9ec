#pragma once
// The caption row of a GlassGrid: each open column's caption in its caption
// view with its sort marker, and, when columns belong to group columns, the
// group captions in a second row above them.
#include <QHeaderView>

namespace grid {

class GlassGrid;

class GridHeader final : public QHeaderView {
  Q_OBJECT

 public:
  explicit GridHeader(GlassGrid* grid, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool hasGroups() const;
  GlassGrid* grid_;
};

}  // namespace grid
