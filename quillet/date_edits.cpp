#include "quillet/date_edits.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace quil {

DateSleNoPB::DateSleNoPB(QWidget* owner) : quillet(owner) {
  SetFieldSpec({"DATE", 'D', 8, 0});
  setValue(runtime::Value(runtime::Date()));
  FIRSTDAYOFTHEWEEK = locale().firstDayOfWeek;
}

void DateSleNoPB::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_F4) && !event->isAutoRepeat()) pressed_ = event->key();
  quillet::keyPressEvent(event);
}

void DateSleNoPB::focusOutEvent(QFocusEvent* event) {
  pressed_ = 0;
  quillet::focusOutEvent(event);
}

void DateSleNoPB::keyReleaseEvent(QKeyEvent* event) {
  const bool ownPress = !event->isAutoRepeat() && pressed_ == event->key();
  if (!event->isAutoRepeat()) pressed_ = 0;
  if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_F4) && !ownPress) {
    event->accept();
    return;
  }
  if (!isReadOnly() && event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
    setText(DateText(runtime::Date::Today()));
    markEdited();
    return;
  }
  if (!isReadOnly() && event->key() == Qt::Key_F4) {
    ShowCalendar();
    return;
  }
  quillet::keyReleaseEvent(event);
}

DateSle::DateSle(QWidget* owner) : DateSleNoPB(owner) { AssignImage("quil_CALUP"); }

}  // namespace quil
