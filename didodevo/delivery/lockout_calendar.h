#pragma once
// "Order Entry Lock Out Dates": the lock-out calendar of one year, a row
// per day of the month and a column per month, each locked-out day showing
// its reason and coloured by it; days a month lacks are dark grey and
// weekends light grey. Previous Year / Next Year move the year; "Add
// Weekends And Public Holidays" fills the shown year; Delete removes the
// lock-outs of the selected cells.
#include <QWidget>

class QTableWidget;

namespace delivery {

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
  // Reloads the shown year from the calendar.
  void CHANGEOFDATE();

 private:
  int year_ = 0;
  QTableWidget* grid_ = nullptr;
};

}  // namespace delivery
