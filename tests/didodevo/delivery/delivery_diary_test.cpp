// The delivery diary window on a small folder: orders dragged onto slots,
// the refusals of a drop, the keys of the slot grid and the area choice.
#include "didodevo/delivery/windows/delivery_diary.h"
#include "didodevo/delivery/windows/delivery_areas.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QMimeData>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/delivery/diary_booking.h"
#include "didodevo/delivery/windows/diary_brushes.h"
#include "didodevo/delivery/diary_slots.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/runtime/strfuncs.h"
#include "tests/support/account_check.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::delivery {
namespace delivery_diary_test {

using orders_testing::AddRow;
using orders_testing::Cells;
using orders_testing::Num;
using runtime::Date;
using runtime::Value;

// Drives the diary window over real tables: drops, keys and choices go in through its widgets, and
// the outcome is read from the order file, the grid and the recorded message boxes. Orders are
// normally written before Open, which builds the grid and the waiting list for this day. Changes
// made afterwards with Write stay unseen by the window until it rebuilds, which is how the tests
// set a stale screen against the file. A drop's row gives the time and its column the area, and a
// booking shows in AREAREF, STIME and ETIME.
const Date kDay = Date::FromYmd(2026, 3, 10);
// Slots count from 1 and grid rows from 0. With four slots to the hour, 09:00 is slot 37 and row
// 36.
const int kNine = SlotOf("09:00") - 1;  // its row

class DiaryWindow : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    // The area table has to exist before its rows are added, and the rows before a window opens,
    // because the grid takes its columns from them: North is column 1 and South column 2.
    folder_.Create(didodevo::RUNAREA::Description());
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    AddRow<didodevo::RUNAREA>({{"AREAREF", 1.0}, {"AREANAME", std::string("North")}});
    AddRow<didodevo::RUNAREA>({{"AREAREF", 2.0}, {"AREANAME", std::string("South")}});
    AddClient(7, {{"SEARCHNAME", std::string("Acme")}});
  }
  void TearDown() override {
    // The window goes first, while the application and the tables it uses are still there.
    diary_.reset();
    app_.reset();
    OrdersFolder::TearDown();
  }
  // An order whose cutting docket is printed, waiting for a slot.
  static void Ready(double order, Cells more = {}) {
    Cells cells = {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(kDay.addDays(-2))}, {"TOBEDEL", Value(kDay)}};
    for (auto& c : more) {
      bool replaced = false;
      // A given cell replaces the default of the same name, so a test can blank PRINTEDC without
      // the column being listed twice.
      for (auto& have : cells)
        if (have.first == c.first) have.second = c.second, replaced = true;
      if (!replaced) cells.push_back(c);
    }
    AddOrder(order, cells);
  }
  static Value Field(double order, const char* column) {
    // Opens its own record, so the answer comes from the file and not from what the window holds.
    // An order that is not found gives a blank value.
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    return o.seek(Value(order)) && !o.eof() ? o.fieldGet(column) : Value();
  }
  static std::string Time(double order, const char* column) { return runtime::AllTrim(Field(order, column).text()); }
  // Another workstation writes an order's fields.
  static void Write(double order, const Cells& cells) {
    glass_test::AccountsLeftOff byHand("An order's fields are written by hand.");
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    ASSERT_TRUE(o.seek(Value(order)));
    pel2dll::RecordEdit edit(o, pel3dll::EditMode::kLock);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    for (const auto& [field, value] : cells) ASSERT_TRUE(edit.put(field, value));
    ASSERT_TRUE(edit.commit());
  }
  DELIVERYDIARY& Open() {
    diary_ = std::make_unique<DELIVERYDIARY>();
    diary_->MDATE()->setDate(QDate(kDay.year(), kDay.month(), kDay.day()));
    // Called directly after the date is set, so the grid and list are built for kDay and not for
    // today, on which the window opens.
    diary_->CHANGEOFDATE();
    diary_->show();
    return *diary_;
  }
  int ListRow(double order) const {
    // The place in listedOrders is used as the row of the list grid, so the two must keep the same
    // order.
    const std::vector<double> listed = diary_->listedOrders();
    for (size_t r = 0; r < listed.size(); ++r)
      if (listed[r] == order) return int(r);
    return -1;
  }
  // A drag from the list or a cell dropped on a slot, the way the view's
  // drop event hands it to the model.
  void DragToSlot(QTableWidget* from, int fromRow, int fromColumn, int row, int column) {
    // Qt hands over ownership of the mime data, hence the unique_ptr; it may also be null when
    // nothing can be dragged.
    std::unique_ptr<QMimeData> data(from->model()->mimeData({from->model()->index(fromRow, fromColumn)}));
    ASSERT_NE(data, nullptr);
    // Row and column -1 with the cell as parent is how Qt describes a drop onto an item, as
    // opposed to between items.
    QAbstractItemModel* to = diary_->BAREA()->model();
    (void)to->dropMimeData(data.get(), Qt::CopyAction, -1, -1, to->index(row, column));
  }
  void DragOrder(double order, int row, int column) {
    const int at = ListRow(order);
    // Stops here when the order is not listed, so that row -1 is never dragged.
    ASSERT_GE(at, 0) << order << " is listed";
    DragToSlot(diary_->BJOB(), at, 0, row, column);
  }
  QString Cell(int row, int column) const { return diary_->BAREA()->item(row, column)->text(); }

  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
  std::unique_ptr<DELIVERYDIARY> diary_;
};

