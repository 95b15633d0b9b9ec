#include "didodevo/data/clients/lockout_dates.h"

#include <chrono>
#include <filesystem>
#include <mutex>

#include "didodevo/data/clients/dates.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/paths.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

using Clock = std::chrono::steady_clock;

struct Cache {
  std::mutex mutex;
  LockOutCalendar calendar;
  bool loaded = false;
  std::string folder;
  std::filesystem::file_time_type stamp{};
  Clock::time_point looked{};
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::filesystem::file_time_type StampOf(const std::string& folder) {
  std::error_code ec;
  for (const char* name : {"DATES.DBF", "DATES.dbf", "dates.dbf"}) {
    const auto t = std::filesystem::last_write_time(std::filesystem::path(folder) / name, ec);
    if (!ec) return t;
  }
  return {};
}

LockOutCalendar Read() {
  LockOutCalendar c;
  DATES dates;
  for (bool more = dates.goTop(); more && !dates.eof(); more = dates.skip(1)) {
    if (dates.deleted()) continue;
    const runtime::Value when = dates.fieldGet("LOCKDATE");
    if (!when.isDate() || when.date().isBlank()) continue;
    const runtime::Value reason = dates.fieldGet("REASON");
    const runtime::Value rollex = dates.fieldGet("ROLLEX");
    c.days[when.date()] = {reason.isNumber() ? static_cast<int>(reason.number()) : 0,
                           rollex.isLogic() && rollex.logic()};
  }
  const runtime::Array list = pel3dll::TableExpand("LOCK OUT DATE", 2);
  for (size_t i = 1; i <= list.size(); ++i) c.reasons[static_cast<int>(i)] = pel3dll::TableGet(list, double(i));
  return c;
}

}  // namespace

std::string LockOutReason(const LockOutCalendar& calendar, runtime::Date date, runtime::Date first,
                          runtime::Date last) {
  if (date < first) return kPriorText;
  if (date > last) return kAfterText;
  const auto day = calendar.days.find(date);
  if (day == calendar.days.end()) return {};
  // A day with a record is locked out whatever its reason number: one the
  // list lacks, or a blank entry, reads as no reason rather than available.
  std::string text;
  if (const auto r = calendar.reasons.find(day->second.reason); r != calendar.reasons.end())
    text = runtime::AllTrim(r->second);
  if (text.empty()) text = kNotSpecifiedText;
  if (day->second.rollex) text += "(0)";
  return text;
}

runtime::Date AvailableDateForward(const LockOutCalendar& calendar, runtime::Date date, int n, runtime::Date first,
                                   runtime::Date last) {
  runtime::Date d = date.addDays(n);
  if (d < first) d = first;  // days before the window are never available
  for (; d <= last; d = d.addDays(1))
    if (LockOutReason(calendar, d, first, last).empty()) return d;
  return {};
}

runtime::Date AvailableDateBack(const LockOutCalendar& calendar, runtime::Date date, int n, runtime::Date first,
                                runtime::Date last) {
  runtime::Date d = date;
  while (n > 0) {
    d = d.addDays(-1);
    if (d <= first) break;
    if (LockOutReason(calendar, d, first, last).empty()) --n;
  }
  return d;
}

runtime::Date ShiftAvailableDate(const LockOutCalendar& calendar, runtime::Date date, int n, runtime::Date today) {
  if (n == 0) return date;
  if (n > 0) return AvailableDateForward(calendar, date, n, today, today.addDays(kLockOutWindowDays));
  return AvailableDateBack(calendar, date, n, today.addDays(-30), today);
}

const LockOutCalendar& CurrentLockOutCalendar() {
  Cache& c = TheCache();
  std::lock_guard<std::mutex> hold(c.mutex);
  const Clock::time_point now = Clock::now();
  // Another data folder is another calendar at once, not after a second.
  const std::string folder = pel3dll::SetDataPath();
  if (c.loaded && folder == c.folder && now - c.looked < std::chrono::seconds(1)) return c.calendar;
  const auto stamp = StampOf(folder);
  c.looked = now;
  if (!c.loaded || folder != c.folder || stamp != c.stamp) {
    c.calendar = Read();
    c.folder = folder;
    c.stamp = stamp;
    c.loaded = true;
  }
  return c.calendar;
}

void LockOutDatesChanged() {
  Cache& c = TheCache();
  std::lock_guard<std::mutex> hold(c.mutex);
  c.loaded = false;
}

std::string GETLOCKOUTREASON(runtime::Date date, runtime::Date first, runtime::Date last) {
  return LockOutReason(CurrentLockOutCalendar(), date, first, last);
}

runtime::Date SHIFTAVAILABLEDATE(runtime::Date date, int n) {
  return ShiftAvailableDate(CurrentLockOutCalendar(), date, n, runtime::Date::Today());
}

}  // namespace didodevo
