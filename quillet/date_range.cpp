#include "quillet/date_range.h"

namespace quil {

namespace {
runtime::Date Limit(const runtime::Value& v) {
  if (v.isDate()) return v.date();
  if (v.isText()) return runtime::CTOD(v.text());
  return {};
}
}  // namespace

wmDateRange::wmDateRange(const runtime::Value& minimum, const runtime::Value& maximum)
    : dMin_(Limit(minimum)), dMax_(Limit(maximum)) {}

bool wmDateRange::contains(runtime::Date d) const {
  if (!dMin_.isBlank() && d < dMin_) return false;
  if (!dMax_.isBlank() && d > dMax_) return false;
  return true;
}

runtime::Date DateDec(runtime::Date d, unsigned n) { return d.addDays(-static_cast<int32_t>(n & 0xFFFF)); }

runtime::Date FirstDayofMonth(runtime::Date d) { return d.isBlank() ? d : d.addDays(1 - d.day()); }

runtime::Date LastDayofMonth(runtime::Date d) {
  if (d.isBlank()) return d;
  const int y = d.month() == 12 ? d.year() + 1 : d.year();
  const int m = d.month() == 12 ? 1 : d.month() + 1;
  return DateDec(runtime::Date::FromYmd(y, m, 1), 1);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int FirstDayOfWeek(runtime::Date d) { return FirstDayofMonth(d).dayOfWeek(); }

}  // namespace quil