TEST_F(DiaryWindow, OpensOnTodayWithAColumnPerAreaAndStandsOn0945) {
  // Of these four only 101 waits for a slot: 102 has no printed docket, 103 has an area and time,
  // and 104 is already delivered.
  Ready(101);
  Ready(102, {{"PRINTEDC", Value(Date())}});  // docket not printed
  Ready(103, {{"AREAREF", 1.0}, {"STIME", std::string("08:00")}, {"ETIME", std::string("08:00")}});
  Ready(104, {{"DELDATE", Value(kDay)}});
  DELIVERYDIARY& d = Open();
  EXPECT_EQ(d.windowTitle(), "Diary For Tuesday, 10/03/2026");
  // 24 hours of four quarter-hour slots.
  ASSERT_EQ(d.BAREA()->rowCount(), 96);
  ASSERT_EQ(d.BAREA()->columnCount(), 3);
  EXPECT_EQ(d.BAREA()->horizontalHeaderItem(0)->text(), "Time");
  EXPECT_EQ(d.BAREA()->horizontalHeaderItem(1)->text(), "North");
  EXPECT_EQ(d.BAREA()->horizontalHeaderItem(2)->text(), "South");
  EXPECT_EQ(Cell(0, 0), "00:00");
  EXPECT_EQ(Cell(95, 0), "23:45");
  EXPECT_EQ(d.BAREA()->item(0, 0)->background().color(), BRUSHLIGHTGREY());
  // kDiaryFirstShown is a slot number, so its row is one less.
  EXPECT_EQ(d.BAREA()->currentRow(), kDiaryFirstShown - 1);
  EXPECT_EQ(Cell(SlotOf("08:00") - 1, 1), "     103 - Acme");
  EXPECT_EQ(d.listedOrders(), (std::vector<double>{101})) << "waiting for a slot: printed, open, no area or time";
  // The list laid out as the other order grids with client and address.
  QStringList captions;
  for (int c = 0; c < d.BJOB()->columnCount(); ++c) captions << d.BJOB()->horizontalHeaderItem(c)->text();
  EXPECT_EQ(captions, (QStringList{"Order", "Client", "Customer Order No", "Scheduled", "Status", "Address", "Suburb",
                                   "Telephone", "Priority", "Run Sht", "Delivered", "User"}));
  EXPECT_EQ(d.BJOB()->item(0, 1)->text(), "Acme");
  EXPECT_EQ(d.BJOB()->item(0, 3)->text(), "10/03/2026");
  // Two fixed choices come first, then one for each area, so the first area is at index 2 and
  // carries its reference as item data.
  ASSERT_EQ(d.MAREA()->count(), 4);
  EXPECT_EQ(d.MAREA()->itemText(0), "All Delivery Areas");
  EXPECT_EQ(d.MAREA()->itemText(1), "Delivery Area Not Allocated");
  EXPECT_EQ(d.MAREA()->itemData(2).toInt(), 1);

  // Made without Open, which would have moved the date to kDay.
  const DELIVERYDIARY fresh;
  EXPECT_EQ(fresh.diaryDate(), Date::Today()) << "the diary opens on today";
}

