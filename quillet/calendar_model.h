#pragma once
// What the month calendar shows and how its current date moves, without
// drawing: the seven columns for any first day of the week (1 = Sunday ...
// 7 = Saturday), the weekend columns, the cell of each day, the moves by
// days, months and years within an optional date range, and the holiday
// list (date, tool tip, optional "r,g,b" colour).
//
// Layout in pixels from the control's size: a 25-pixel header, a grid of
// seven columns and seven rows (weekday captions, then six weeks).
#include <QColor>
#include <QRect>
#include <QSize>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/date.h"
#include "quillet/date_range.h"

namespace quil {

struct Holiday {
  runtime::Date date;
  std::string tip;
  std::string colour;  // "r,g,b"; empty or malformed: grey
};

class CalendarModel {
 public:
  CalendarModel();

  runtime::Date current() const { return current_; }
  int shownYear() const { return current_.year(); }
  int shownMonth() const { return current_.month(); }

  // 1 to 7; other values are ignored.
  void setFirstDay(int day);
  int firstDay() const { return firstDay_; }

  // The range shared with the edit (nullptr: none). A current date outside
  // it moves to the range's maximum (the minimum when there is no maximum).
  void setRange(std::shared_ptr<wmDateRange> range);
  const std::shared_ptr<wmDateRange>& range() const { return range_; }
  bool allowed(runtime::Date d) const { return !range_ || range_->contains(d); }

  void setHolidays(std::vector<Holiday> h) { holidays_ = std::move(h); }
  const std::vector<Holiday>& holidays() const { return holidays_; }
  // 1-based row of the first holiday on d; 0 when none.
  int isInHoliday(runtime::Date d) const;
  QColor holidayColour(int row) const;

  // --- layout of the month on show
  // Column (1..7) of a date.
  int column(runtime::Date d) const;
  // Week row (1..6) of a date of the shown month.
  int row(runtime::Date d) const;
  // The date in a week row and column (neighbouring months' dates outside
  // the month, and the dates that follow for column 8 or row 7).
  runtime::Date dateAt(int row, int column) const;
  // The three-letter caption of column k (0..6) and whether it is a
  // weekend day (Saturday or Sunday, whatever the first day).
  std::string caption(int k) const;
  bool weekend(int k) const;

  // --- moves (each refused silently when the target is outside the range)
  void setCurrent(runtime::Date d);  // no range check
  bool moveDays(int n);
  bool moveMonths(int n);
  bool moveYears(int n);
  // To the year given; refused for a year outside the year span.
  bool setYear(int year);
  void firstOfMonth();
  void lastOfMonth();
  // The years the year editor accepts: 1752 to 2999, or the range's years.
  int minYear() const;
  int maxYear() const;

 private:
  bool moveTo(runtime::Date d);

  runtime::Date current_;
  int firstDay_ = 2;
  std::shared_ptr<wmDateRange> range_;
  std::vector<Holiday> holidays_;
};

// The pixel layout of a calendar control of a given size.
struct CalendarGeometry {
  explicit CalendarGeometry(QSize size);
  int header = 25;
  int gridWidth = 0;   // multiple of 7
  int gridHeight = 0;  // multiple of 6
  int columnWidth = 0;
  int rowHeight = 0;
  // The text rectangle of week row r (1..6) and column c (1..7); row 0 is
  // the weekday captions.
  QRect cell(int row, int column) const;
  // Row and column under a point (y counted down); false above the first week.
  bool hit(QPoint p, int* row, int* column) const;
};

}  // namespace quil
