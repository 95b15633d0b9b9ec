#include "peldll/windows/hover_dialogs.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace peldll {

namespace {
bool PlainEscape(const QKeyEvent* event) {
  return event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
}  // namespace

void HoverDialogWindow::SetCancelButton(QAbstractButton* button) {
  if (button != nullptr) connect(button, &QAbstractButton::clicked, this, &QWidget::close);
}

void HoverDialogWindow::keyPressEvent(QKeyEvent* event) {
  if (PlainEscape(event)) {
    event->accept();
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void HoverDataDialog::keyPressEvent(QKeyEvent* event) {
  if (PlainEscape(event)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace peldll
