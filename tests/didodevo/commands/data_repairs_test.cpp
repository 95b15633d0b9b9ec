// The repair of old undelivered orders on a fixture folder: which orders
// and items it marks delivered and how, an item held on another
// workstation named and left with its services, and the command's question.
#include <gtest/gtest.h>

#include "didodevo/commands/windows/utility_commands.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/tables/row_lock.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::commands {
namespace data_repairs_test {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;
using runtime::Date;

// A fixed day handed to each call keeps the results independent of the clock.
const Date kToday = Date::FromYmd(2026, 6, 1);
// This day, 1 February 2026, is both the limit an order is measured against and the delivery date
// written to its items.
const Date kCutOff = kToday.addDays(-120);
constexpr long kFiller = 1000;  // recent orders, each with an item

// Orders 1 to 5 each meet one rule on which orders are old and undelivered. Only 1 and 3 qualify,
// and between them they have two items to mark: item 11, which has a service, and item 31. The
// tests keep record numbers, so a row can be read again directly after a run.
class FixNonDeliveredTest : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)guitest::App();
    for (const peldll::TableDesc* d : {&didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(),
                                       &didodevo::DELSERV::Description()}) {
      folder_.Create(*d);
    }
    didodevo::INVOICE inv;
    didodevo::DELIVERY d;
    didodevo::DELSERV s;
    const Date old = kToday.addDays(-200);
    // Orders 1 and 2 were created on the same day and differ only in when they were printed, 121
    // and 119 days ago. Just the first is taken, so a printing date, where there is one, counts
    // before the creation date.
    AddRow(inv, {{"ORDER", 1}, {"INVDATE", old}, {"PRINTEDC", kToday.addDays(-121)}});
    // One item for three station rules: cutting has a station and no date, toughening has both,
    // and assembly has neither. Its current station, 5, should be 0 after the run.
    itemA_ = AddRow(d, {{"ORDER", 1},
                        {"DELREF", 11},
                        {"PIECES", 3},
                        {"CUTSTAT", 4},
                        {"TOUGHSTAT", 5},
                        {"TOUGHDATE", old},
                        {"STATCURR", 5}});
    serviceA_ = AddRow(s, {{"DELREF", 11}});
    // This item of a qualifying order already has a delivery date, so it is not counted and keeps
    // that date.
    itemB_ = AddRow(d, {{"ORDER", 1}, {"DELREF", 12}, {"PIECES", 1}, {"DELDATE", old}, {"STATCURR", 0}});
    // A payment line shares the table and the order number with the items, and has to be passed
    // over.
    payment_ = AddRow(d, {{"ORDER", 1}, {"PAYREF", 9}, {"CREDIT", 10.0}});
    AddRow(inv, {{"ORDER", 2}, {"INVDATE", old}, {"PRINTEDC", kToday.addDays(-119)}});
    item2_ = AddRow(d, {{"ORDER", 2}, {"DELREF", 21}, {"PIECES", 1}, {"STATCURR", 3}});
    AddRow(inv, {{"ORDER", 3}, {"INVDATE", old}});
    // Two of four pieces are delivered already. The run sets the delivery date but leaves the 2,
    // where item 11, with none delivered, gets all its 3 pieces.
    item3_ = AddRow(d, {{"ORDER", 3}, {"DELREF", 31}, {"PIECES", 4}, {"DELIVERED", 2}, {"STATCURR", 3}});
    AddRow(inv, {{"ORDER", 4}, {"INVDATE", kToday.addDays(-10)}});
    item4_ = AddRow(d, {{"ORDER", 4}, {"DELREF", 41}, {"PIECES", 1}, {"STATCURR", 3}});
    // The order itself has a delivery date. Without it, a printing 200 days ago would make the
    // order qualify, and its item has no date of its own to keep it out.
    AddRow(inv, {{"ORDER", 5}, {"INVDATE", old}, {"PRINTEDC", old}, {"DELDATE", old.addDays(5)}});
    item5_ = AddRow(d, {{"ORDER", 5}, {"DELREF", 51}, {"PIECES", 1}, {"STATCURR", 3}});
    for (long i = 0; i < kFiller; ++i) {
      // Printed two days ago, these never qualify; they add to the orders walked and to nothing
      // else.
      AddRow(inv, {{"ORDER", 100 + i}, {"INVDATE", kToday.addDays(-5)}, {"PRINTEDC", kToday.addDays(-2)}});
      AddRow(d, {{"ORDER", 100 + i}, {"DELREF", 1000 + i}, {"PIECES", 1}, {"STATCURR", 3}});
    }
  }
  static runtime::Value Cell(uint32_t rec, const char* column) {
    didodevo::DELIVERY d;
    EXPECT_TRUE(d.goTo(rec));
    return d.fieldGet(column);
  }
  // A cell that does not hold a date comes back as a blank one, so the checks can use isBlank for
  // both.
  static Date DateCell(uint32_t rec, const char* column) {
    const runtime::Value v = Cell(rec, column);
    return v.isDate() ? v.date() : Date();
  }
  static Date Actual(uint32_t rec) {
    didodevo::DELSERV s;
    EXPECT_TRUE(s.goTo(rec));
    const runtime::Value v = s.fieldGet("ACTUAL");
    return v.isDate() ? v.date() : Date();
  }
  // Fits only items stored with no delivery date and a current station of 3, as items 21, 41 and
  // 51 are; item 11 starts on 5.
  static void ExpectUntouched(uint32_t rec, const char* rule) {
    EXPECT_TRUE(DateCell(rec, "DELDATE").isBlank()) << rule;
    EXPECT_EQ(Cell(rec, "STATCURR").number(), 3) << rule;
  }

  windows_testing::FastLocks fast_;
  DataFolder folder_;
  uint32_t itemA_, serviceA_, itemB_, payment_, item2_, item3_, item4_, item5_;
};

