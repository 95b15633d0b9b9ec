#include "platform/grid/grid_title.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "platform/grid/glass_grid.h"

namespace grid {

GridTitle::GridTitle(GlassGrid* grid) : QWidget(grid), grid_(grid) { hide(); }

void GridTitle::relayout() {
  const QString text = grid_->title();
  int h = grid_->titleHeight();
  if (grid_->autoTitleHeight()) {
    const QFontMetrics fm(grid_->titleView().font.value_or(font()));
    h = static_cast<int>(text.count(QLatin1Char('\n')) + 1) * fm.height() + 6;
  }
  if (text.isEmpty() || h <= 0) {
    hide();
    return;
  }
  setFixedHeight(h);
  show();
  update();
}

void GridTitle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const ViewStyle& view = grid_->titleView();
  p.fillRect(rect(), view.backgroundOver(palette().color(QPalette::Button)));
  if (view.gridLines != 0) {
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  p.setFont(view.font.value_or(font()));
  p.setPen(view.foreground.value_or(palette().color(QPalette::ButtonText)));
  p.drawText(rect().adjusted(3, 1, -3, -1), Qt::AlignCenter, grid_->title());
}

void GridTitle::contextMenuEvent(QContextMenuEvent* event) {
  if (QMenu* m = grid_->contextMenu(ContextPlace::kTitle)) m->exec(event->globalPos());
}

}  // namespace grid
