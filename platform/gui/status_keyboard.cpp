#include "platform/gui/status_keyboard.h"

#include <QApplication>
#include <QKeyEvent>

namespace gui {

namespace {
QString Indicator(const char* name, bool on) {
  return on ? QString::fromLatin1(name) : QStringLiteral("<span style=\"color:#909090\">%1</span>").arg(name);
}
}  // namespace

StatusKeyboard::StatusKeyboard(QWidget* parent) : QLabel(parent) {
  setObjectName("KEYBOARD");
  setTextFormat(Qt::RichText);
  setToolTip("Caps Lock And Num Lock");
  setState(false, false);
  qApp->installEventFilter(this);
}

StatusKeyboard::~StatusKeyboard() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

void StatusKeyboard::setState(bool capsLock, bool numLock) {
  caps_ = capsLock;
  num_ = numLock;
  setText(Indicator("CAPS", caps_) + "&nbsp;&nbsp;" + Indicator("NUM", num_));
}

bool StatusKeyboard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const quint32 bits = key->nativeModifiers();
    // A lock key's own press still reports the state before it.
    if (event->type() == QEvent::KeyRelease || (key->key() != Qt::Key_CapsLock && key->key() != Qt::Key_NumLock)) {
      const bool caps = (bits & kCapsLockBit) != 0, num = (bits & kNumLockBit) != 0;
      if (caps != caps_ || num != num_) setState(caps, num);
    }
  }
  return QLabel::eventFilter(watched, event);
}

}  // namespace gui
