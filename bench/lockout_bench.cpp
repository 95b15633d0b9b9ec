// 100,000 date shifts over a calendar of two years of weekends and
// holidays, answered from memory: the aim is under 50 ms for all of them.
// Run by hand.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "didodevo/data/clients/dates.h"
#include "didodevo/delivery/holiday_filler.h"
#include "didodevo/data/clients/lockout_dates.h"
#include "helpers/pel3dll/paths.h"
#include "platform/xbase/table.h"

namespace {

using runtime::Date;

didodevo::LockOutCalendar TwoYears(int year) {
  didodevo::LockOutCalendar c;
  // The keys 1 and 2 are the reason numbers the loop below gives each day: 1 for a holiday, 2 for
  // any other filled day.
  c.reasons = {{1, "Public Holiday"}, {2, "Week End"}};
  // Shifts start up to 364 days after today, so they run into the following year on any day but 1
  // January.
  for (int y : {year, year + 1})
    for (const didodevo::delivery::FilledDay& d : didodevo::delivery::WeekendAndHolidayDays(y))
      c.days[d.date] = {d.holiday ? 1 : 2, false};
  return c;
}

void BM_ShiftInMemory(benchmark::State& state) {
  const Date today = Date::Today();
  const didodevo::LockOutCalendar c = TwoYears(today.year());
  for (auto _ : state) {
    // 365 is a multiple of 5, so a start day always meets the same shift: i = 2 and i = 367 both
    // start at today + 2 and ask for 3.
    for (int i = 0; i < 100000; ++i)
      benchmark::DoNotOptimize(didodevo::ShiftAvailableDate(c, today.addDays(i % 365), 1 + i % 5, today));
  }
}
BENCHMARK(BM_ShiftInMemory)->Unit(benchmark::kMillisecond);

// The same through the data folder's calendar (read once, then from memory).
void BM_ShiftOnTheFolder(benchmark::State& state) {
  // mkdtemp writes the folder's name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/lockout_bench_XXXXXX";
  const std::string folder = std::string(mkdtemp(pattern)) + "/";
  const auto& spec = didodevo::DATES::Description().Spec();
  if (!xbase::Table::Create(folder + spec.file, spec).ok()) {
    state.SkipWithError("no folder");
    return;
  }
  pel3dll::SetDataPath(folder);
  {
    didodevo::DATES dates;
    // Only the current year is filled here, where TwoYears also fills the next.
    for (const didodevo::delivery::FilledDay& d : didodevo::delivery::WeekendAndHolidayDays(Date::Today().year())) {
      (void)dates.table().append();
      (void)dates.fieldPut("LOCKDATE", runtime::Value(d.date));
      (void)dates.fieldPut("REASON", d.holiday ? 1.0 : 2.0);
      (void)dates.table().commit();
    }
  }
  // Must follow the last commit, since the calendar is read once and then kept.
  didodevo::LockOutDatesChanged();
  const Date today = Date::Today();
  for (auto _ : state) {
    for (int i = 0; i < 100000; ++i)
      benchmark::DoNotOptimize(didodevo::SHIFTAVAILABLEDATE(today.addDays(i % 365), 1 + i % 5));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ShiftOnTheFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