TEST_F(DiaryWindow, AnOrderDraggedOntoAFreeSlotIsBookedAndASecondIsRefused) {
  Ready(101);
  Ready(102);
  DELIVERYDIARY& d = Open();
  DragOrder(101, kNine, 1);
  EXPECT_TRUE(sink_.boxes.empty());
  EXPECT_EQ(Field(101, "AREAREF").number(), 1);
  EXPECT_EQ(Field(101, "TOBEDEL").date(), kDay);
  EXPECT_EQ(Time(101, "STIME"), "09:00");
  EXPECT_EQ(Time(101, "ETIME"), "09:00") << "a single slot";
  EXPECT_EQ(Cell(kNine, 1), "     101 - Acme");
  EXPECT_EQ(d.listedOrders(), (std::vector<double>{102})) << "booked: off the waiting list";
  EXPECT_EQ(d.BAREA()->currentRow(), kDiaryFirstShown - 1) << "rebuilt and back on 09:45";

  DragOrder(102, kNine, 1);
  EXPECT_TRUE(sink_.saw("Time Slot Occupied - Cannot Schedule"));
  EXPECT_EQ(Field(102, "AREAREF").number(), 0);
  EXPECT_EQ(Time(102, "STIME"), "");
  EXPECT_EQ(Cell(kNine, 1), "     101 - Acme");

  // Four rows down is one hour later, and column 2 changes the area in the same drop.
  DragToSlot(d.BAREA(), kNine, 1, kNine + 4, 2);  // moved to South at 10:00
  EXPECT_EQ(Field(101, "AREAREF").number(), 2);
  EXPECT_EQ(Time(101, "STIME"), "10:00");
  EXPECT_EQ(Cell(kNine, 1), "") << "the old cell is empty";
  EXPECT_EQ(Cell(kNine + 4, 2), "     101 - Acme");
}

// The grid looks as it was last built; the slot is checked again on file
// while the area is held, so two workstations never share a slot.
TEST_F(DiaryWindow, ASlotTakenElsewhereSinceTheGridWasBuiltIsRefused) {
  Ready(101);
  Ready(102);
  Ready(103);
  DELIVERYDIARY& d = Open();
  Write(103, {{"AREAREF", 1.0}, {"STIME", std::string("09:00")}, {"ETIME", std::string("09:00")}});
  // Makes sure the cell still looks free, so the refusal below must come from the file and not
  // from the grid.
  ASSERT_EQ(Cell(kNine, 1), "") << "not rebuilt yet";
  DragOrder(101, kNine, 1);
  EXPECT_TRUE(sink_.saw("Time Slot Occupied - Cannot Schedule"));
  EXPECT_EQ(Field(101, "AREAREF").number(), 0) << "the slot keeps its one order";
  EXPECT_EQ(Cell(kNine, 1), "     103 - Acme") << "rebuilt: the other booking shows";

  // A longer delivery booked elsewhere covers its later slots.
  Write(103, {{"AREAREF", 2.0}, {"STIME", std::string("13:00")}, {"ETIME", std::string("14:00")}});
  ASSERT_EQ(Cell(SlotOf("13:30") - 1, 2), "");
  // Order, area, day and slot go straight to the booking function, without the window and its
  // grid.
  const DiaryDrop covered{101, 2, kDay, SlotOf("13:30")};
  EXPECT_EQ(BookDiarySlot(covered), DiaryBooking::kOccupied);
  EXPECT_EQ(BookDiarySlot({101, 2, kDay, SlotOf("14:00")}), DiaryBooking::kBooked) << "its end slot is free";
  // 13:15 lies inside the order's own 13:00 to 14:00, which has to be left out of the check or a
  // booking could not be shifted by a quarter hour.
  EXPECT_EQ(BookDiarySlot({103, 2, kDay, SlotOf("13:15")}), DiaryBooking::kBooked) << "an order never blocks itself";
  (void)d;
}

