#include "didodevo/delivery/holiday_filler.h"

#include <algorithm>
#include <set>

#include "didodevo/data/clients/dates.h"
#include "didodevo/data/clients/lockout_dates.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/tables/tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

namespace {

constexpr int kSunday = 1;
constexpr int kSaturday = 7;

bool Weekend(runtime::Date d) { return d.dayOfWeek() == kSunday || d.dayOfWeek() == kSaturday; }

// The first entry of "LOCK OUT DATE" with that text (any letter case).
int EntryOf(const std::string& text) {
  const runtime::Array list = pel3dll::TableExpand("LOCK OUT DATE", 1);
  for (size_t i = 1; i <= list.size(); ++i)
    if (runtime::Upper(pel3dll::TableGet(list, double(i))) == runtime::Upper(text)) return static_cast<int>(i);
  return 0;
}

// The entry number of a reason, added to the list when missing; 0 when it
// has no place.
int ReasonNumber(const char* text) {
  if (const int n = EntryOf(text)) return n;
  peldll::Tables tables;
  if (!tables.SeekTitle("LOCK OUT DATE") || !tables.AddMissingElement(text)) return 0;
  return EntryOf(text);
}

}  // namespace

std::vector<FilledDay> WeekendAndHolidayDays(int year) {
  const runtime::Date fixed[] = {
      runtime::Date::FromYmd(year, 1, 1),   runtime::Date::FromYmd(year, 1, 26),  runtime::Date::FromYmd(year, 4, 25),
      runtime::Date::FromYmd(year, 12, 25), runtime::Date::FromYmd(year, 12, 26),
  };
  // Each holiday on its own weekday, else the next weekday not yet taken,
  // so that a substitute never lands on another holiday.
  std::set<runtime::Date> holidays;
  for (const runtime::Date h : fixed) {
    runtime::Date d = h;
    while (Weekend(d) || holidays.count(d)) d = d.addDays(1);
    holidays.insert(d);
  }
  std::vector<FilledDay> out;
  const runtime::Date last = runtime::Date::FromYmd(year, 12, 31);
  for (runtime::Date d = runtime::Date::FromYmd(year, 1, 1); d <= last; d = d.addDays(1)) {
    if (holidays.count(d)) {
      out.push_back({d, true});
    } else if (Weekend(d) && std::find(std::begin(fixed), std::end(fixed), d) == std::end(fixed)) {
      out.push_back({d, false});
    }
  }
  // A substitute may run past the year's end (26 December on a Friday
  // leaves none; on a weekend at most 28 December): keep the year's own.
  return out;
}

FillResult FillWeekendsAndHolidays(int year) {
  FillResult r;
  const int holiday = ReasonNumber("Public Holiday");
  const int weekend = holiday ? ReasonNumber("Week End") : 0;
  if (!holiday || !weekend) return r;
  r.reasons = true;
  didodevo::DATES dates;
  const std::vector<FilledDay> days = WeekendAndHolidayDays(year);
  // One change under the file's lock, as a day's own save takes it: two
  // fills (or a fill and a day's save) at once never make two rows for
  // one day, and a fill cut short leaves the year as it was.
  pel2dll::ScopedChange change;
  bool ok = change.holdFile(dates) && dates.setOrder("lockdate");
  for (size_t i = 0; ok && i < days.size(); ++i) {
    const FilledDay& day = days[i];
    const bool found = dates.seek(runtime::Value(day.date)) && !dates.eof() && dates.fieldGet("LOCKDATE").isDate() &&
                       dates.fieldGet("LOCKDATE").date() == day.date;
    const uint32_t rec = found ? change.lock(dates, dates.recNo()) : change.append(dates);
    ok = rec != 0 && change.put(dates, rec, "LOCKDATE", runtime::Value(day.date)) &&
         change.put(dates, rec, "REASON", double(day.holiday ? holiday : weekend));
  }
  if (ok && change.commit()) {
    r.written = static_cast<int>(days.size());
  } else {
    change.abandon();
    r.refused = static_cast<int>(days.size());
  }
  LockOutDatesChanged();
  return r;
}

}  // namespace didodevo::delivery
