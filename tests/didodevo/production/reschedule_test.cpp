// Re-Schedule Order in the program: the order item list's re-schedule
// places each line through the production schedule the program installs,
// and the order's estimated date becomes the latest line's.
#include <gtest/gtest.h>

#include "didodevo/app/subsystems.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/orders/item_actions.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/gui/commands.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/platform/gui/gui_script.h"
#include "tests/support/crash_points.h"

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
  static Date ItemDate(double delref) {
    DELIVERY d;
    EXPECT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref)));
    return d.fieldGet("CUTSCHED").date();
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

// A line another workstation holds keeps its schedule and does not count;
// the other lines and the order's date are re-scheduled.
TEST_F(Reschedule, ALineHeldElsewhereKeepsItsSchedule) {
  AddItem(500, 1001, 3, true);
  AddItem(500, 1002, 2);
  DELIVERY other;
  ASSERT_TRUE(other.setOrder("DELREF") && other.seek(Value(1002.0)) && other.table().lockRecord());
  INVOICE order;
  ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(500.0)));
  DELIVERYLIST lines;
  const ::didodevo::orders::RescheduleOutcome out = ::didodevo::orders::RescheduleOrder(order, nullptr, lines);
  EXPECT_EQ(out.scheduled, 1);
  EXPECT_TRUE(out.dateChanged);
  EXPECT_EQ(sink_.shown.size(), 1u) << "the held line is told";
  EXPECT_FALSE(ItemDate(1001).isBlank());
  EXPECT_TRUE(ItemDate(1002).isBlank()) << "held elsewhere: its schedule as it was";
}

// Re-Schedule Order killed at every write, each kill followed by the
// folder's next opening and the re-schedule again: every line and the
// order's date are as they were or all re-scheduled, never some lines
// placed and others not or the lines placed without the order's date.
TEST_F(Reschedule, AReScheduleKilledAtEveryWriteIsWholeOrAbsent) {
  AddItem(500, 1001, 3, true);
  AddItem(500, 1002, 2);
  {
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)) && inv.table().lockRecord());
    ASSERT_TRUE(inv.fieldPut("TOBEDEL", Value(Date::Today().addDays(30))) && inv.table().commit().ok());
    ASSERT_TRUE(inv.table().unlock());
  }
  const auto check = [] {
    int placed = 0;
    for (double delref : {1001.0, 1002.0}) {
      DELIVERY d;
      EXPECT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref)));
      placed += d.fieldGet("CUTSCHED").date().isBlank() ? 0 : 1;
    }
    DELSERV s;
    EXPECT_TRUE(s.goTop());
    const bool service = !s.fieldGet("SCHEDULED").date().isBlank();
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)));
    const bool dated = !inv.fieldGet("ESTDEL").date().isBlank();
    EXPECT_TRUE(placed == 0 || placed == 2) << placed << " of 2 lines placed";
    EXPECT_EQ(service, placed == 2) << "the service with its line";
    EXPECT_EQ(dated, placed == 2) << "the order's date with its lines";
  };
  glass_testing::KillTable t;
  t.folder = pel3dll::SetDataPath();
  t.op = [] {
    pel2dll::SetMessageSink(nullptr);
    INVOICE order;
    DELIVERYLIST lines;
    if (!order.setOrder("IORDER") || !order.seek(Value(500.0))) return false;
    const ::didodevo::orders::RescheduleOutcome out = ::didodevo::orders::RescheduleOrder(order, nullptr, lines);
    return out.scheduled == 2 && out.dateChanged;
  };
  t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(t.folder).kept.empty()); };
  t.check = check;
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 3);
  EXPECT_TRUE(run.wholeEachTime()) << "every kill left the order as before the re-schedule or as after it";
  check();
}

}  // namespace
}  // namespace didodevo::production
