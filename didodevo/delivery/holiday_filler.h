#pragma once
// The year calendar's "Add Weekends And Public Holidays": every Saturday and
// Sunday of a year as "Week End", and the fixed public holidays (1 and 26
// January, 25 April, 25 and 26 December) as "Public Holiday", a holiday on
// a weekend moved to the next weekday that no other holiday has taken.
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::delivery {

struct FilledDay {
  runtime::Date date;
  bool holiday = false;  // else a weekend day

  friend bool operator==(const FilledDay&, const FilledDay&) = default;
};

// The days of a year, in date order, one entry a date. A holiday's own
// weekend day gets no entry.
std::vector<FilledDay> WeekendAndHolidayDays(int year);

struct FillResult {
  bool reasons = false;  // both reasons found or added to "LOCK OUT DATE"
  int written = 0;
  int refused = 0;  // days not written: the calendar's lock or a write refused (told)
};

// Writes the days of the year into the lock-out calendar (a day's record
// updated, else added; ROLLEX left as it was), adding the two reasons to
// "LOCK OUT DATE" when they are missing; every day or none, in one change
// under the calendar's file lock. Nothing when a reason has no place.
FillResult FillWeekendsAndHolidays(int year);

}  // namespace didodevo::delivery
