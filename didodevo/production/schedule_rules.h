#pragma once
// The rules of an order item's production schedule over plain values: the
// buffer days, a station's processing days, the working days between two
// dates and the backward placing of the stations on them.
#include <array>
#include <functional>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::production {

// The buffer days kept before the wanted date: buffers[0] for up to 3
// stations, buffers[1] for 4 to 7, buffers[2] for more.
int GETOEBUFFER(unsigned stations, const std::array<int, 3>& buffers);

// The days a station needs: quantity / capacity rounded up (0 without
// either), never fewer than the lead days.
int GETPROCESSINGDAYS(int capacity, double quantity, int leadDays);

// True when the works produces on the day (no lock-out date for it).
using WorkingDay = std::function<bool(runtime::Date)>;

// The working days from first to last inclusive, ascending. A blank last
// (no wanted date) runs on from first until the list holds needed days.
// Never empty: when no day of the span is a working day, the first working
// day from first on alone.
std::vector<runtime::Date> AAVAILABLEDAYS(runtime::Date first, unsigned needed, runtime::Date last,
                                          const WorkingDay& working);

struct ScheduleRow {
  double station = 0;    // 0: no station, no date
  int days = 0;          // processing days
  runtime::Date date{};  // placed here
};

// Places the rows (in route order) backwards on the working days: the last
// station its own days before the buffer, each earlier station its own days
// before the next station after it; rows at the same station as the row
// after them share its date; a row that no longer fits gets the first day.
// REQUIRES: workdays is not empty.
void PlaceBackwards(std::vector<ScheduleRow>& rows, const std::vector<runtime::Date>& workdays, int buffer);

// The first working day after day (the estimated delivery date after the
// last station's day), searched at most a year ahead.
runtime::Date NextWorkingDay(runtime::Date day, const WorkingDay& working);

}  // namespace didodevo::production
