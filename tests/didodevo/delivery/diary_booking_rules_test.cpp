// The diary's 96 slots, an area's day read into them, and booking an order
// into a slot: one order a slot.
#include "didodevo/delivery/diary_slots.h"

#include <gtest/gtest.h>

#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/delivery/diary_booking.h"
#include "helpers/pel2dll/record_edit.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::delivery {
namespace diary_booking_rules_test {

using orders_testing::AddRow;
using orders_testing::Num;
using orders_testing::Text;
using runtime::Date;
using runtime::Value;

// Monday 15 March 2027. Bookings, the sheets' RUNDATE and the expected TOBEDEL come from this one
// value, and other days are reached from it with addDays, so changing it moves them together.
const Date kDay = Date::FromYmd(2027, 3, 15);

TEST(DiarySlotRules, TheNinetySixLabelsAndTheLabelsThatNameNoSlot) {
  // Slots count from 1 and slot n starts (n - 1) * 15 minutes after midnight: slot 29 is 28 * 15 =
  // 420 minutes, 07:00, and slot 96 is 1425 minutes, 23:45. The numbers just outside, 0 and 97,
  // give an empty label.
  const std::pair<int, const char*> labels[] = {{1, "00:00"},  {2, "00:15"},  {4, "00:45"},  {5, "01:00"},
                                                {29, "07:00"}, {40, "09:45"}, {72, "17:45"}, {96, "23:45"},
                                                {0, ""},       {97, ""}};
  for (const auto& [slot, label] : labels) EXPECT_EQ(SlotLabel(slot), label) << slot;
  // The round trip also proves the labels distinct: if two slots shared one, SlotOf could not give
  // both their own number.
  for (int n = 1; n <= kDiarySlots; ++n) EXPECT_EQ(SlotOf(SlotLabel(n)), n);
  // The match is on the exact text: a missing leading zero, a time off the quarter hour or a
  // trailing blank gives 0, which is no slot's number.
  for (const char* none : {"7:00", "07:10", "", "24:00", "07:00 "}) EXPECT_EQ(SlotOf(none), 0) << none;
}

TEST(DiarySlotRules, TheAddressLine) {
  // The " - " belongs to the first street and stays even when nothing follows it, as the third row
  // shows. With the first street empty, the separator goes too. The postcode is a number and
  // prints without decimals.
  const struct {
    const char *street1, *street2, *suburb;
    double postcode;
    const char* line;
  } cases[] = {
      {"12 Main Rd", "Unit 4", "Springvale", 3171, "12 Main Rd - Unit 4, Springvale 3171"},
      {"12 Main Rd", "", "Springvale", 3171, "12 Main Rd - Springvale 3171"},
      {"12 Main Rd ", " ", "", 0, "12 Main Rd - "},
      {"", "", "Springvale", 3171, "Springvale 3171"},
  };
  for (const auto& c : cases) EXPECT_EQ(DiaryAddress(c.street1, c.street2, c.suburb, c.postcode), c.line);
}

// Gives each test a folder with area 5, client 7 and orders 1 to 4, none of them booked yet. Cell
// and AreaOf read the orders back, so a test can check what a booking stored as well as what it
// returned.
class DiaryBookingRules : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    // folder_ is inherited, so the base SetUp has to run first. The area table must exist before
    // its row is added, and a booking holds that row while it works.
    folder_.Create(didodevo::RUNAREA::Description());
    AddRow<didodevo::RUNAREA>({{"AREAREF", 5.0}, {"AREANAME", "North"}});
    AddClient(7, {{"SEARCHNAME", "ACME GLASS"}});
    const Date printed = Date::FromYmd(2027, 3, 1);
    // Orders 1 to 3 carry PRINTEDC but no PRINTEDI, which leaves them free to be booked.
    for (double n : {1.0, 2.0, 3.0})
      AddOrder(n, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(printed)}, {"STREET1", "12 Main Rd"}});
    // PRINTEDI is what sets order 4 apart: BookDiarySlot refuses it as already invoiced.
    AddOrder(4, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(printed)}, {"PRINTEDI", Value(printed)}});
  }
  // Opens its own INVOICE on each call, apart from the tests' record objects. "?" stands for an
  // order not found, so a missing order can't pass for one whose field is blank.
  static std::string Cell(double order, const char* column) {
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    return o.seek(Value(order)) && !o.eof() ? Text(o, column) : "?";
  }
  // -1 means the order was not found. 0 can't serve for that, as it is the area of an order taken
  // off the diary.
  static double AreaOf(double order) {
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    return o.seek(Value(order)) && !o.eof() ? Num(o, "AREAREF") : -1;
  }
  // Keeps the messages shown during a test, so a refusal can be checked by its text and not just
  // by the false it returns.
  windows_testing::RecordingSink sink_;
};

