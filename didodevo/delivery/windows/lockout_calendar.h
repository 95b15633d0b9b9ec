#pragma once
// "Order Entry Lock Out Dates": the lock-out calendar of one year, a row
// per day of the month and a column per month, each locked-out day showing
// its reason and coloured by it; days a month lacks are dark grey and
// weekends light grey. Previous Year / Next Year move the year; "Add
// Weekends And Public Holidays" fills the shown year; Delete removes the
// lock-outs of the selected cells; Add gives the selected days one reason
// and a double click opens the day's form.
#include <QWidget>
#include <vector>

#include "platform/runtime/date.h"

class QTableWidget;

namespace didodevo::delivery {

class LOCKOUTDATELIST : public QWidget {
  Q_OBJECT

 public:
  explicit LOCKOUTDATELIST(QWidget* owner = nullptr);

  QTableWidget* grid() const { return grid_; }
  int shownYear() const { return year_; }

 public slots:
  void SHOWPREVIOUSYEAR();
  void SHOWNEXTYEAR();
  void ADDWEEKENDS();
  void DELETERECORD();
  // The reason form over the selected days.
  void ADDRECORD();
  // The date form of a day of the shown year (row 0 is the 1st, column m month m).
  void EDITDAY(int row, int column);
  // Reloads the shown year from the calendar.
  void CHANGEOFDATE();

 public:
  // The selected cells' days that exist, in calendar order.
  std::vector<runtime::Date> SelectedDays() const;

 private:
  int year_ = 0;
  QTableWidget* grid_ = nullptr;
};

}  // namespace didodevo::delivery
