#include "quillet/calendar_model.h"

#include <algorithm>

#include "platform/runtime/strfuncs.h"

namespace quil {

CalendarModel::CalendarModel() : current_(runtime::Date::Today()) {}

void CalendarModel::setFirstDay(int day) {
  if (day >= 1 && day <= 7) firstDay_ = day;
}

void CalendarModel::setRange(std::shared_ptr<wmDateRange> range) {
  range_ = std::move(range);
  if (!range_ || range_->contains(current_)) return;
  current_ = !range_->Max().isBlank() ? range_->Max() : range_->Min();
}

int CalendarModel::isInHoliday(runtime::Date d) const {
  for (size_t i = 0; i < holidays_.size(); ++i) {
    if (holidays_[i].date == d) return static_cast<int>(i) + 1;
  }
  return 0;
}

QColor CalendarModel::holidayColour(int row) const {
  const QColor grey(160, 160, 160);
  if (row < 1 || row > static_cast<int>(holidays_.size())) return grey;
  std::vector<std::string> parts;
  std::string chunk;
  for (char c : holidays_[static_cast<size_t>(row - 1)].colour + ",") {
    if (c == ',') {
      parts.push_back(runtime::AllTrim(chunk));
      chunk.clear();
    } else {
      chunk += c;
    }
  }
  if (!parts.empty() && parts.back().empty()) parts.pop_back();
  if (parts.size() != 3) return grey;
  auto part = [&](size_t i) { return std::clamp(static_cast<int>(runtime::Val(parts[i])), 0, 255); };
  return QColor(part(0), part(1), part(2));
}

int CalendarModel::column(runtime::Date d) const {
  int c = d.dayOfWeek() + 1 - firstDay_;
  if (c <= 0) c += 7;
  return c;
}

int CalendarModel::row(runtime::Date d) const {
  const runtime::Date first = FirstDayofMonth(current_);
  return (d.day() + column(first) - 2) / 7 + 1;
}

runtime::Date CalendarModel::dateAt(int r, int c) const {
  const runtime::Date first = FirstDayofMonth(current_);
  return first.addDays(r * 7 + c - column(first) - 7);
}

std::string CalendarModel::caption(int k) const {
  // 20 October 1996 was a Sunday.
  const int dow = (firstDay_ - 1 + k) % 7 + 1;
  return runtime::Left(runtime::CDow(dow), 3);
}

bool CalendarModel::weekend(int k) const {
  const int dow = (firstDay_ - 1 + k) % 7 + 1;
  return dow == 1 || dow == 7;
}

void CalendarModel::setCurrent(runtime::Date d) {
  if (!d.isBlank()) current_ = d;
}

bool CalendarModel::moveTo(runtime::Date d) {
  if (d.isBlank() || !allowed(d)) return false;
  current_ = d;
  return true;
}

bool CalendarModel::moveDays(int n) { return moveTo(current_.addDays(n)); }

bool CalendarModel::moveMonths(int n) {
  const int y = current_.year(), m = current_.month(), d = current_.day();
  runtime::Date target;
  if (m + n >= 1 && m + n <= 12) {
    target = runtime::Date::FromYmd(y, m + n, d);
    if (target.isBlank()) target = LastDayofMonth(runtime::Date::FromYmd(y, m + n, 1));
  } else if (m + n > 12) {
    target = runtime::Date::FromYmd(y + 1, 1, d);
  } else {
    target = runtime::Date::FromYmd(y - 1, 12, d);
  }
  return moveTo(target);
}

bool CalendarModel::moveYears(int n) {
  const int y = current_.year() + n, m = current_.month(), d = current_.day();
  runtime::Date target = runtime::Date::FromYmd(y, m, d);
  if (target.isBlank() && m == 2 && d == 29 && !IsLeapYear(y)) target = runtime::Date::FromYmd(y, 2, 28);
  return moveTo(target);
}

int CalendarModel::minYear() const { return range_ && !range_->Min().isBlank() ? range_->Min().year() : 1752; }

int CalendarModel::maxYear() const { return range_ && !range_->Max().isBlank() ? range_->Max().year() : 2999; }

bool CalendarModel::setYear(int year) {
  if (year < minYear() || year > maxYear()) return false;
  return moveYears(year - current_.year());
}

void CalendarModel::firstOfMonth() {
  runtime::Date t = FirstDayofMonth(current_);
  if (range_ && !range_->contains(t) && !range_->Min().isBlank()) t = range_->Min();
  if (allowed(t)) current_ = t;
}

void CalendarModel::lastOfMonth() {
  runtime::Date t = LastDayofMonth(current_);
  if (range_ && !range_->contains(t) && !range_->Max().isBlank()) t = range_->Max();
  if (allowed(t)) current_ = t;
}

CalendarGeometry::CalendarGeometry(QSize size) {
  gridWidth = (size.width() / 7) * 7;
  gridHeight = ((size.height() - header) / 6) * 6;
  columnWidth = gridWidth / 7;
  rowHeight = gridHeight / 7;
}

QRect CalendarGeometry::cell(int row, int column) const {
  return QRect((column - 1) * columnWidth, header + row * rowHeight + 2, columnWidth, rowHeight);
}

bool CalendarGeometry::hit(QPoint p, int* row, int* column) const {
  if (columnWidth <= 0 || rowHeight <= 0) return false;
  const int r = (p.y() - header) / rowHeight;
  const int c = p.x() / columnWidth + 1;
  if (p.y() <= header + rowHeight || r <= 0 || c <= 0) return false;
  *row = r;
  *column = c;
  return true;
}

}  // namespace quil