// The steps build on each other: the bookings of orders 1 and 2 made at the start are the ones the
// day schedule must show at the end.
TEST_F(DiaryBookingRules, OneOrderASlotAndTheDayShowsItsDeliveries) {
  ASSERT_TRUE(BookDiarySlot(1, 5, kDay, 29));
  EXPECT_EQ(Cell(1, "STIME"), "07:00");
  // A booking takes one slot, stored as an end equal to the start; a longer visit comes from
  // changing ETIME afterwards.
  EXPECT_EQ(Cell(1, "ETIME"), "07:00");
  EXPECT_FALSE(BookDiarySlot(2, 5, kDay, 29)) << "the slot holds order 1";
  EXPECT_TRUE(sink_.saw(kSlotTakenText));
  // The refused order keeps its blank time. STIME reads back at its full width, so unset is five
  // blanks and not an empty string.
  EXPECT_EQ(Cell(2, "STIME"), std::string(5, ' '));
  EXPECT_TRUE(BookDiarySlot(2, 5, kDay, 30));
  // The check for a taken slot must leave out the order being booked, or an order could never be
  // dropped where it already is.
  EXPECT_TRUE(BookDiarySlot(1, 5, kDay, 29)) << "an order may be dropped on its own slot again";
  // A slot is taken for one day only: order 1 holds slot 29 on the 15th, and order 3 gets slot 29
  // on the 16th.
  EXPECT_TRUE(BookDiarySlot(3, 5, kDay.addDays(1), 29)) << "another day";
  // Slot 40 is still free here and for order 9 below, so both refusals come from the order and not
  // from the slot.
  EXPECT_FALSE(BookDiarySlot(4, 5, kDay, 40));
  EXPECT_TRUE(sink_.saw("Order : 4 Already Invoiced"));
  EXPECT_FALSE(BookDiarySlot(9, 5, kDay, 40));
  EXPECT_TRUE(sink_.saw("Order : 9 Not Found"));

  // Order 2 runs from 07:15 to 08:00: the slots it covers lose their labels.
  {
    // The block ends the edit and closes this INVOICE before the day is read below.
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    ASSERT_TRUE(o.seek(Value(2.0)));
    pel2dll::RecordEdit e(o, pel2dll::EditMode::kLock);
    e.put("ETIME", "08:00");
    ASSERT_TRUE(e.commit(0));
  }
  didodevo::INVOICEBLIST orders;
  const std::vector<DiarySlot> day = INVOICEDAYSCHEDULE(kDay, 5, orders);
  ASSERT_EQ(day.size(), 96u);
  // Row index is slot number less one: day[28] is slot 29, 07:00.
  EXPECT_EQ(day[28].order, 1);
  EXPECT_EQ(day[28].client, "ACME GLASS");
  EXPECT_EQ(day[28].address, "12 Main Rd - ");
  EXPECT_EQ(day[29].order, 2);
  EXPECT_EQ(day[29].time, "07:15");
  // 07:15 is slot 30 and 08:00 is slot 33, so slots 31 and 32, rows 30 and 31, are covered, while
  // row 32 keeps its label.
  EXPECT_EQ(day[30].time, "");
  EXPECT_EQ(day[31].time, "");
  EXPECT_EQ(day[32].time, "08:00") << "the end slot is not covered";
  EXPECT_EQ(day[32].order, 0);
}

TEST_F(DiaryBookingRules, ABookingWaitsForTheAreaAnotherDispatcherHolds) {
  didodevo::RUNAREA other;
  // The folder has one area row, so the top record is area 5, the one booked below.
  ASSERT_TRUE(other.goTop());
  pel2dll::RecordEdit held(other, pel2dll::EditMode::kLock);
  // Without the lock the refusal below would prove nothing, so the test stops here.
  ASSERT_TRUE(held);
  EXPECT_FALSE(BookDiarySlot(1, 5, kDay, 29)) << "refused while another booking is made";
  // Gives up the lock without writing. The same booking then succeeds, which shows that the lock
  // was its only obstacle.
  held.abandon();
  EXPECT_EQ(Cell(1, "STIME"), std::string(5, ' '));
  EXPECT_TRUE(BookDiarySlot(1, 5, kDay, 29));
}

