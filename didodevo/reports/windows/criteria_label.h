#pragma once
// The report centre gives a combo box's caption a fixed room to the left of
// the box; a longer caption ("Email Template : ") grows to the left so that
// it shows whole. A selection list's caption too long for the room left of
// its All and Clear buttons takes the list's width, the buttons moving to the
// list's right (where the next list would stand, unused by these windows).
#include <QLabel>
#include <algorithm>

namespace didodevo::reports {

inline void FitCriteriaLabel(QLabel* label, const QWidget* control) {
  if (!label || !control) return;
  const int wanted = label->fontMetrics().horizontalAdvance(label->text()) + 6;
  if (wanted <= label->width()) return;
  const int right = label->geometry().right();
  label->setGeometry(std::max(0, right - wanted + 1), label->y(), wanted, label->height());
}

inline void FitListCaption(QLabel* label, const QWidget* list, QWidget* all, QWidget* clear) {
  if (!label || !list || !all || !clear) return;
  const int wanted = label->fontMetrics().horizontalAdvance(label->text()) + 6;
  if (wanted <= label->width()) return;
  label->setGeometry(list->x(), label->y(), std::max(wanted, list->width()), label->height());
  const int x = list->geometry().right() + 6;
  all->move(x, list->y());
  clear->move(x, list->y() + all->height() + 4);
}

}  // namespace didodevo::reports
