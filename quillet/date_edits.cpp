#include "quillet/date_edits.h"

#include <QKeyEvent>

namespace quil {

DateSleNoPB::DateSleNoPB(QWidget* owner) : quillet(owner) {
  SetFieldSpec({"DATE", 'D', 8, 0});
  setValue(runtime::Value(runtime::Date()));
  FIRSTDAYOFTHEWEEK = locale().firstDayOfWeek;
}

void DateSleNoPB::keyReleaseEvent(QKeyEvent* event) {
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