TEST_F(FixNonDeliveredTest, OldUndeliveredItemsAreMarkedDeliveredOnTheCutOff) {
  const RepairCounts plan = FixNonDeliveredItems(kToday, false);
  EXPECT_EQ(plan.walked, 5 + static_cast<size_t>(kFiller)) << "every order record is a step";
  // Orders 1 and 3, with one item each. Order 1's other two lines, the item delivered before and
  // the payment, are left out of the count.
  EXPECT_EQ(plan.orders, 2u);
  EXPECT_EQ(plan.items, 2u);
  EXPECT_EQ(plan.services, 1u);
  EXPECT_TRUE(DateCell(itemA_, "DELDATE").isBlank()) << "counting changes nothing";

  const RepairCounts done = FixNonDeliveredItems(kToday, true);
  EXPECT_EQ(done.items, 2u);
  EXPECT_TRUE(done.held.empty());
  // Printed 121 days ago.
  EXPECT_EQ(DateCell(itemA_, "DELDATE"), kCutOff);
  EXPECT_EQ(Cell(itemA_, "DELIVERED").number(), 3) << "all pieces, where none were";
  EXPECT_EQ(DateCell(itemA_, "CUTDATE"), kCutOff) << "a station passed without a date";
  EXPECT_EQ(DateCell(itemA_, "TOUGHDATE"), kToday.addDays(-200)) << "a station's date is kept";
  EXPECT_TRUE(DateCell(itemA_, "ASSEMDATE").isBlank()) << "no assembly station";
  EXPECT_EQ(Cell(itemA_, "STATCURR").number(), 0);
  EXPECT_EQ(Actual(serviceA_), kCutOff);
  EXPECT_EQ(DateCell(itemB_, "DELDATE"), kToday.addDays(-200)) << "an item delivered before";
  EXPECT_TRUE(DateCell(payment_, "DELDATE").isBlank()) << "a payment line";
  ExpectUntouched(item2_, "printed 119 days ago");
  // Never printed, created 200 days ago.
  EXPECT_EQ(DateCell(item3_, "DELDATE"), kCutOff);
  EXPECT_EQ(Cell(item3_, "DELIVERED").number(), 2) << "pieces delivered are kept";
  ExpectUntouched(item4_, "created 10 days ago");
  ExpectUntouched(item5_, "an order delivered");
  // The first run gave both items a delivery date, and that takes them out of the next.
  EXPECT_EQ(FixNonDeliveredItems(kToday, false).items, 0u) << "a second run finds nothing";
}

