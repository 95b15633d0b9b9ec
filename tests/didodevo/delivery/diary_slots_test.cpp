// The diary timetable: slot labels, the address line, week bounds, and one
// area's day read from a folder.
#include "didodevo/delivery/diary_slots.h"

#include <gtest/gtest.h>

#include "didodevo/data/orders/invoice_lists.h"
#include "tests/didodevo/orders/orders_fixture.h"

namespace didodevo::delivery {
namespace diary_slots_test {

using orders_testing::Cells;
using runtime::Date;
using runtime::Value;

TEST(DiarySlots, NinetySixQuarterHoursLabelledByTheirStart) {
  // Each pair is checked in both directions. Slot 41 starts 40 * 15 = 600 minutes after midnight,
  // 10:00.
  const struct {
    int slot;
    const char* label;
  } cases[] = {{1, "00:00"},  {2, "00:15"},  {4, "00:45"},  {5, "01:00"}, {29, "07:00"},
               {40, "09:45"}, {41, "10:00"}, {72, "17:45"}, {96, "23:45"}};
  for (const auto& c : cases) {
    EXPECT_EQ(SlotLabel(c.slot), c.label) << c.slot;
    EXPECT_EQ(SlotOf(c.label), c.slot) << c.label;
  }
  // An empty day is 96 rows that carry their slot number and label, with order 0 for a free slot.
  // Row n holds slot n + 1.
  const std::vector<DiarySlot> rows = ATIMESTAMP();
  ASSERT_EQ(rows.size(), 96u);
  for (int n = 0; n < 96; ++n) {
    EXPECT_EQ(rows[n].slot, n + 1);
    EXPECT_EQ(rows[n].time, SlotLabel(n + 1));
    EXPECT_EQ(rows[n].order, 0);
  }
  // A leading blank is not trimmed away, so " 07:00" names no slot either.
  for (const char* none : {"7:00", "07:10", "", "24:00", " 07:00"}) EXPECT_EQ(SlotOf(none), 0) << '"' << none << '"';
  EXPECT_EQ(SlotLabel(0), "");
  EXPECT_EQ(SlotLabel(97), "");
}

// A caller fills in and blanks its rows while it builds a day. If the rows were shared, one day's
// bookings would turn up in the next one, so the changes made here must reach neither a later call
// nor SlotLabel.
TEST(DiarySlots, EachCallGivesItsOwnRows) {
  std::vector<DiarySlot> mine = ATIMESTAMP();
  mine[0].time.clear();
  mine[1].client = "written";
  EXPECT_EQ(ATIMESTAMP()[0].time, "00:00");
  EXPECT_EQ(ATIMESTAMP()[1].client, "");
  EXPECT_EQ(SlotLabel(1), "00:00");
}

TEST(DiarySlots, TheAddressLine) {
  // Blanks around each part are trimmed, and a part of blanks counts as empty. Without a suburb
  // the postcode is left out as well, yet the comma after the second street stays. 800 prints as
  // it is, with no zero in front.
  const struct {
    const char *street1, *street2, *suburb;
    double code;
    const char* line;
  } cases[] = {
      {"12 Main Rd", "Unit 4", "Springvale", 3171, "12 Main Rd - Unit 4, Springvale 3171"},
      {"12 Main Rd", "", "Springvale", 3171, "12 Main Rd - Springvale 3171"},
      {"  12 Main Rd  ", "  ", "  Springvale ", 3171, "12 Main Rd - Springvale 3171"},
      {"12 Main Rd", "Unit 4", "", 3171, "12 Main Rd - Unit 4, "},
      {"", "", "Springvale", 800, "Springvale 800"},
      {"", "", "", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DiaryAddress(c.street1, c.street2, c.suburb, c.code), c.line) << c.line;
}

TEST(DiarySlots, WeeksRunSundayToSaturdayAndThePageSize) {
  const Date sunday = Date::FromYmd(2010, 3, 14);
  const Date saturday = Date::FromYmd(2010, 3, 20);
  // The seven days from Sunday to Saturday must give the same two bounds, so a Sunday is its own
  // start and a Saturday its own end.
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(DSOW(sunday.addDays(k)), sunday) << k;
    EXPECT_EQ(DEOW(sunday.addDays(k)), saturday) << k;
  }
  EXPECT_EQ(DSOW(Date::FromYmd(2010, 3, 17)), sunday) << "a Wednesday: three days back";
  EXPECT_EQ(DiaryDayText(Date::FromYmd(2010, 3, 15)), "Monday, 15/03/2010");
  // The page starts from 785 by 420 and loses the offsets passed in: 785 - 10 = 775 wide and 420 -
  // 20 = 400 high.
  EXPECT_EQ(GETCALTAB(0, 0).width, 785);
  EXPECT_EQ(GETCALTAB(0, 0).height, 420);
  EXPECT_EQ(GETCALTAB(10, 20).width, 775);
  EXPECT_EQ(GETCALTAB(10, 20).height, 400);
}

// The default day of both Booked and Day, so a test names a date only when it wants another one.
const Date kDay = Date::FromYmd(2026, 3, 10);

// Booked writes an order that the day would show, and Day reads the schedule back. A test states
// just the fields in which its order differs.
class DaySchedule : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    AddClient(7, {{"SEARCHNAME", std::string("Acme Glass")}});
  }
  // An order of area 1 on the day with a printed cutting docket.
  static void Booked(double order, const char* start, const char* end, Cells more = {}) {
    Cells cells = {{"CLIENTREF", 7.0},
                   {"AREAREF", 1.0},
                   {"TOBEDEL", Value(kDay)},
                   {"PRINTEDC", Value(kDay.addDays(-3))},
                   {"STIME", std::string(start)},
                   {"ETIME", std::string(end)}};
    // A field named in more replaces the default of the same name in place, so it is not given
    // twice; a name with no default is added at the end. This is how a test moves an order to area
    // 2 or clears its PRINTEDC.
    for (auto& c : more) {
      bool replaced = false;
      for (auto& have : cells)
        if (have.first == c.first) have.second = c.second, replaced = true;
      if (!replaced) cells.push_back(c);
    }
    AddOrder(order, cells);
  }
  static std::vector<DiarySlot> Day(int area = 1, Date date = kDay) {
    // The list ends with this function while the rows are returned by value and read afterwards,
    // so the tests see the rows without it.
    didodevo::INVOICEBLIST orders;
    return INVOICEDAYSCHEDULE(date, area, orders);
  }
};

