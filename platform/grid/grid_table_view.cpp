#include "platform/grid/grid_table_view.h"

#include <QMdiSubWindow>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/grid/glass_grid.h"
#include "platform/grid/grid_model.h"

namespace grid {

GridTableView::GridTableView(GlassGrid* grid, bool frozen) : QTableView(grid), grid_(grid), frozen_(frozen) {
  setSelectionMode(QAbstractItemView::NoSelection);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(true);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  if (frozen_) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
  }
}

void GridTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  const int v = verticalScrollBar()->value();
  QTableView::scrollTo(index, hint);
  verticalScrollBar()->setValue(v);
}

bool GridTableView::event(QEvent* event) {
  // Tab and Shift+Tab are focus keys for Qt; a key command of the grid
  // takes them first.
  // Escape stops a search the grid shows, before any window's own Escape.
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier && grid_->searching()) {
      if (event->type() == QEvent::KeyPress) grid_->stopSearch();
      event->accept();
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
    if (tab && grid_->tabLeaves()) {
      if (LeaveGrid(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier))) return true;
    } else if (tab && grid_->runKeyCommand(k)) {
      return true;
    }
  }
  return QTableView::event(event);
}

bool GridTableView::LeaveGrid(bool forward) {
  // The next control of the window that takes Tab and is not a part of the
  // grid; a window inside the shell keeps Tab among its own controls.
  QWidget* within = window();
  for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (qobject_cast<QMdiSubWindow*>(up->parentWidget()) != nullptr) {
      within = up;
      break;
    }
  }
  QWidget* at = this;
  for (int steps = 0; steps < 10000; ++steps) {
    at = forward ? at->nextInFocusChain() : at->previousInFocusChain();
    if (at == nullptr || at == this) return false;
    if (at == grid_ || grid_->isAncestorOf(at) || !within->isAncestorOf(at)) continue;
    if (at->isVisible() && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus) != 0 && at->focusProxy() == nullptr) {
      at->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return false;
}

QModelIndex GridTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  RowWindow* w = grid_->window_.get();
  if (!w) return QTableView::moveCursor(action, modifiers);
  const int page = std::max(1, grid_->visibleRowCount() - 1);
  switch (action) {
    case MoveDown:
      grid_->skip(1);
      break;
    case MoveUp:
      grid_->skip(-1);
      break;
    case MovePageDown:
      grid_->skip(page);
      break;
    case MovePageUp:
      grid_->skip(-page);
      break;
    case MoveHome:
    case MoveEnd:
      if (!(modifiers & Qt::ControlModifier)) return QTableView::moveCursor(action, modifiers);
      if (action == MoveHome) {
        grid_->goTop();
      } else {
        grid_->goBottom();
      }
      break;
    default:
      return QTableView::moveCursor(action, modifiers);
  }
  const int row = w->currentRow();
  // A move by the keyboard picks the row it lands on, as a click does.
  if (row >= 0) grid_->keyMoved(row, modifiers);
  const int col = currentIndex().isValid() ? currentIndex().column() : grid_->columnOffset();
  return row >= 0 ? model()->index(row, col) : QModelIndex();
}

void GridTableView::keyPressEvent(QKeyEvent* event) {
  if (grid_->runKeyCommand(event)) return;
  const QString text = event->text();
  const bool plainText =
      !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (plainText && grid_->charHandler_ && grid_->charHandler_(text)) return;
  if (event->key() == Qt::Key_Space && grid_->selectionMode() == grid::SelectionMode::kMultiple) {
    grid_->toggleSelection(grid_->currentRecno());
    return;
  }
  QTableView::keyPressEvent(event);
}

void GridTableView::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y() / 120;
  if (steps != 0 && grid_->window_) {
    grid_->window_->scroll(-3L * steps);
    grid_->rowsChanged();
  }
  event->accept();
}

void GridTableView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  QTableView::mousePressEvent(event);
  if (at.isValid() && event->button() == Qt::LeftButton && at.column() >= grid_->columnOffset()) {
    grid_->userSelect(at.row(), event->modifiers());
    emit grid_->cellClicked(grid_->columnOfModel(at.column()));
  }
}

void GridTableView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  if (at.isValid() && at.column() >= grid_->columnOffset()) {
    emit grid_->cellDoubleClicked(grid_->columnOfModel(at.column()));
    return;
  }
  if (at.isValid() && grid_->window_ && at.row() < static_cast<int>(grid_->window_->rows().size())) {
    // The row selector: the row becomes current and its owner is told.
    const uint32_t recno = grid_->window_->rows()[static_cast<size_t>(at.row())].recno;
    const uint32_t before = grid_->currentRecno();
    grid_->window_->setCurrentRow(at.row());
    grid_->syncCurrentIndex();
    grid_->userMoved(static_cast<int>(before));
    emit grid_->selectorDoubleClicked(recno);
    return;
  }
  QTableView::mouseDoubleClickEvent(event);
}

void GridTableView::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex at = indexAt(event->pos());
  QMenu* m = grid_->contextMenu(at.isValid() ? ContextPlace::kData : ContextPlace::kEmpty);
  if (m) m->exec(event->globalPos());
}

void GridTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (grid_->syncing_ || !current.isValid() || !grid_->window_) return;
  if (previous.isValid() && current.row() == previous.row()) return;
  const uint32_t before = grid_->currentRecno();
  grid_->window_->setCurrentRow(current.row());
  grid_->userMoved(static_cast<int>(before));
}

}  // namespace grid
