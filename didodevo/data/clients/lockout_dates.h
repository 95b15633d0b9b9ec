#pragma once
// The lock-out calendar as every date rule asks it: why a day is not
// available, and a date moved onto an available day. The calendar (DATES)
// and its reasons ("LOCK OUT DATE") are answered from memory: read once,
// read again when the calendar file changes (looked at no more than once a
// second) or when this workstation says it changed it.
#include <map>
#include <string>

#include "platform/runtime/date.h"

namespace didodevo {

struct LockOutDay {
  int reason = 0;       // entry of "LOCK OUT DATE"; 0 none chosen
  bool rollex = false;  // "Exclude From Rolling To Next Available Date"
};

// The days and the reason texts by entry number, as the rules take them.
struct LockOutCalendar {
  std::map<runtime::Date, LockOutDay> days;
  std::map<int, std::string> reasons;  // trimmed texts
};

// Why the date is not available within first..last: "Date is prior to
// first available.", "Date is after last available.", "" for a day
// without a lock-out, else its reason ("Not Specified" for none, a number
// the list lacks or a blank entry) followed directly by "(0)" when excluded
// from rolling.
std::string LockOutReason(const LockOutCalendar& calendar, runtime::Date date, runtime::Date first, runtime::Date last);
// The first available day on or after date + n within first..last; the
// blank date ("not available") when none lies there.
runtime::Date AvailableDateForward(const LockOutCalendar& calendar, runtime::Date date, int n, runtime::Date first,
                                   runtime::Date last);
// The n-th available day before the date within first..last, never before
// first; n <= 0 gives the date.
runtime::Date AvailableDateBack(const LockOutCalendar& calendar, runtime::Date date, int n, runtime::Date first,
                                runtime::Date last);
// 0: the date itself; above 0: forward within today .. today + 400; below
// 0: the backward walk within today - 30 .. today.
runtime::Date ShiftAvailableDate(const LockOutCalendar& calendar, runtime::Date date, int n, runtime::Date today);

// The calendar of the data folder, from memory.
const LockOutCalendar& CurrentLockOutCalendar();
// This workstation changed the calendar or its reasons: read them again.
void LockOutDatesChanged();

// The rules on the data folder's calendar, today from the clock.
std::string GETLOCKOUTREASON(runtime::Date date, runtime::Date first, runtime::Date last);
runtime::Date SHIFTAVAILABLEDATE(runtime::Date date, int n);

inline constexpr int kLockOutWindowDays = 400;
inline constexpr const char* kPriorText = "Date is prior to first available.";
inline constexpr const char* kAfterText = "Date is after last available.";
inline constexpr const char* kNotSpecifiedText = "Not Specified";

}  // namespace didodevo