// An order on running sheet 120 (North, the 15th) keeps the sheet's area
// and day: the diary moves it only within them, and its Delete leaves it
// with the sheet's area; an order whose sheet is gone books as any other.
TEST_F(DiaryBookingRules, AnOrderOnASheetKeepsTheSheetsAreaAndDay) {
  folder_.Create(didodevo::RUNNINGSHEET::Description());
  // Area 6 has to exist, so that a move to it is refused for the sheet and not for want of an
  // area.
  AddRow<didodevo::RUNAREA>({{"AREAREF", 6.0}, {"AREANAME", "South"}});
  AddRow<didodevo::RUNNINGSHEET>({{"RUNREF", 120.0}, {"AREAREF", 5.0}, {"RUNDATE", Value(kDay)}});
  // Puts an order on a sheet at 07:00 in area 5 on kDay. An ASSERT in here leaves the lambda and
  // not the test, which then goes on with its own checks.
  const auto onSheet = [](double order, double sheet) {
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    ASSERT_TRUE(o.seek(Value(order)));
    pel2dll::RecordEdit e(o, pel2dll::EditMode::kLock);
    // The chain stops at the first put that fails, so commit is reached only when each field was
    // taken.
    ASSERT_TRUE(e && e.put("RUNREF", sheet) && e.put("AREAREF", 5.0) && e.put("TOBEDEL", Value(kDay)) &&
                e.put("STIME", "07:00") && e.put("ETIME", "07:00") && e.commit(0));
  };
  // The first three drops differ from the sheet in area, in day, then in both. The last keeps both
  // and changes just the slot, from 29 to 40, 09:45.
  const struct {
    const char* name;
    DiaryDrop drop;
    DiaryBooking outcome;
  } cases[] = {
      {"another area, the sheet's day", {1, 6, kDay, 40}, DiaryBooking::kOnSheet},
      {"the sheet's area, another day", {1, 5, kDay.addDays(2), 40}, DiaryBooking::kOnSheet},
      {"another area and day", {1, 6, kDay.addDays(2), 40}, DiaryBooking::kOnSheet},
      {"another slot of the sheet's area and day", {1, 5, kDay, 40}, DiaryBooking::kBooked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same stored order, so no case depends on what the one before it
    // wrote.
    onSheet(1, 120);
    int64_t sheet = 0;
    EXPECT_EQ(BookDiarySlot(c.drop, &sheet), c.outcome);
    const bool booked = c.outcome == DiaryBooking::kBooked;
    // The second argument receives the number of the sheet that stopped the move, for the message
    // text; it stays 0 when the order is booked.
    EXPECT_EQ(sheet, booked ? 0 : 120);
    EXPECT_EQ(AreaOf(1), 5);
    EXPECT_EQ(Cell(1, "STIME"), booked ? "09:45" : "07:00");
    if (!booked) {
      EXPECT_EQ(DiaryBookingText(c.outcome, c.drop, sheet),
                "Order : 1 Is On Running Sheet : 120 - Remove It From The Sheet First");
    }
  }
  {
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    ASSERT_TRUE(o.seek(Value(1.0)));
    EXPECT_EQ(o.fieldGet("TOBEDEL").date(), kDay) << "left on the sheet's day";
  }

  // Two answers are needed: false alone could also mean that there is no such order, and found
  // tells a refusal from that.
  bool found = false;
  EXPECT_FALSE(UnallocateDiaryOrder(1, &found));
  EXPECT_TRUE(found);
  EXPECT_EQ(AreaOf(1), 5) << "the sheet's area stays";
  // Must hold before boxes.back() is read, since an empty list has no last element.
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, OnSheetRefusalText(1, 120));

  onSheet(2, 999);  // a sheet no longer on file
  // Area and day both differ from the order's own and the booking still goes through: a sheet
  // number binds an order only while that sheet has a record.
  EXPECT_EQ(BookDiarySlot(DiaryDrop{2, 6, kDay.addDays(2), 40}), DiaryBooking::kBooked);
  EXPECT_EQ(AreaOf(2), 6);
  EXPECT_TRUE(UnallocateDiaryOrder(2));
  // Taking an order off the diary sets its area to 0.
  EXPECT_EQ(AreaOf(2), 0);
}

// The sheet is held while the order is judged: a sheet another workstation
// holds refuses the move (told by the lock), nothing written.
TEST_F(DiaryBookingRules, ABookingOfAnOrderOnASheetWaitsForTheSheet) {
  folder_.Create(didodevo::RUNNINGSHEET::Description());
  AddRow<didodevo::RUNNINGSHEET>({{"RUNREF", 120.0}, {"AREAREF", 5.0}, {"RUNDATE", Value(kDay)}});
  {
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    ASSERT_TRUE(o.seek(Value(1.0)));
    pel2dll::RecordEdit e(o, pel2dll::EditMode::kLock);
    ASSERT_TRUE(e && e.put("RUNREF", 120.0) && e.put("AREAREF", 5.0) && e.commit(0));
  }
  didodevo::RUNNINGSHEET other;
  ASSERT_TRUE(other.goTop());
  pel2dll::RecordEdit held(other, pel2dll::EditMode::kLock);
  ASSERT_TRUE(held);
  // The drop fits the sheet's area and day, so the held sheet record is the only obstacle. The
  // outcome is kRefused and not kOnSheet, because the rule itself is not broken.
  EXPECT_EQ(BookDiarySlot(DiaryDrop{1, 5, kDay, 29}), DiaryBooking::kRefused);
  EXPECT_EQ(Cell(1, "STIME"), std::string(5, ' '));
  held.abandon();
  EXPECT_EQ(BookDiarySlot(DiaryDrop{1, 5, kDay, 29}), DiaryBooking::kBooked);
}

}  // namespace diary_booking_rules_test
}  // namespace didodevo::delivery
