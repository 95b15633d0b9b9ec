#pragma once
// DATESONE ("Date Selection"): one date on a month calendar, handed back to
// the opener. DATESTWO ("Select Dates"): a start and an end date on two
// calendars, written straight into the opener's date properties SDATE and
// EDATE when "Select" is pressed.
#include <QCalendarWidget>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <string>

#include "platform/runtime/date.h"

namespace didodevo {

class DATESONE : public QDialog {
  Q_OBJECT

 public:
  explicit DATESONE(QWidget* owner = nullptr);
  QCalendarWidget* MDATE = nullptr;
  QPushButton* selectButton = nullptr;
  QPushButton* cancelButton = nullptr;
  void SELECTBUTTON() { done(1); }
  void CANCELBUTTON() { done(0); }
  // The date chosen in the calendar.
  runtime::Date DATERETURN() const;
};

// DATESONE over owner, captioned caption (none: "Date Selection"), shown
// until the user chooses: its date after Select, the blank date after
// Cancel (settings/windows/date_asker.h offers it by name).
runtime::Date AskOneDate(QWidget* owner, const std::string& caption);

class DATESTWO : public QDialog {
  Q_OBJECT

 public:
  // caller: the window whose SDATE and EDATE (QDate properties) it shows and sets.
  DATESTWO(QWidget* owner, QObject* caller);
  QCalendarWidget* STARTDATE = nullptr;
  QCalendarWidget* ENDDATE = nullptr;
  QPushButton* selectButton = nullptr;
  QPushButton* cancelButton = nullptr;
  // Writes both dates into the caller and closes; the order of the two is
  // not checked.
  void SAVEBUTTON();

 private:
  QPointer<QObject> caller_;
};

}  // namespace didodevo
