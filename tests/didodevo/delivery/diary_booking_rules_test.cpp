// The diary's 96 slots, an area's day read into them, and booking an order
// into a slot: one order a slot.
#include "didodevo/delivery/diary_slots.h"

#include <gtest/gtest.h>

#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/runarea.h"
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

const Date kDay = Date::FromYmd(2027, 3, 15);

TEST(DiarySlotRules, TheNinetySixLabelsAndTheLabelsThatNameNoSlot) {
  const std::pair<int, const char*> labels[] = {{1, "00:00"},  {2, "00:15"},  {4, "00:45"},  {5, "01:00"},
                                                {29, "07:00"}, {40, "09:45"}, {72, "17:45"}, {96, "23:45"},
                                                {0, ""},       {97, ""}};
  for (const auto& [slot, label] : labels) EXPECT_EQ(SlotLabel(slot), label) << slot;
  for (int n = 1; n <= kDiarySlots; ++n) EXPECT_EQ(SlotOf(SlotLabel(n)), n);
  for (const char* none : {"7:00", "07:10", "", "24:00", "07:00 "}) EXPECT_EQ(SlotOf(none), 0) << none;
}

TEST(DiarySlotRules, TheAddressLine) {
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

class DiaryBookingRules : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    folder_.Create(didodevo::RUNAREA::Description());
    AddRow<didodevo::RUNAREA>({{"AREAREF", 5.0}, {"AREANAME", "North"}});
    AddClient(7, {{"SEARCHNAME", "ACME GLASS"}});
    const Date printed = Date::FromYmd(2027, 3, 1);
    for (double n : {1.0, 2.0, 3.0})
      AddOrder(n, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(printed)}, {"STREET1", "12 Main Rd"}});
    AddOrder(4, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(printed)}, {"PRINTEDI", Value(printed)}});
  }
  static std::string Cell(double order, const char* column) {
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    return o.seek(Value(order)) && !o.eof() ? Text(o, column) : "?";
  }
  windows_testing::RecordingSink sink_;
};

TEST_F(DiaryBookingRules, OneOrderASlotAndTheDayShowsItsDeliveries) {
  ASSERT_TRUE(BookDiarySlot(1, 5, kDay, 29));
  EXPECT_EQ(Cell(1, "STIME"), "07:00");
  EXPECT_EQ(Cell(1, "ETIME"), "07:00");
  EXPECT_FALSE(BookDiarySlot(2, 5, kDay, 29)) << "the slot holds order 1";
  EXPECT_TRUE(sink_.saw(kSlotTakenText));
  EXPECT_EQ(Cell(2, "STIME"), std::string(5, ' '));
  EXPECT_TRUE(BookDiarySlot(2, 5, kDay, 30));
  EXPECT_TRUE(BookDiarySlot(1, 5, kDay, 29)) << "an order may be dropped on its own slot again";
  EXPECT_TRUE(BookDiarySlot(3, 5, kDay.addDays(1), 29)) << "another day";
  EXPECT_FALSE(BookDiarySlot(4, 5, kDay, 40));
  EXPECT_TRUE(sink_.saw("Order : 4 Already Invoiced"));
  EXPECT_FALSE(BookDiarySlot(9, 5, kDay, 40));
  EXPECT_TRUE(sink_.saw("Order : 9 Not Found"));

  // Order 2 runs from 07:15 to 08:00: the slots it covers lose their labels.
  {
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
  EXPECT_EQ(day[28].order, 1);
  EXPECT_EQ(day[28].client, "ACME GLASS");
  EXPECT_EQ(day[28].address, "12 Main Rd - ");
  EXPECT_EQ(day[29].order, 2);
  EXPECT_EQ(day[29].time, "07:15");
  EXPECT_EQ(day[30].time, "");
  EXPECT_EQ(day[31].time, "");
  EXPECT_EQ(day[32].time, "08:00") << "the end slot is not covered";
  EXPECT_EQ(day[32].order, 0);
}

TEST_F(DiaryBookingRules, ABookingWaitsForTheAreaAnotherDispatcherHolds) {
  didodevo::RUNAREA other;
  ASSERT_TRUE(other.goTop());
  pel2dll::RecordEdit held(other, pel2dll::EditMode::kLock);
  ASSERT_TRUE(held);
  EXPECT_FALSE(BookDiarySlot(1, 5, kDay, 29)) << "refused while another booking is made";
  held.abandon();
  EXPECT_EQ(Cell(1, "STIME"), std::string(5, ' '));
  EXPECT_TRUE(BookDiarySlot(1, 5, kDay, 29));
}

}  // namespace diary_booking_rules_test
}  // namespace didodevo::delivery