TEST_F(DaySchedule, AnHourFillsItsStartAndBlanksTheSlotsItCovers) {
  Booked(101, "09:00", "10:00",
         {{"STREET1", std::string("12 Main Rd")},
          {"SUBURB", std::string("Springvale")},
          {"POSTCODE", 3171.0},
          {"AHPHONE", std::string("555 0101")}});
  Booked(102, "14:00", "14:00");  // as the diary books: one slot
  const std::vector<DiarySlot> day = Day();
  ASSERT_EQ(day.size(), 96u);
  // SlotOf gives 0 for a text that is no label, which would make the index -1, so the labels in
  // these lookups must be exact.
  const DiarySlot& nine = day[SlotOf("09:00") - 1];
  EXPECT_EQ(nine.time, "09:00");
  EXPECT_EQ(nine.order, 101);
  EXPECT_EQ(nine.client, "Acme Glass");
  EXPECT_EQ(nine.address, "12 Main Rd - Springvale 3171");
  EXPECT_EQ(nine.phone, "555 0101");
  // 09:00 to 10:00 runs from slot 37 up to, but not including, slot 41: slot 37 carries the order
  // and slots 38 to 40 lose their labels.
  for (const char* covered : {"09:15", "09:30", "09:45"}) {
    const DiarySlot& s = day[SlotOf(covered) - 1];
    EXPECT_EQ(s.time, "") << covered;
    EXPECT_EQ(s.order, 0) << covered << ": fields only in the start slot";
  }
  EXPECT_EQ(day[SlotOf("10:00") - 1].time, "10:00") << "the end slot is free";
  EXPECT_EQ(day[SlotOf("14:00") - 1].order, 102);
  EXPECT_EQ(day[SlotOf("14:15") - 1].time, "14:15") << "start equal to end blanks nothing";
}

TEST_F(DaySchedule, WhatTheDayLeavesOut) {
  // "9:00" is not a slot label, so this order has no row to go to, although its area, day and
  // docket are right.
  Booked(101, "9:00", "10:00");                                          // no leading zero
  Booked(102, "", "");                                                   // no time
  // An empty Date in PRINTEDC replaces the default and stands for a docket not yet printed.
  Booked(103, "11:00", "12:00", {{"PRINTEDC", Value(Date())}});          // docket not printed
  Booked(104, "12:00", "12:00", {{"AREAREF", 2.0}});                     // another area
  Booked(105, "13:00", "13:00", {{"TOBEDEL", Value(kDay.addDays(1))}});  // another day
  // Still shown: only the end is wrong, and the start gives it slot 61.
  Booked(106, "15:00", "09:00");                                         // ends before it starts
  Booked(107, "16:00", "16:00", {{"DELDATE", Value(kDay)}, {"PRINTEDI", Value(kDay)}});
  const std::vector<DiarySlot> day = Day();
  // Filled in slot order, so 106 at 15:00 comes before 107 at 16:00 whatever order the records
  // have.
  std::vector<double> shown;
  for (const DiarySlot& s : day)
    if (s.order) shown.push_back(s.order);
  EXPECT_EQ(shown, (std::vector<double>{106, 107}));
  EXPECT_EQ(day[SlotOf("15:15") - 1].time, "15:15") << "a wrong end occupies the start alone";
  EXPECT_EQ(day[SlotOf("16:00") - 1].delivered, kDay) << "delivered and invoiced orders stay, with their dates";
  EXPECT_EQ(day[SlotOf("16:00") - 1].invoiced, kDay);
  // An area without orders gives the full timetable with free slots, not an empty list.
  const std::vector<DiarySlot> empty = Day(3);
  for (const DiarySlot& s : empty) {
    EXPECT_FALSE(s.time.empty());
    EXPECT_EQ(s.order, 0);
  }
}

// Order 101 blanks 08:15 to 08:45, then 102 takes over the 08:00 row. Being one slot long, 102
// blanks nothing, and it does not bring back the labels that 101 removed.
TEST_F(DaySchedule, OfTwoInOneSlotTheLaterRecordShows) {
  Booked(101, "08:00", "09:00");
  Booked(102, "08:00", "08:00");
  const std::vector<DiarySlot> day = Day();
  EXPECT_EQ(day[SlotOf("08:00") - 1].order, 102);
  EXPECT_EQ(day[SlotOf("08:30") - 1].time, "") << "the earlier one's cover stays";
}

}  // namespace diary_slots_test
}  // namespace didodevo::delivery
