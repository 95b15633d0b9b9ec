// Re-Schedule Order in the program: the order item list's re-schedule
// places each line through the production schedule the program installs,
// and the order's estimated date becomes the latest line's.
#include <gtest/gtest.h>

#include "didodevo/app/subsystems.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/orders/item_actions.h"
#include "platform/gui/commands.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::production {
namespace {

using runtime::Date;
using runtime::Value;

class Reschedule : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    ProductionFolder::SetUp();
    (void)guitest::App();
    gui::Commands commands;
    AddSubsystemCommands(commands);
    STATION s;
    for (s.goTop(); !s.eof(); s.skip()) {
      ASSERT_TRUE(s.table().lockRecord() && s.fieldPut("LEADDAYS", 1.0) && s.table().commit().ok() &&
                  s.table().unlock());
    }
  }
};

TEST_F(Reschedule, EachLineIsPlacedAndTheOrderTakesTheLatestDate) {
  AddItem(500, 1001, 3, true);
  {
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)) && inv.table().lockRecord());
    ASSERT_TRUE(inv.fieldPut("TOBEDEL", Value(Date::Today().addDays(30))) && inv.table().commit().ok());
    ASSERT_TRUE(inv.table().unlock());
  }
  INVOICE order;
  ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(500.0)));
  DELIVERYLIST lines;
  const ::didodevo::orders::RescheduleOutcome out = ::didodevo::orders::RescheduleOrder(order, nullptr, lines);
  EXPECT_TRUE(out.held);
  EXPECT_EQ(out.scheduled, 1);
  EXPECT_TRUE(out.dateChanged);
  DELIVERY d;
  ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(1001.0)));
  EXPECT_FALSE(d.fieldGet("CUTSCHED").date().isBlank()) << "the line's stations are placed";
  INVOICE after;
  ASSERT_TRUE(after.setOrder("IORDER") && after.seek(Value(500.0)));
  EXPECT_FALSE(after.fieldGet("ESTDEL").date().isBlank());
  EXPECT_GT(after.fieldGet("ESTDEL").date(), d.fieldGet("CUTSCHED").date());
}

}  // namespace
}  // namespace didodevo::production