TEST_F(DiaryWindow, AHeldAreaOrOrderWritesNothing) {
  Ready(101);
  Open();
  {
    didodevo::RUNAREA other;
    (void)other.setOrder("arearef");
    ASSERT_TRUE(other.seek(Value(1.0)));
    // A second record holds the area's row during the drop. The booking needs that row, so it must
    // give up before it touches the order.
    pel2dll::RecordEdit held(other, pel3dll::EditMode::kLock);
    ASSERT_TRUE(held);
    DragOrder(101, kNine, 1);
    held.abandon();
  }
  EXPECT_EQ(Field(101, "AREAREF").number(), 0) << "area held elsewhere";
  {
    didodevo::INVOICE other;
    (void)other.setOrder("IORDER");
    ASSERT_TRUE(other.seek(Value(101.0)));
    // This time the area is free and the order's own row is held, so neither the area nor the time
    // may be written.
    pel2dll::RecordEdit held(other, pel3dll::EditMode::kLock);
    ASSERT_TRUE(held);
    DragOrder(101, kNine, 1);
    held.abandon();
  }
  EXPECT_EQ(Field(101, "AREAREF").number(), 0) << "order held elsewhere";
  EXPECT_EQ(Time(101, "STIME"), "");
  EXPECT_FALSE(sink_.boxes.empty()) << "the lock told why";
  // The same drop goes through once nothing is held, which shows that the locks caused the
  // refusals.
  DragOrder(101, kNine, 1);
  EXPECT_EQ(Field(101, "AREAREF").number(), 1) << "free again: booked";
}

TEST_F(DiaryWindow, WhatADropRefuses) {
  Ready(101);
  Ready(102);
  Ready(103, {{"AREAREF", 1.0}, {"STIME", std::string("08:00")}, {"ETIME", std::string("08:00")}});
  DELIVERYDIARY& d = Open();
  const int eight = SlotOf("08:00") - 1;
  // Both orders are changed after Open, so they are still listed and can be dragged; the drop has
  // to read them afresh to refuse them.
  Write(101, {{"PRINTEDI", Value(kDay)}});  // since the list was read
  Write(102, {{"DELDATE", Value(kDay)}});
  DragOrder(101, kNine, 1);
  EXPECT_TRUE(sink_.saw("Order : 101 Already Invoiced"));
  DragOrder(102, kNine, 2);
  EXPECT_TRUE(sink_.saw("Order : 102 Already Completed"));
  // A cell without an order is dragged as order 0, which the file does not have.
  DragToSlot(d.BAREA(), 0, 1, kNine, 1);  // an empty cell
  EXPECT_TRUE(sink_.saw("Order : 0 Not Found"));
  // BookDiarySlot does not let an order block itself, yet through the window a drop on the order's
  // own filled cell is refused.
  DragToSlot(d.BAREA(), eight, 1, eight, 1);  // onto its own cell
  EXPECT_TRUE(sink_.saw("Time Slot Occupied - Cannot Schedule"));
  // The sink keeps earlier messages, so only an unchanged count shows that the next drop was
  // passed over in silence.
  const size_t boxes = sink_.boxes.size();
  DragToSlot(d.BAREA(), eight, 1, kNine, 0);  // the time column names no area
  EXPECT_EQ(sink_.boxes.size(), boxes);
  for (const double order : {101.0, 102.0}) EXPECT_EQ(Field(order, "AREAREF").number(), 0) << order;
  EXPECT_EQ(Time(103, "STIME"), "08:00");
  Write(103, {{"DELDATE", Value(kDay)}});
  // Rebuilds the grid from the file, so the cell is drawn with the delivery date already set.
  d.CHANGEOFDATE();
  EXPECT_EQ(Cell(eight, 1), "     103 - Acme") << "a delivered order stays in its cell";
  DragToSlot(d.BAREA(), eight, 1, kNine, 2);
  EXPECT_TRUE(sink_.saw("Order : 103 Already Completed"));
  EXPECT_EQ(Field(103, "AREAREF").number(), 1);
}

