#include "peldll/app/menu_bar_rows.h"
#include "platform/gui/command_timer.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace peldll {

MenuBarRows::MenuBarRows(QMainWindow* shell, QMenuBar* bar) : QObject(bar), shell_(shell), bar_(bar) {
  row_ = new QToolBar(shell);
  row_->setObjectName("MENUBARROW");
  row_->setMovable(false);
  row_->setFloatable(false);
  row_->toggleViewAction()->setVisible(false);
  more_ = new QMenuBar(row_);
  more_->setObjectName("MENUBARROW2");
  more_->setNativeMenuBar(false);
  row_->addWidget(more_);
  // Above the module's toolbar, right under the menu bar.
  const QList<QToolBar*> bars = shell->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
  QToolBar* first = nullptr;
  for (QToolBar* b : bars) {
    if (b != row_ && shell->toolBarArea(b) == Qt::TopToolBarArea) {
      first = b;
      break;
    }
  }
  if (first != nullptr) {
    shell->insertToolBar(first, row_);
    shell->insertToolBarBreak(first);
  } else {
    shell->addToolBar(Qt::TopToolBarArea, row_);
    shell->addToolBarBreak(Qt::TopToolBarArea);
  }
  row_->hide();
  bar->installEventFilter(this);
  LayLater();
}

MenuBarRows::~MenuBarRows() {
  // The shell takes a deleted tool bar out of its layout itself (also
  // while it is itself being destroyed, when no call into it is safe).
  if (!row_.isNull()) row_->deleteLater();
}

bool MenuBarRows::eventFilter(QObject* watched, QEvent* event) {
  if (watched == bar_) {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::ActionAdded:
      case QEvent::ActionRemoved:
      case QEvent::ActionChanged:
      case QEvent::Show:
        LayLater();
        break;
      default:
        break;
    }
  } else if (event->type() == QEvent::Show) {
    // The overflow button: what it would list stands on the second row.
    LayLater();
  }
  return false;
}

void MenuBarRows::LayLater() {
  if (queued_) return;
  queued_ = true;
  gui::Later(this, [this] {
    queued_ = false;
    Lay();
  });
}

void MenuBarRows::Lay() {
  if (row_.isNull() || more_.isNull()) return;
  QList<QAction*> overflow;
  for (QAction* a : bar_->actions()) {
    if (!a->isVisible() || a->isSeparator()) continue;
    const QRect at = bar_->actionGeometry(a);
    if (!at.isValid() || !bar_->rect().contains(at)) overflow << a;
  }
  if (more_->actions() != overflow) {
    more_->clear();
    more_->addActions(overflow);
  }
  const bool wanted = !overflow.isEmpty() && bar_->isVisible();
  if (row_->isVisible() != wanted) row_->setVisible(wanted);
  if (auto* extension = bar_->findChild<QToolButton*>("qt_menubar_ext_button")) {
    extension->removeEventFilter(this);
    extension->installEventFilter(this);
    if (wanted && extension->isVisible()) extension->hide();
  }
}

}  // namespace peldll