TEST_F(FixNonDeliveredTest, AnItemHeldOnAnotherWorkstationIsNamedAndLeftWithItsServices) {
  didodevo::DELIVERY other;
  // The lock is taken through a second DELIVERY, which stands for the other workstation. Unlike a
  // refusal of the whole run, it costs only the one item: order 3 is still repaired below.
  ASSERT_TRUE(other.goTo(itemA_) && peldll::LockRow(other.table()));
  const RepairCounts done = FixNonDeliveredItems(kToday, true);
  ASSERT_TRUE(peldll::Release(other.table()));
  EXPECT_EQ(done.held, std::vector<std::string>{"Item 11 of Order 1"});
  EXPECT_TRUE(DateCell(itemA_, "DELDATE").isBlank());
  EXPECT_TRUE(Actual(serviceA_).isBlank()) << "its service waits with it";
  EXPECT_EQ(DateCell(item3_, "DELDATE"), kCutOff);
}

TEST_F(FixNonDeliveredTest, TheCommandAsksWithItsNumbersAndNeedsTheUtilitiesRight) {
  windows_testing::RecordingSink sink;
  {
    peldll::CorvanAppBase app;
    app.nSecurity = 0x2;
    EXPECT_FALSE(FixNonDelivered(nullptr, kToday).done);
    EXPECT_TRUE(sink.saw("You Do Not Have Access To The Utilities Module"));
  }
  sink.answer = false;
  EXPECT_FALSE(FixNonDelivered(nullptr, kToday).done);
  // The call refused for want of the right asked nothing, so this question belongs to the second
  // call.
  ASSERT_EQ(sink.questions.size(), 1u);
  // The expected text is built with DTOC, as its form follows the date setting in force.
  const std::string cutoff = runtime::DTOC(kCutOff);
  EXPECT_EQ(sink.questions[0].text, "2 items of 2 orders not delivered by " + cutoff + " will be marked delivered on " +
                                        cutoff + ", with 1 service. Continue?");
  sink.answer = true;
  const RepairAnswer a = FixNonDelivered(nullptr, kToday);
  EXPECT_EQ(a.told, "2 items marked delivered, with 1 service.");
  EXPECT_EQ(DateCell(item3_, "DELDATE"), kCutOff);
}

TEST_F(FixNonDeliveredTest, ItemServicesOfNoItemAreDeletedAndTheOthersStay) {
  uint32_t orphan, held;
  {
    didodevo::DELSERV s;
    // Neither 999 nor 998 is the DELREF of an item: the fixture uses 11 to 51 and then 1000
    // upwards. Starting the filler any lower would give these services an item, and they would no
    // longer be orphans.
    orphan = AddRow(s, {{"DELREF", 999}});
    held = AddRow(s, {{"DELREF", 998}});
  }
  // The services count has two senses here: those that would go when only counting, and those
  // really deleted in a run, which is 1 below because the other is held.
  EXPECT_EQ(DeleteUnattachedServices(false).services, 2u);
  didodevo::DELSERV other;
  ASSERT_TRUE(other.goTo(held) && peldll::LockRow(other.table()));
  const RepairCounts done = DeleteUnattachedServices(true);
  ASSERT_TRUE(peldll::Release(other.table()));
  EXPECT_EQ(done.services, 1u);
  EXPECT_EQ(done.held, std::vector<std::string>{"Service " + std::to_string(held) + " of item 998"});
  didodevo::DELSERV s;
  // A deleted service is only marked, so its record can still be reached by number and asked.
  ASSERT_TRUE(s.goTo(orphan));
  EXPECT_TRUE(s.deleted()) << "its item does not exist";
  ASSERT_TRUE(s.goTo(held));
  EXPECT_FALSE(s.deleted()) << "held elsewhere: stays";
  ASSERT_TRUE(s.goTo(serviceA_));
  EXPECT_FALSE(s.deleted()) << "its item exists";
  windows_testing::RecordingSink sink;  // the orphan is gone; the held one is left
  sink.answer = false;
  EXPECT_FALSE(FixItemServices(nullptr).done);
  ASSERT_EQ(sink.questions.size(), 1u);
  // The two are the held orphan and the service of item 11. The one deleted above is no longer
  // part of the total.
  EXPECT_EQ(sink.questions[0].text, "1 of 2 item services belong to no item and will be deleted. Continue?");
}

}  // namespace data_repairs_test
}  // namespace didodevo::commands
