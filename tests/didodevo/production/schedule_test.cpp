// The production schedule: its rules as tables of cases, and an item's
// schedule written on a fixture folder with lock-out dates.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "didodevo/data/clients/dates.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/clients/lockout_dates.h"
#include "didodevo/production/schedule_generation.h"
#include "didodevo/production/schedule_rules.h"
#include "helpers/pel3dll/scoped_change.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace {

using runtime::Date;
using runtime::Value;

// Days are numbered from Sunday as 1 to Saturday as 7. This is both the working-day rule handed to
// the schedule functions and the check on the dates they give back.
bool Weekday(Date d) { return d.dayOfWeek() != 1 && d.dayOfWeek() != 7; }

// The three buffers belong to bands of 0 to 3, 4 to 7, and 8 or more stations; the cases sit on
// both sides of each boundary.
TEST(ScheduleRules, BufferDaysByTheNumberOfStations) {
  const std::array<int, 3> buffers{1, 2, 5};
  const struct {
    unsigned stations;
    int buffer;
  } cases[] = {{0, 1}, {3, 1}, {4, 2}, {7, 2}, {8, 5}, {20, 5}};
  for (const auto& c : cases) EXPECT_EQ(GETOEBUFFER(c.stations, buffers), c.buffer) << c.stations;
}

