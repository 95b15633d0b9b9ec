#pragma once
// PECalendar: the month calendar drawn by the library: a header with the
// month, the year and two arrows, the weekday captions (weekend days in
// red) and six weeks of day numbers; the current date highlighted, days
// outside the allowed range grey, holidays filled in their colour with a
// tool tip. Keys: Page Up / Page Down a month, Home / End the first / last
// day, the arrows a day or a week; Enter chooses, Escape closes without a
// choice; a click on the header arrows steps a month, on the month name
// opens the month menu, on the year opens the year editor; a click on a
// day moves there, a double click chooses it.
//
// dlgPECalendar: the modal dialog around it that a date edit opens; the
// chosen date is DSELECTED (empty: none).
#include <QDialog>
#include <QPointer>
#include <QSpinBox>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "quillet/calendar_model.h"
#include "quillet/quillet_edit.h"

namespace quil {

// A window that gives the calendar its holidays as the month or the day
// changes, and hears right clicks on holidays. nullopt keeps the list.
class CalendarOwner {
 public:
  virtual ~CalendarOwner() = default;
  virtual std::optional<std::vector<Holiday>> onDayMove(runtime::Date) { return std::nullopt; }
  virtual std::optional<std::vector<Holiday>> onMonthYearMove(runtime::Date) { return std::nullopt; }
  virtual void onHolidayDateRightClick(QObject* calendar, runtime::Date) {}
};

class PECalendar : public QWidget {
  Q_OBJECT

 public:
  explicit PECalendar(QWidget* owner);

  CalendarModel& model() { return model_; }
  const CalendarModel& model() const { return model_; }
  runtime::Date CurrentDate() const { return model_.current(); }
  void SetCurrentDate(runtime::Date d);
  void FirstDayoftheweek(int day);
  int FirstDayOfWeek() const { return model_.firstDay(); }
  void SetDateRange(std::shared_ptr<wmDateRange> range);
  void SetHoliday(std::vector<Holiday> holidays);
  int CurrentColumnNumber() const { return model_.column(model_.current()); }
  int CurrentRowNumber() const { return model_.row(model_.current()); }
  CalendarGeometry geometry() const { return CalendarGeometry(size()); }
  // The header boxes of the month name and the year, as last drawn.
  QRect monthBox() const { return rcMonth_; }
  QRect yearBox() const { return rcYear_; }
  // The year editor while it is open; nullptr otherwise.
  QSpinBox* yearEditor() const { return yearEdit_; }
  void EditYear();
  // Applies and closes the year editor (the year must lie in the span).
  void handleYearSLE();
  void MoveMonthTo(int month);

 signals:
  // Enter or a double click on a day: the date is chosen.
  void chosen(runtime::Date date);
  // Escape: no choice.
  void cancelled();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void askOwner(bool monthMoved);
  void EditMonth();
  CalendarOwner* owner() const;

  CalendarModel model_;
  QRect rcMonth_, rcYear_;
  QPointer<QSpinBox> yearEdit_;
  runtime::Date pointed_;
};

class dlgPECalendar : public QDialog, public CalendarResult, public CalendarOwner {
  Q_OBJECT

 public:
  // owner: the edit's window; edit: the date edit that opens it.
  dlgPECalendar(QWidget* owner, quillet& edit);
  PECalendar* Calendar() const { return calendar_; }
  quillet* ODATESLE = nullptr;

  std::optional<std::vector<Holiday>> onDayMove(runtime::Date d) override;
  std::optional<std::vector<Holiday>> onMonthYearMove(runtime::Date d) override;
  void onHolidayDateRightClick(QObject* calendar, runtime::Date d) override;

 private:
  CalendarOwner* Asked() const;
  PECalendar* calendar_;
  QPointer<QWidget> owner_;
};

}  // namespace quil
