#pragma once
// wmDateRange, the inclusive range of dates an edit and its calendar allow,
// and the library's date functions. An empty lower limit sets no lower
// bound; an empty upper limit sets no upper bound.
#include <memory>
#include <string>

#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace quil {

class wmDateRange {
 public:
  // Each limit: a date as it is, a text converted "dd/mm/yyyy"; anything
  // else (nil, a number, a text that is no date) is the empty limit.
  wmDateRange(const runtime::Value& minimum = {}, const runtime::Value& maximum = {});

  runtime::Date Min() const { return dMin_; }
  runtime::Date Max() const { return dMax_; }
  void SetMin(runtime::Date d) { dMin_ = d; }
  void SetMax(runtime::Date d) { dMax_ = d; }
  bool contains(runtime::Date d) const;

 private:
  runtime::Date dMin_;
  runtime::Date dMax_;
};

// The date n days earlier (n counted as an unsigned 16-bit number).
runtime::Date DateDec(runtime::Date d, unsigned n);
runtime::Date FirstDayofMonth(runtime::Date d);
runtime::Date LastDayofMonth(runtime::Date d);
bool IsLeapYear(int year);
// Weekday (1 = Sunday ... 7 = Saturday) of the first day of d's month.
int FirstDayOfWeek(runtime::Date d);

}  // namespace quil