TEST_F(DiaryWindow, DeleteTakesTheAreaAndControlEnterDelivers) {
  Ready(101, {{"AREAREF", 1.0}, {"STIME", std::string("09:00")}, {"ETIME", std::string("09:00")}});
  Ready(102, {{"AREAREF", 2.0}, {"STIME", std::string("09:00")}, {"ETIME", std::string("09:00")}});
  DELIVERYDIARY& d = Open();
  d.activateWindow();
  d.BAREA()->setFocus();
  // The keys act on the current cell, which has to be set again each time because a rebuild moves
  // it back to 09:45.
  d.BAREA()->setCurrentCell(kNine, 1);
  QTest::keyClick(d.BAREA(), Qt::Key_Delete);
  EXPECT_EQ(Field(101, "AREAREF").number(), 0);
  EXPECT_EQ(Time(101, "STIME"), "09:00") << "the times stay";
  EXPECT_EQ(Field(101, "TOBEDEL").date(), kDay);
  EXPECT_EQ(Cell(kNine, 1), "");
  // The order is listed although it still has a start time: losing the area is enough to make it
  // wait again.
  EXPECT_EQ(d.listedOrders(), (std::vector<double>{101})) << "back among the waiting";

  d.BAREA()->setCurrentCell(kNine, 2);
  QTest::keyClick(d.BAREA(), Qt::Key_Return, Qt::ControlModifier);
  // The order is delivered on today's date, not on the day the diary shows.
  EXPECT_EQ(Field(102, "DELDATE").date(), Date::Today());

  // Order 102 stands in this same row, so its unchanged area shows that Delete in the time column
  // does not reach across to a booking.
  d.BAREA()->setCurrentCell(kNine, 0);  // the time column
  QTest::keyClick(d.BAREA(), Qt::Key_Delete);
  EXPECT_EQ(Field(102, "AREAREF").number(), 2);
  EXPECT_TRUE(sink_.boxes.empty());
  EXPECT_EQ(d.BAREA()->currentRow(), kDiaryFirstShown - 1) << "rebuilt all the same";
}

TEST_F(DiaryWindow, TheAreaChoiceListsAnAreasOpenOrdersAndColoursItsColumn) {
  Ready(101, {{"AREAREF", 1.0}, {"STIME", std::string("09:00")}, {"ETIME", std::string("09:00")}});
  Ready(102, {{"AREAREF", 1.0}});
  Ready(103, {{"AREAREF", 1.0}, {"ONHOLD", true}});
  Ready(104, {{"AREAREF", 2.0}});
  Ready(105);
  DELIVERYDIARY& d = Open();
  d.MAREA()->setCurrentIndex(2);  // North
  // Called directly after the index is set, to run the choice: it fills the list and colours the
  // area's column.
  d.LISTBOXSELECT();
  // 103 is left out for being on hold and 104 for being in South; 101 stays although it already
  // has a slot.
  EXPECT_EQ(d.listedOrders(), (std::vector<double>{101, 102})) << "booked or not, not on hold";
  EXPECT_EQ(d.BAREA()->item(kNine, 1)->background().color(), BRUSHPINK());
  EXPECT_NE(d.BAREA()->item(kNine, 2)->background().color(), BRUSHPINK());
  d.MAREA()->setCurrentIndex(1);  // not allocated
  d.LISTBOXSELECT();
  EXPECT_EQ(d.listedOrders(), (std::vector<double>{105}));
  EXPECT_NE(d.BAREA()->item(kNine, 1)->background().color(), BRUSHPINK()) << "no column for area 0";
  // Column 0 is the time column and stands for area 0, so the lookup fails with a message and no
  // window opens.
  d.CAPTIONDOUBLECLICK(0);
  EXPECT_TRUE(sink_.saw("Delivery Area Reference : 0, Not Found"));
  EXPECT_EQ(d.lastArea(), nullptr);
  // Only the lookup is checked here: the cell's text has to lead to order 101.
  d.CELLDOUBLECLICK(kNine, 1);
  EXPECT_FALSE(sink_.saw("Order 101 Not Found"));
}

