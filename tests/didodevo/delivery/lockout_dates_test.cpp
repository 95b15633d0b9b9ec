// The lock-out rules on a calendar in memory, and the calendar of a folder.
#include "didodevo/data/clients/lockout_dates.h"

#include <gtest/gtest.h>

#include "didodevo/data/clients/dates.h"
#include "helpers/pel2dll/record_edit.h"
#include "tests/didodevo/orders/orders_fixture.h"

namespace didodevo::delivery {
namespace {

using runtime::Date;

const Date kToday = Date::FromYmd(2026, 6, 1);  // a Monday
// Dates are written as offsets from a fixed day, so the expected results do not depend on the day
// the tests run.
Date D(int offset) { return kToday.addDays(offset); }

// Each day maps to a reason number and a roll exclusion flag. The days left out are free: 1, 7, 8,
// 9 and those from 14 on, which is where the shifts below come to rest.
LockOutCalendar Calendar() {
  LockOutCalendar c;
  c.reasons = {{1, "Public Holiday"}, {2, "Week End"}, {3, ""}};
  c.days[D(0)] = {1, false};
  c.days[D(2)] = {0, false};
  c.days[D(3)] = {1, true};
  c.days[D(4)] = {9, false};  // a number the list lacks: still locked
  c.days[D(5)] = {9, true};
  c.days[D(6)] = {3, false};  // a blank entry: still locked
  // a run of locked days 10..13
  for (int i = 10; i <= 13; ++i) c.days[D(i)] = {2, false};
  return c;
}

// The bounds are inclusive and are asked before the calendar: day 0 is locked, yet with first = 1
// it answers "prior to first available". A true flag adds "(0)" to the reason, and a number with
// no usable text falls back to "Not Specified".
TEST(LockOutRules, TheReasonOfADay) {
  const LockOutCalendar c = Calendar();
  struct Case {
    int day, first, last;
    const char* reason;
  } cases[] = {
      {0, 0, 400, "Public Holiday"},
      {1, 0, 400, ""},
      {2, 0, 400, "Not Specified"},
      {3, 0, 400, "Public Holiday(0)"},
      {4, 0, 400, "Not Specified"},
      {5, 0, 400, "Not Specified(0)"},
      {6, 0, 400, "Not Specified"},
      {1, 1, 1, ""},
      {0, 1, 400, "Date is prior to first available."},
      {-1, 0, 400, "Date is prior to first available."},
      {401, 0, 400, "Date is after last available."},
      {11, 11, 11, "Week End"},
  };
  for (const Case& k : cases) EXPECT_EQ(LockOutReason(c, D(k.day), D(k.first), D(k.last)), k.reason) << "day " << k.day;
}

// The count is added in calendar days first, and only the landing day is tested for a lock. From
// day 1, one on lands on day 2, then days 2 to 6 are locked, so the answer is 7. From day 0, ten
// on lands on 10 and the run 10..13 pushes it to 14.
TEST(LockOutRules, ShiftingADate) {
  const LockOutCalendar c = Calendar();
  struct Case {
    const char* name;
    int from, n;
    Date expected;
  } cases[] = {
      {"0 keeps even a locked day", 0, 0, D(0)},
      {"one on to a free day", 0, 1, D(1)},
      {"over locks, a roll exclusion and reasons the list lacks", 1, 1, D(7)},
      {"over a run of locked days", 9, 1, D(14)},
      {"yesterday comes to the first free day from today", -1, 1, D(1)},
      {"long before today walks up to today", -50, 1, D(1)},
      {"n calendar days, then the first free one", 0, 10, D(14)},
      {"beyond the window: not available", 500, 1, Date()},
      {"a negative count leaves the date", 20, -3, D(20)},
  };
  for (const Case& k : cases) EXPECT_EQ(ShiftAvailableDate(c, D(k.from), k.n, kToday), k.expected) << k.name;

  LockOutCalendar full;
  full.reasons = {{1, "Shutdown"}};
  // Locks 401 days, today included, so a walk that looked for a free day without an end would be
  // caught here.
  for (int i = 0; i <= 400; ++i) full.days[D(i)] = {1, false};
  EXPECT_EQ(ShiftAvailableDate(full, D(0), 1, kToday), Date()) << "no free day in the window ends the walk";
}

// Going back, n counts free days, unlike the forward shift. From 0 with n = 2, day -1 is locked,
// so -2 and -3 are counted. From 3 with last = 0, days 2 and 1 are passed without counting and day
// 0 is the first that counts.
TEST(LockOutRules, TheBackwardWalk) {
  LockOutCalendar c;
  c.reasons = {{1, "Shutdown"}};
  c.days[D(-1)] = {1, false};
  struct Case {
    const char* name;
    int from, n, first, last;
    Date expected;
  } cases[] = {
      {"two free days back", -5, 2, -30, 0, D(-7)},
      {"over a locked day", 0, 2, -30, 0, D(-3)},
      {"never before first", -28, 5, -30, 0, D(-30)},
      {"days after last never count", 3, 1, -30, 0, D(0)},
      {"no count", 0, 0, -30, 0, D(0)},
  };
  for (const Case& k : cases)
    EXPECT_EQ(AvailableDateBack(c, D(k.from), k.n, D(k.first), D(k.last)), k.expected) << k.name;
}

class LockOutFolder : public orders_testing::OrdersFolder {};

TEST_F(LockOutFolder, TheCalendarIsReadOnceAndAgainWhenChanged) {
  const Date today = Date::Today();
  orders_testing::AddRow<didodevo::DATES>({{"LOCKDATE", runtime::Value(today.addDays(1))}, {"REASON", 0.0}});
  // The calendar is kept in memory once read, so a row added behind it needs this call before the
  // next question.
  LockOutDatesChanged();
  EXPECT_EQ(GETLOCKOUTREASON(today.addDays(1), today, today.addDays(400)), "Not Specified");
  EXPECT_EQ(SHIFTAVAILABLEDATE(today, 1), today.addDays(2));
  // This row gives no REASON, so the answer is "Not Specified", with "(0)" added by ROLLEX. Two
  // locked days in a row now move the shift from today + 2 to today + 3.
  orders_testing::AddRow<didodevo::DATES>({{"LOCKDATE", runtime::Value(today.addDays(2))}, {"ROLLEX", true}});
  LockOutDatesChanged();
  EXPECT_EQ(GETLOCKOUTREASON(today.addDays(2), today, today.addDays(400)), "Not Specified(0)");
  EXPECT_EQ(SHIFTAVAILABLEDATE(today, 1), today.addDays(3));
}

}  // namespace
}  // namespace didodevo::delivery