// The result is the larger of the lead days and the quantity divided by the capacity, rounded up:
// 35 at 10 a day is 3.5, so 4 days. With a capacity of 0 there is nothing to divide by and the
// lead days stand alone.
TEST(ScheduleRules, ProcessingDaysAreTheWorkRoundedUpAndNeverFewerThanTheLeadDays) {
  const struct {
    const char* rule;
    int capacity;
    double quantity;
    int lead, days;
  } cases[] = {
      {"35 at 10 a day is 4 days, above lead 2", 10, 35, 2, 4},
      {"no capacity: the lead days", 0, 35, 2, 2},
      {"no quantity: the lead days", 10, 0, 2, 2},
      {"nothing at all: none", 0, 0, 0, 0},
      {"exactly 3 days of work", 10, 30, 0, 3},
      {"lead days above the work", 100, 1.5, 3, 3},
      {"a fraction of a day is a day", 100, 0.5, 0, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(GETPROCESSINGDAYS(c.capacity, c.quantity, c.lead), c.days) << c.rule;
}

// Thursday 7 January 2027 to Wednesday 13 January: the weekend is locked out.
TEST(ScheduleRules, WorkingDaysSkipLockOutsAndAreNeverEmpty) {
  const Date thu = Date::FromYmd(2027, 1, 7), wed = Date::FromYmd(2027, 1, 13);
  const Date sat = Date::FromYmd(2027, 1, 9), sun = Date::FromYmd(2027, 1, 10);
  // The wanted day sets the end of the span, not the 3 days asked for: the 7th, 8th, 11th, 12th
  // and 13th are all returned.
  const std::vector<Date> span = AAVAILABLEDAYS(thu, 3, wed, Weekday);
  ASSERT_EQ(span.size(), 5u);
  EXPECT_EQ(span.front(), thu);
  EXPECT_EQ(span[2], Date::FromYmd(2027, 1, 11)) << "Monday follows Friday";
  EXPECT_EQ(AAVAILABLEDAYS(sat, 3, sun, Weekday), std::vector<Date>{Date::FromYmd(2027, 1, 11)})
      << "none works: the first working day after, never a lock-out day";
  // A blank date means no wanted day, so the count of 4 sets the length instead: the 7th, 8th,
  // 11th and 12th.
  const std::vector<Date> open = AAVAILABLEDAYS(thu, 4, Date(), Weekday);
  EXPECT_EQ(open, (std::vector<Date>{thu, thu.addDays(1), thu.addDays(4), thu.addDays(5)}))
      << "no wanted day: as many working days as needed from the first";
  // The search starts on the day after the one given, so a working Thursday gives Friday and not
  // itself.
  EXPECT_EQ(NextWorkingDay(Date::FromYmd(2027, 1, 8), Weekday), Date::FromYmd(2027, 1, 11));
  EXPECT_EQ(NextWorkingDay(thu, Weekday), thu.addDays(1));
}

// The last station is placed first. A row's date is the next station's date less the row's own
// days, and the last row counts back from the final day less the buffer. In the first case 10 less
// 2 is 8, which gives 7 for station 40, 5 for station 30 and 4 for station 10.
TEST(ScheduleRules, StationsArePlacedBackwardsFromTheBuffer) {
  // Ten working days, 1 to 10 January 2030 treated as all working.
  std::vector<Date> ten;
  for (int d = 1; d <= 10; ++d) ten.push_back(Date::FromYmd(2030, 1, d));
  auto day = [&](int n) { return Date::FromYmd(2030, 1, n); };
  // With the buffer of 3 the two 4-day rows need 11 days out of 10, so the buffer is dropped and
  // they fall on 6 and 2. In the case after it, 8 less 6 is 2 and 2 less 6 is before the start, so
  // the first day is used. The 3 days of the row without a station are not counted: 10 less 1 is
  // 9, then 8.
  const struct {
    const char* rule;
    std::vector<ScheduleRow> rows;
    int buffer;
    std::vector<int> days;  // the day of January of each row, 0 blank
  } cases[] = {
      {"each station its days before the next", {{10, 1}, {30, 2}, {40, 1}}, 2, {4, 5, 7}},
      {"rows at one station share a date and carry their days back",
       {{10, 1}, {20, 1}, {20, 1}, {40, 1}},
       1,
       {5, 7, 7, 8}},
      {"no room for the buffer: it is not taken", {{10, 4}, {30, 4}}, 3, {2, 6}},
      {"too little room: the earliest fall on the first day", {{10, 6}, {30, 6}, {40, 2}}, 0, {1, 2, 8}},
      {"a row without a station has no date", {{10, 1}, {0, 3}, {40, 1}}, 0, {8, 0, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    // A copy, because PlaceBackwards writes the dates into the rows it is given.
    std::vector<ScheduleRow> rows = c.rows;
    PlaceBackwards(rows, ten, c.buffer);
    ASSERT_EQ(rows.size(), c.days.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].date, c.days[i] == 0 ? Date() : day(c.days[i])) << "row " << i;
    }
  }
}

// Fixture for schedules written to tables. Set and Wanted prepare an item and its order, Run
// schedules the item and commits, and ItemDate reads the stored dates back through a newly opened
// table. The helpers that return a value use EXPECT, since gtest allows ASSERT only in functions
// returning void.
class Schedule : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    ProductionFolder::SetUp();
    folder_.Create(DATES::Description());
    // Every Saturday and Sunday of the next six weeks is locked out.
    DATES locked;
    // Six weeks reach past the latest wanted day used below, 40 days from today, so no weekend
    // within a schedule's reach is left open.
    for (int i = 0; i < 42; ++i) {
      const Date d = Date::Today().addDays(i);
      if (!Weekday(d)) testing::AddTo(locked, {{"LOCKDATE", d}});
    }
    // A day's lead at every station, so each takes a day of its own.
    STATION s;
    for (s.goTop(); !s.eof(); s.skip()) {
      ASSERT_TRUE(s.table().lockRecord() && s.fieldPut("LEADDAYS", 1.0) && s.table().commit().ok() &&
                  s.table().unlock());
    }
  }
  // Schedules the item delref in one change and commits it.
  static Date Run(double delref, const ScheduleSettings& settings = {{1, 2, 3}, {}}) {
    DELIVERYLIST items;
    DELSERV services;
    INVOICE order;
    // The item and its order have to be the current records before the schedule is generated, and
    // the order is found through the item's own ORDER field. The services only need their index
    // set here.
    EXPECT_TRUE(items.setOrder("DELREF") && items.seek(Value(delref)));
    EXPECT_TRUE(services.setOrder("DELSERV"));
    EXPECT_TRUE(order.setOrder("IORDER") && order.seek(items.fieldGet("ORDER")));
    pel3dll::ScopedChange change(nullptr);
    const Date due = SEQUENCEGENERATION(change, items, services, order, settings);
    // The dates reach the other tables with this commit, so callers read them back only after Run
    // has returned.
    EXPECT_TRUE(change.commit());
    return due;
  }
  static void Set(double delref, std::initializer_list<testing::Cell> cells) {
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref)) && d.table().lockRecord());
    for (const testing::Cell& c : cells) ASSERT_TRUE(d.fieldPut(c.column, c.value)) << c.column;
    ASSERT_TRUE(d.table().commit().ok() && d.table().unlock());
  }
  // A blank date stores an order without a wanted day.
  static void Wanted(double order, Date when) {
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)) && inv.table().lockRecord());
    ASSERT_TRUE(inv.fieldPut("TOBEDEL", Value(when)));
    ASSERT_TRUE(inv.table().commit().ok() && inv.table().unlock());
  }
  static Date ItemDate(double delref, const char* column) {
    DELIVERY d;
    EXPECT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref)));
    return d.fieldGet(column).date();
  }
};

