#include "platform/grid/grid_header.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "platform/grid/glass_grid.h"

namespace grid {

GridHeader::GridHeader(GlassGrid* grid, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), grid_(grid) {
  setSectionsClickable(true);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignCenter);
}

bool GridHeader::hasGroups() const {
  for (int i = 1; i <= grid_->openColumnCount(); ++i) {
    if (!grid_->getOpenColumn(i)->groupCaption().isEmpty()) return true;
  }
  return false;
}

QSize GridHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  const int line = fontMetrics().height() + 6;
  s.setHeight(hasGroups() ? 2 * line : line);
  return s;
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  painter->save();
  const GridColumn* column =
      logicalIndex >= grid_->columnOffset() ? grid_->getOpenColumn(logicalIndex - grid_->columnOffset() + 1) : nullptr;
  const ViewStyle& base = grid_->captionView();
  const ViewStyle& view = column && column->captionView() ? *column->captionView() : base;
  const QColor plain = palette().color(QPalette::Button);
  const QColor fore = view.foreground.value_or(base.foreground.value_or(palette().color(QPalette::ButtonText)));
  QFont f = view.font.value_or(base.font.value_or(font()));

  QRect captionRect = rect;
  const bool groups = hasGroups();
  if (groups) {
    const int half = rect.height() / 2;
    QRect groupRect(rect.left(), rect.top(), rect.width(), half);
    captionRect.setTop(rect.top() + half);
    const ViewStyle& group = grid_->groupView() ? *grid_->groupView() : base;
    painter->fillRect(groupRect, group.backgroundOver(plain));
    if (column && !column->groupCaption().isEmpty()) {
      // The group caption is centred over the run of its columns.
      int first = visualIndex(logicalIndex), last = first;
      auto sameGroup = [&](int visual) {
        const int logical = this->logicalIndex(visual);
        const GridColumn* c =
            logical >= grid_->columnOffset() ? grid_->getOpenColumn(logical - grid_->columnOffset() + 1) : nullptr;
        return c && c->groupName() == column->groupName();
      };
      while (first > 0 && sameGroup(first - 1)) --first;
      while (last + 1 < count() && sameGroup(last + 1)) ++last;
      const int left = sectionViewportPosition(this->logicalIndex(first));
      const int right = sectionViewportPosition(this->logicalIndex(last)) + sectionSize(this->logicalIndex(last));
      painter->setClipRect(groupRect);
      painter->setPen(group.foreground.value_or(fore));
      painter->setFont(group.font.value_or(f));
      painter->drawText(QRect(left, groupRect.top(), right - left, groupRect.height()), Qt::AlignCenter,
                        column->groupCaption());
      painter->setClipping(false);
      if (first == visualIndex(logicalIndex)) painter->drawLine(groupRect.topLeft(), groupRect.bottomLeft());
    }
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(groupRect.bottomLeft(), groupRect.bottomRight());
  }
  painter->fillRect(captionRect, view.backgroundOver(plain));
  painter->setPen(palette().color(QPalette::Mid));
  painter->drawRect(captionRect.adjusted(0, 0, -1, -1));
  if (column) {
    painter->setPen(fore);
    painter->setFont(f);
    QRect textRect = captionRect.adjusted(3, 0, -3, 0);
    const int marker = column->captionSortMarker();
    if (marker == kSortAscending || marker == kSortDescending) {
      const int h = 6;
      const int x = captionRect.right() - 10;
      const int y = captionRect.center().y();
      QPolygon tri;
      if (marker == kSortAscending) {
        tri << QPoint(x - h / 2, y + h / 2) << QPoint(x + h / 2, y + h / 2) << QPoint(x, y - h / 2);
      } else {
        tri << QPoint(x - h / 2, y - h / 2) << QPoint(x + h / 2, y - h / 2) << QPoint(x, y + h / 2);
      }
      painter->setBrush(fore);
      painter->drawPolygon(tri);
      textRect.setRight(textRect.right() - 12);
    }
    painter->drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, column->caption());
  }
  painter->restore();
}

void GridHeader::contextMenuEvent(QContextMenuEvent* event) {
  if (QMenu* m = grid_->contextMenu(ContextPlace::kCaption)) {
    m->exec(event->globalPos());
    return;
  }
  QHeaderView::contextMenuEvent(event);
}

}  // namespace grid
