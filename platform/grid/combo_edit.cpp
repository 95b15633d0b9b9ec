#include "platform/grid/combo_edit.h"

#include <QKeyEvent>
#include <QToolButton>

namespace grid {

ComboEdit::ComboEdit(QWidget* parent) : QLineEdit(parent) {
  button_ = new QToolButton(this);
  button_->setArrowType(Qt::DownArrow);
  button_->setCursor(Qt::ArrowCursor);
  button_->setFocusPolicy(Qt::NoFocus);
  connect(button_, &QToolButton::clicked, this, [this] {
    if (!isReadOnly()) OnChoiceOpen();
  });
}

void ComboEdit::CloseChoice(bool accept) {
  accepted_ = accept;
  if (choice_) {
    QWidget* c = choice_;
    choice_ = nullptr;
    c->close();
  }
  emit choiceClosed(accept);
}

void ComboEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier) && !isReadOnly()) {
    OnChoiceOpen();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void ComboEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  const int w = height();
  button_->setGeometry(width() - w, 0, w, height());
  setTextMargins(0, 0, w, 0);
}

}  // namespace grid