TEST_F(Schedule, AnItemIsScheduledBackwardsOnWorkingDaysAndItsCountsSet) {
  AddItem(500, 1001, 3, true);
  // Clears the counts that are checked below, so the values found there come from the schedule and
  // not from the way the item was added.
  Set(1001, {{"CSAVAIL", 0.0}, {"TSREQ", 0.0}, {"DSREQ", 0.0}, {"STATCURR", 0.0}});
  Wanted(500, Date::Today().addDays(30));
  const Date due = Run(1001);
  const Date cut = ItemDate(1001, "CUTSCHED"), tough = ItemDate(1001, "TOUGHSCHED"), des = ItemDate(1001, "DESSCHED");
  for (Date d : {cut, tough, des, due}) EXPECT_TRUE(Weekday(d)) << runtime::DTOC(d);
  // The comparisons are strict because each station takes a day of its own; two stations on one
  // date would mean a lead day was lost.
  EXPECT_LT(cut, tough);
  EXPECT_LT(tough, des);
  EXPECT_GT(due, des);
  EXPECT_LE(due, Date::Today().addDays(30));
  EXPECT_EQ(ItemNum(1001, "CSAVAIL"), 3) << "pieces wait at the first station";
  EXPECT_EQ(ItemNum(1001, "TSREQ"), 3);
  EXPECT_EQ(ItemNum(1001, "TSAVAIL"), 0) << "not the first station";
  EXPECT_EQ(ItemNum(1001, "DSREQ"), 3);
  EXPECT_EQ(ItemNum(1001, "STATCURR"), 10);
  // STATNEXTNM names the very next station, 20, whether monitored or not, while STATNEXT passes
  // over it to 30.
  EXPECT_EQ(ItemNum(1001, "STATNEXTNM"), 20);
  EXPECT_EQ(ItemNum(1001, "STATNEXT"), 30) << "the first monitored station after the first";
  EXPECT_EQ(ServiceNum(1001, "SSREQ"), 3);
  EXPECT_EQ(ServiceNum(1001, "STATPEND"), 10);
  EXPECT_EQ(ServiceNum(1001, "STATNEXT"), 30);
}

// Every path ends on a working day: a day past, no wanted day at all.
TEST_F(Schedule, EveryWantedDayGivesAWorkingDayAfterToday) {
  const struct {
    const char* rule;
    int wantedIn;  // days from today; 0 for none
    // This flag, not wantedIn, leaves the date blank, because 0 days from today would be a real
    // date.
    bool none;
  } cases[] = {
      {"wanted yesterday: as if wanted tomorrow", -1, false},
      {"no wanted day: as soon as it can be made", 0, true},
      {"wanted in three weeks", 21, false},
  };
  // Each row gets a number of its own, used for both the order and the item, so no row
  // re-schedules another's item.
  double ref = 2000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    ++ref;
    AddItem(ref, ref, 2);
    Wanted(ref, c.none ? Date() : Date::Today().addDays(c.wantedIn));
    const Date due = Run(ref);
    EXPECT_TRUE(Weekday(due)) << runtime::DTOC(due);
    EXPECT_GT(due, Date::Today());
    // Work may start today, but the due date has to be later than today.
    EXPECT_GE(ItemDate(ref, "CUTSCHED"), Date::Today());
    EXPECT_TRUE(Weekday(ItemDate(ref, "DESSCHED")));
  }
}

// A day locked out while the program runs is skipped by the next schedule:
// told by this workstation's calendar windows, or seen when another
// workstation's change reaches the calendar file.
TEST_F(Schedule, ADayLockedOutWhileRunningIsSkipped) {
  const struct {
    const char* rule;
    bool toldHere;
  } cases[] = {
      {"locked out on this workstation", true},
      {"locked out on another workstation", false},
  };
  double ref = 3000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    ++ref;
    AddItem(ref, ref, 2);
    Wanted(ref, Date());
    const Date before = Run(ref);
    ASSERT_TRUE(Weekday(before));
    {
      // The block closes the calendar table before the next schedule is made.
      DATES locked;
      testing::AddTo(locked, {{"LOCKDATE", before}});
    }
    if (c.toldHere)
      didodevo::LockOutDatesChanged();
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the calendar file is looked at once a second
    ++ref;
    AddItem(ref, ref, 2);
    Wanted(ref, Date());
    const Date after = Run(ref);
    // The second item has the same quantity and also no wanted day, so the newly locked day is
    // what must push its date later.
    EXPECT_GT(after, before) << runtime::DTOC(after);
    EXPECT_TRUE(Weekday(after)) << runtime::DTOC(after);
  }
}

// DELREFA links a component to its assembly. Item 6001 has to be ready for the assembly date 14
// days ahead, although its order is wanted only in 40, and its assembly is found even though it is
// stored after it.
TEST_F(Schedule, AComponentFollowsItsAssemblyWhereverItStands) {
  // The component is stored before its assembly.
  AddItem(600, 6001, 2);
  {
    DELIVERY d;
    testing::AddTo(d, {{"ORDER", 600.0}, {"DELREF", 6000.0}, {"PIECES", 1.0}, {"DESSTAT", 40.0}});
  }
  const Date assembled = Date::Today().addDays(14);
  Set(6000, {{"ASSEMSCHED", Value(assembled)}});
  Set(6001, {{"DELREFA", 6000.0}, {"ITEMFLAG", true}});
  Wanted(600, Date::Today().addDays(40));
  const Date due = Run(6001);
  // The bound leaves room for a weekend: an assembly on a Friday gives Saturday, whose next
  // working day is Monday.
  EXPECT_LE(due, NextWorkingDay(assembled.addDays(1), Weekday)) << "scheduled from its assembly, not the order";

  AddItem(601, 6011, 1);
  // An item that names itself as its assembly would have to wait for itself; scheduling it has to
  // finish and reset the link to 0.
  Set(6011, {{"DELREFA", 6011.0}});
  Wanted(601, Date::Today().addDays(20));
  Run(6011);
  EXPECT_EQ(ItemNum(6011, "DELREFA"), 0) << "an item is not its own assembly";
}

}  // namespace
}  // namespace didodevo::production
