#pragma once
// The date edits the forms place: DateSleNoPB (a date edit) and DateSle
// (the same with the calendar button). Releasing the space bar puts
// today's date, releasing F4 opens the calendar; the context menu offers
// "&Today" and "&Calendar...". A read-only date edit changes by none of them.
#include "quillet/quillet_edit.h"

namespace quil {

class DateSleNoPB : public quillet {
  Q_OBJECT
 public:
  explicit DateSleNoPB(QWidget* owner = nullptr);

 protected:
  // Space and F4 act on their release only after their press came here: a
  // key pressed elsewhere, whose press moved the focus here, changes nothing.
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int pressed_ = 0;
};

class DateSle : public DateSleNoPB {
  Q_OBJECT
 public:
  explicit DateSle(QWidget* owner = nullptr);
};

}  // namespace quil