TEST_F(DiaryWindow, AnAreaCaptionOpensTheAreaOnItsDayDiaryAndDraggedRowsAreGrey) {
  Ready(101);
  Ready(102);
  Ready(103);
  DELIVERYDIARY& d = Open();
  ASSERT_EQ(d.areaOfColumn(2), 2);
  d.CAPTIONDOUBLECLICK(2);
  // The cast gives null both when no window was opened and when it is of another type.
  auto* area = qobject_cast<DELIVERYAREADETAILS*>(d.lastArea());
  ASSERT_NE(area, nullptr) << "the area's window opens";
  EXPECT_EQ(area->Area(), 2);
  EXPECT_EQ(area->currentPage(), area->pageOfId(6)) << "on its day diary";
  area->close();
  // Lets Qt handle the events left by the close before the list is used.
  QApplication::processEvents();

  DiaryGrid& list = *d.BJOB();
  ASSERT_EQ(list.rowCount(), 3);
  // Clears any earlier selection, since the dragged rows are expected to be row 1 alone.
  list.clearSelection();
  list.selectRow(1);
  list.DragColour(true);
  EXPECT_EQ(list.draggedRows(), (std::vector<int>{1}));
  EXPECT_EQ(list.item(1, 0)->background().color(), QColor(Qt::darkGray));
  EXPECT_NE(list.item(0, 0)->background().color(), QColor(Qt::darkGray));
  list.DragColour(false);
  EXPECT_TRUE(list.draggedRows().empty());
  // No brush means the item has no background of its own, so the grid's normal one shows again.
  EXPECT_EQ(list.item(1, 0)->background().style(), Qt::NoBrush) << "the normal background after the drop";
}

// Pictures for the docs: GLASS_SCREENSHOT_DIR names the folder.
TEST_F(DiaryWindow, Screenshots) {
  const char* folder = std::getenv("GLASS_SCREENSHOT_DIR");
  // Skipped unless a folder is named, so an ordinary run writes no picture.
  if (folder == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  // Added before Open so that the grid gets a third area column, which order 103 below is booked
  // into.
  AddRow<didodevo::RUNAREA>({{"AREAREF", 3.0}, {"AREANAME", std::string("West")}});
  for (int n = 1; n <= 6; ++n) Ready(200 + n, {{"PRIORITY", double(n % 3)}});
  Ready(101, {{"AREAREF", 1.0}, {"STIME", std::string("09:00")}, {"ETIME", std::string("09:00")}});
  Ready(102, {{"AREAREF", 2.0}, {"STIME", std::string("10:30")}, {"ETIME", std::string("10:30")}});
  Ready(103, {{"AREAREF", 3.0}, {"STIME", std::string("11:15")}, {"ETIME", std::string("11:15")}});
  DELIVERYDIARY& d = Open();
  // Eight rows below 09:00 is 11:00, in South.
  DragOrder(201, kNine + 8, 2);
  d.MAREA()->setCurrentIndex(2);
  d.LISTBOXSELECT();
  // Lets pending paint events run, so the picture shows the list and colours just chosen.
  QCoreApplication::processEvents();
  EXPECT_TRUE(d.grab().save(QString(folder) + "/delivery-diary.png"));
}

}  // namespace delivery_diary_test
}  // namespace didodevo::delivery
