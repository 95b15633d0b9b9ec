#include "platform/grid/grid_footer.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "platform/grid/glass_grid.h"
#include "platform/grid/grid_table_view.h"

namespace grid {

GridFooter::GridFooter(GlassGrid* grid) : QWidget(grid), grid_(grid) {}

void GridFooter::setFixedRows(int px) {
  setFixedHeight(px);
  setVisible(px > 0);
}

GridColumn* GridFooter::columnAt(int x) const {
  for (int pos = 1; pos <= grid_->openColumnCount(); ++pos) {
    GridColumn* c = grid_->getOpenColumn(pos);
    const int mc = grid_->modelColumnOf(c);
    for (GridTableView* view : {grid_->frozenView_, grid_->view_}) {
      if (!view || !view->isVisible() || view->isColumnHidden(mc)) continue;
      const int vx = view->columnViewportPosition(mc);
      if (vx < 0 && vx + view->columnWidth(mc) <= 0) continue;
      const QPoint origin = view->viewport()->mapTo(grid_, QPoint(vx, 0));
      const int left = mapFrom(grid_, origin).x();
      if (x >= left && x < left + view->columnWidth(mc)) return c;
    }
  }
  return nullptr;
}

void GridFooter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const ViewStyle& view = grid_->footerView();
  const QColor plain = palette().color(QPalette::Button);
  p.fillRect(rect(), view.backgroundOver(plain));
  p.setFont(view.font.value_or(font()));
  const QColor fore = view.foreground.value_or(palette().color(QPalette::ButtonText));
  for (int pos = 1; pos <= grid_->openColumnCount(); ++pos) {
    const GridColumn* c = grid_->getOpenColumn(pos);
    const int mc = grid_->modelColumnOf(c);
    for (GridTableView* tv : {grid_->frozenView_, grid_->view_}) {
      if (!tv || !tv->isVisible() || tv->isColumnHidden(mc)) continue;
      const int vx = tv->columnViewportPosition(mc);
      const int w = tv->columnWidth(mc);
      QPoint origin = mapFrom(grid_, tv->viewport()->mapTo(grid_, QPoint(vx, 0)));
      QRect cell(origin.x(), 0, w, height());
      // Keep the main view's cells out of the frozen part.
      if (tv == grid_->view_) {
        const QPoint vp = mapFrom(grid_, tv->viewport()->mapTo(grid_, QPoint(0, 0)));
        cell = cell.intersected(QRect(vp.x(), 0, tv->viewport()->width(), height()));
      }
      if (cell.isEmpty()) continue;
      if (c->footerBackground()) p.fillRect(cell, *c->footerBackground());
      p.setPen(palette().color(QPalette::Mid));
      p.drawRect(cell.adjusted(0, 0, -1, -1));
      p.setPen(fore);
      QString text = c->footer();
      text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      const Qt::Alignment align = c->valType() == 'N' ? Qt::AlignRight : Qt::AlignLeft;
      p.drawText(cell.adjusted(3, 1, -3, -1), align | Qt::AlignVCenter, text);
    }
  }
}

void GridFooter::mouseDoubleClickEvent(QMouseEvent* event) {
  if (GridColumn* c = columnAt(event->position().toPoint().x())) emit grid_->footerDoubleClicked(c);
}

void GridFooter::contextMenuEvent(QContextMenuEvent* event) {
  if (QMenu* m = grid_->contextMenu(ContextPlace::kFooter)) m->exec(event->globalPos());
}

}  // namespace grid
