#pragma once
// The two forms of the lock-out calendar: LOCKOUTDATEFORM ("Lock Out Date
// Details") locks out one day with a reason and the roll exclusion;
// LOCKOUTYEARFORM ("Order Entry Lock Out Date Reason") gives one reason to
// every day selected in the calendar. A refused lock keeps the form open
// with what was chosen.
#include <QDialog>
#include <vector>

#include "platform/runtime/date.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;

namespace didodevo::delivery {

// Locks out the day: its record changed when the day has one, else added.
// False when refused (told).
bool SaveLockOutDay(runtime::Date day, int reason, bool rollex);
// The reason into every day given: REASON only on a day already locked
// out (its exclusion kept), a new record otherwise; every day or none, in
// one change under the file lock a day's save takes. The days written.
int SetLockOutReason(const std::vector<runtime::Date>& days, int reason);

// The reasons of "LOCK OUT DATE" that have a text, sorted, the entry number as data.
void FillReasons(QComboBox* box);

class LOCKOUTDATEFORM : public QDialog {
  Q_OBJECT

 public:
  LOCKOUTDATEFORM(QWidget* owner, runtime::Date day);
  QCalendarWidget* MLOCKDATE = nullptr;
  QComboBox* MREASON = nullptr;
  QCheckBox* MROLLEX = nullptr;

 public slots:
  bool SAVERECORD();
  void SAVEBUTTON();
  void SAVEADDBUTTON() { (void)SAVERECORD(); }
  void CANCELBUTTON() { reject(); }
};

class LOCKOUTYEARFORM : public QDialog {
  Q_OBJECT

 public:
  // days: the calendar's selected days that exist.
  LOCKOUTYEARFORM(QWidget* owner, std::vector<runtime::Date> days);
  QComboBox* MREASON = nullptr;

 public slots:
  void SAVEBUTTON();
  void CANCELBUTTON() { reject(); }

 private:
  std::vector<runtime::Date> days_;
};

}  // namespace didodevo::delivery
