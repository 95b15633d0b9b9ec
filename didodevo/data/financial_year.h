#pragma once
// The financial year runs from July to June, as the sales and volume reports'
// month columns do.

namespace didodevo {

// A calendar month (1 January .. 12 December) counted from July: July 0,
// June 11.
constexpr int MonthFromJuly(int calendarMonth) { return calendarMonth >= 7 ? calendarMonth - 7 : calendarMonth + 5; }

}  // namespace didodevo
