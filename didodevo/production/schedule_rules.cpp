/*
 * Works out a schedule's days from plain values, without opening a table. AAVAILABLEDAYS turns a
 * span into an ascending list of working days, and PlaceBackwards walks the rows from last to
 * first, holding a one-based position in such a list. The calendar comes in as the WorkingDay
 * callback, asked day by day.
 */
#include "didodevo/production/schedule_rules.h"

#include <algorithm>
#include <cmath>

namespace didodevo::production {

namespace {
// A calendar of lock-outs without end must not hang the schedule.
constexpr int kLongestSearch = 366;
}  // namespace

int GETOEBUFFER(unsigned stations, const std::array<int, 3>& buffers) {
  if (stations > 7) return buffers[2];
  if (stations > 3) return buffers[1];
  return buffers[0];
}

int GETPROCESSINGDAYS(int capacity, double quantity, int leadDays) {
  int work = 0;
  // The small subtraction keeps a quotient a hair above a whole number from costing an extra day:
  // 30 at 10 a day stays 3, while 25 rounds up to 3.
  if (capacity != 0 && quantity != 0) work = static_cast<int>(std::ceil(quantity / capacity - 1e-9));
  return std::max(leadDays, work);
}

std::vector<runtime::Date> AAVAILABLEDAYS(runtime::Date first, unsigned needed, runtime::Date last,
                                          const WorkingDay& working) {
  std::vector<runtime::Date> days;
  if (last.isBlank()) {
    // No wanted date: as soon as the work can be done.
    runtime::Date d = first;
    for (int i = 0; days.size() < std::max(needed, 1u) && i < kLongestSearch + static_cast<int>(needed); ++i) {
      if (working(d)) days.push_back(d);
      d = d.addDays(1);
    }
  } else {
    // When last lies before first this loop does not run, and the empty list is filled below.
    for (runtime::Date d = first; d <= last; d = d.addDays(1)) {
      if (working(d)) days.push_back(d);
    }
  }
  // Never a lock-out day, even when the span holds no working day.
  if (days.empty()) days.push_back(working(first) ? first : NextWorkingDay(first, working));
  return days;
}

void PlaceBackwards(std::vector<ScheduleRow>& rows, const std::vector<runtime::Date>& workdays, int buffer) {
  const int length = static_cast<int>(workdays.size());
  int needed = 0;
  for (const ScheduleRow& r : rows) needed += r.days;
  int position = length;
  // The buffer is dropped when the list is too short for it. With 10 workdays, two stations of 2
  // and 3 days and a buffer of 2, position starts at 8; the later station gets the 5th day, the
  // earlier the 3rd.
  if (length - needed >= buffer) position = length - buffer;
  // Keeps the index inside workdays, for instance when no days are needed and the buffer is as
  // long as the list, which would give position 0.
  if (position < 1 || position > length) position = length;
  runtime::Date current = workdays[position - 1];
  double last = 0;
  bool any = false;
  int sum = 0;
  for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
    if (r->station == 0) {
      r->date = runtime::Date();
      continue;
    }
    sum += r->days;
    if (any && r->station == last) {
      r->date = current;
      continue;
    }
    position = std::max(position - sum, 1);
    current = workdays[position - 1];
    r->date = current;
    sum = 0;
    last = r->station;
    any = true;
  }
}

runtime::Date NextWorkingDay(runtime::Date day, const WorkingDay& working) {
  runtime::Date d = day.addDays(1);
  for (int i = 0; i < kLongestSearch && !working(d); ++i) d = d.addDays(1);
  return d;
}

}  // namespace didodevo::production
