// The automatic running sheets of a day on a small folder.
#include "didodevo/delivery/auto_running_sheets.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "didodevo/app/corvan_app.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/delivery/diary_booking.h"
#include "didodevo/delivery/sheet_entries.h"
#include "didodevo/delivery/windows/running_sheet_auto.h"
#include "didodevo/orders/order_delivery.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "didodevo/delivery/windows/running_sheet_list.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/account_check.h"
#include "tests/support/two_at_once.h"

namespace didodevo::delivery {
namespace auto_running_sheets_test {

using orders_testing::AddRow;
using orders_testing::Cells;
using orders_testing::Num;
using runtime::Value;

// A fixed day, so no case depends on today's date. The other dates are counted from it: a docket
// printed two days earlier bears 8 March 2026.
const runtime::Date kRun = runtime::Date::FromYmd(2026, 3, 10);

// Three areas and two clients, one of them on stop credit. A test adds orders with Due, runs
// CreateRunningSheets and reads the outcome back from the tables through SheetOf and ItemSheets,
// not just from the result.
class AutoSheets : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    folder_.Create(didodevo::RUNNINGSHEET::Description());
    folder_.Create(didodevo::RUNAREA::Description());
    // Comes before any window is made: Qt needs its application object first.
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0;
    AddRow<didodevo::RUNAREA>({{"AREAREF", 1.0},
                               {"AREANAME", std::string("North")},
                               {"DRINAME", std::string("Ann")},
                               {"REGO", std::string("ABC123")},
                               {"PHONE", std::string("555 1")}});
    AddRow<didodevo::RUNAREA>({{"AREAREF", 2.0}, {"AREANAME", std::string("South")}, {"DRINAME", std::string("Bob")}});
    AddRow<didodevo::RUNAREA>({{"AREAREF", 3.0}, {"AREANAME", std::string("West")}});
    AddClient(7, {{"LIMIT", 100000.0}});
    AddClient(8, {{"LIMIT", -1.0}});  // stop credit
  }
  void TearDown() override {
    // Released before the base class takes the folder down.
    app_.reset();
    OrdersFolder::TearDown();
  }
  // An order due on the run date with a printed cutting docket and two items.
  static void Due(double order, int area, Cells more = {}) {
    Cells cells = {
        {"CLIENTREF", 7.0}, {"AREAREF", double(area)}, {"TOBEDEL", Value(kRun)}, {"PRINTEDC", Value(kRun.addDays(-2))}};
    // A cell in more replaces the default of the same name and is otherwise added. Due(104, 1,
    // {{"PRINTEDC", blank}}) thus has one PRINTEDC, blank, and not two.
    for (auto& c : more) {
      bool replaced = false;
      for (auto& have : cells)
        if (have.first == c.first) have.second = c.second, replaced = true;
      if (!replaced) cells.push_back(c);
    }
    AddOrder(order, cells);
    // The item numbers come from the order: 101 gets 1011 and 1012, so no two orders share one.
    for (int i = 1; i <= 2; ++i) AddRow<didodevo::DELIVERYBASE>({{"ORDER", order}, {"DELREF", order * 10 + i}});
  }
  // 0 means the order is on no sheet, -1 that it was not found, so a lost order can't pass for an
  // unplaced one.
  static double SheetOf(double order) {
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    return o.seek(Value(order)) && !o.eof() ? Num(o, "RUNREF") : -1;
  }
  // DORDER keeps an order's items together, so the walk ends at the first item of another order.
  // An order without items gives an empty list.
  static std::vector<double> ItemSheets(double order) {
    didodevo::DELIVERY items;
    (void)items.setOrder("DORDER");
    std::vector<double> out;
    if (items.seek(Value(order)))
      for (; !items.eof() && Num(items, "ORDER") == order; (void)items.skip(1)) out.push_back(Num(items, "RUNREF"));
    return out;
  }

  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
};

TEST_F(AutoSheets, EachAreaGetsItsSheetAndItsOwnDueOrders) {
  Due(101, 1);
  Due(102, 2);
  Due(103, 3);                                          // an area not chosen
  Due(104, 1, {{"PRINTEDC", Value(runtime::Date())}});  // docket not printed
  Due(105, 1, {{"TOBEDEL", Value(kRun.addDays(1))}});   // another day
  Due(106, 1, {{"RUNREF", 55.0}});                      // on a sheet already
  Due(107, 1, {{"DELDATE", Value(kRun)}});              // delivered
  Due(108, 2, {{"PRINTEDI", Value(kRun)}});             // invoiced
  Due(109, 2, {{"CLIENTREF", 8.0}});                    // stop credit

  // The request holds the day, the areas, whether to combine them on one sheet and whether the
  // diary asks. The last argument tags the orders placed as delivered, as the combined run in the
  // next test shows.
  const AutoRunResult r = CreateRunningSheets({kRun, {1, 2}, false, false}, false);
  ASSERT_EQ(r.sheets.size(), 2u);
  // Each pair is the area and its sheet number.
  EXPECT_EQ(r.sheets[0], (std::pair<int, int64_t>{1, 1}));
  EXPECT_EQ(r.sheets[1], (std::pair<int, int64_t>{2, 2})) << "consecutive references";
  EXPECT_EQ(r.placed, (std::vector<double>{101, 102}));
  EXPECT_EQ(SheetOf(101), 1);
  EXPECT_EQ(ItemSheets(101), (std::vector<double>{1, 1})) << "every item carries the sheet";
  EXPECT_EQ(SheetOf(102), 2);
  // The sheet each order left out must still have: 0 for none, while 106 keeps its 55.
  struct Off {
    double order, sheet;
    const char* why;
  } off[] = {{103, 0, "area not chosen"},  {104, 0, "docket not printed"}, {105, 0, "other day"},
             {106, 55, "keeps its sheet"}, {107, 0, "delivered"},          {108, 0, "invoiced"},
             {109, 0, "stop credit"}};
  for (const Off& o : off) EXPECT_EQ(SheetOf(o.order), o.sheet) << o.why;
  EXPECT_TRUE(sink_.saw(didodevo::CreditMessage(didodevo::CreditRule::kStopCredit)))
      << "the credit check warned for the stopped client";

  didodevo::RUNNINGSHEET sheets;
  (void)sheets.setOrder("runref");
  // Sheet 1 is area 1's and takes its driver and registration from the RUNAREA row.
  ASSERT_TRUE(sheets.seek(Value(1.0)));
  EXPECT_EQ(runtime::AllTrim(orders_testing::Text(sheets, "DRINAME")), "Ann");
  EXPECT_EQ(runtime::AllTrim(orders_testing::Text(sheets, "REGO")), "ABC123");
  EXPECT_EQ(sheets.fieldGet("RUNDATE").date(), kRun);
  didodevo::GLASS g;
  ASSERT_TRUE(g.goTop());
  // RUNREF in GLASS holds the last sheet number given out, so two sheets from an empty start leave
  // it at 2.
  EXPECT_EQ(Num(g, "RUNREF"), 2);
}

TEST_F(AutoSheets, CombinedAndDiaryRuns) {
  Due(101, 1);
  Due(102, 2);
  Due(103, 3);
  {
    // Combined, and not from the diary: area 3 is not in the list, yet its order 103 goes on the
    // one sheet.
    const AutoRunResult r = CreateRunningSheets({kRun, {1, 2}, true, false}, true);
    ASSERT_EQ(r.sheets.size(), 1u) << "one sheet, under the first area";
    EXPECT_EQ(r.sheets[0].first, 1);
    EXPECT_EQ(r.placed, (std::vector<double>{101, 102, 103})) << "every due order, chosen area or not";
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    ASSERT_TRUE(o.seek(Value(101.0)));
    EXPECT_EQ(o.fieldGet("DELDATE").date(), kRun) << "tagged delivered on the run date";
  }
  // These are due a day later, so the first run's orders play no part in the second.
  Due(201, 1, {{"TOBEDEL", Value(kRun.addDays(1))}});
  Due(202, 2, {{"TOBEDEL", Value(kRun.addDays(1))}});
  Due(203, 1, {{"TOBEDEL", Value(kRun.addDays(1))}, {"RUNREF", 120.0}});
  // From the diary, a combined run looks at area 1 alone: 201 is placed, 202 of area 2 stays off,
  // and 203 is told as being on sheet 120.
  const AutoRunResult r = CreateRunningSheets({kRun.addDays(1), {1, 2}, true, true}, false);
  ASSERT_EQ(r.sheets.size(), 1u);
  EXPECT_EQ(r.placed, (std::vector<double>{201})) << "the diary's combined run looks only at the first area";
  EXPECT_TRUE(sink_.saw("Order : 203 Is On Running Sheet : 120"));
  EXPECT_EQ(SheetOf(202), 0);
}

TEST_F(AutoSheets, NothingWithoutAnAreaAHeldCounterOrAHeldItem) {
  Due(101, 1);
  Due(102, 1);
  EXPECT_TRUE(CreateRunningSheets({kRun, {}, false, false}, false).sheets.empty());
  {
    didodevo::GLASS g;
    ASSERT_TRUE(g.goTop());
    // The sheet numbers come from this GLASS record, so while it is held the run can't get one and
    // reports counterRefused.
    pel2dll::RecordEdit held(g, pel3dll::EditMode::kLock);
    ASSERT_TRUE(held);
    const AutoRunResult r = CreateRunningSheets({kRun, {1}, false, false}, false);
    EXPECT_TRUE(r.counterRefused);
    EXPECT_TRUE(r.sheets.empty());
    // Let go here, as the run in the second half needs the counter.
    held.abandon();
  }
  didodevo::RUNNINGSHEET sheets;
  int kept = 0;
  // Counts rows not marked deleted, so a sheet that was added and taken back would not count.
  for (bool more = sheets.goTop(); more && !sheets.eof(); more = sheets.skip(1)) kept += sheets.deleted() ? 0 : 1;
  EXPECT_EQ(kept, 0) << "no sheet left behind";
  EXPECT_EQ(SheetOf(101), 0);

  didodevo::DELIVERY item;
  (void)item.setOrder("DORDER");
  ASSERT_TRUE(item.seek(Value(102.0)));
  (void)item.skip(1);
  // The second item of 102 is held while its first is free. Both must read 0 afterwards, so a run
  // that stopped halfway with the first item on a sheet would show.
  pel2dll::RecordEdit held(item, pel3dll::EditMode::kLock);
  ASSERT_TRUE(held);
  const AutoRunResult r = CreateRunningSheets({kRun, {1}, false, false}, false);
  EXPECT_EQ(r.placed, (std::vector<double>{101}));
  EXPECT_EQ(SheetOf(102), 0) << "an order goes on whole or not at all";
  EXPECT_EQ(ItemSheets(102), (std::vector<double>{0, 0}));
  held.abandon();
}

// A run for the day while another workstation, as the run waits on the
// day's first order (held in an edit by a third), puts the second on a
// sheet by hand, runs the day's sheets itself, invoices the second or
// delivers it: the run places the first and leaves the second where the
// other put it, telling it; every order a workstation was told it placed
// lies on that workstation's sheet.
TEST_F(AutoSheets, AnOrderPlacedDeliveredOrInvoicedElsewhereDuringTheRunIsLeft) {
  // The sheet that the hand add below puts its order on.
  AddRow<didodevo::RUNNINGSHEET>({{"RUNREF", 120.0}, {"RUNSEQ", 4.0}});
  {
    didodevo::GLASS g;  // the counter stands past the hand-made sheet
    ASSERT_TRUE(g.goTop());
    pel2dll::RecordEdit e(g, pel3dll::EditMode::kLock);
    // With the counter at 300 the first run gets 301, so no run can be given number 120.
    ASSERT_TRUE(e && e.put("RUNREF", 300.0) && e.commit(0));
  }
  // What the other workstation was told it placed, and on which sheet.
  struct Told {
    // The defaults serve the acts that place nothing: no sheet and no orders.
    double sheet = 0;
    std::vector<double> placed;
  };
  // Puts the caller's own INVOICE on the order, so that an edit can then be opened on that object.
  auto head = [](double order, didodevo::INVOICE& o) {
    (void)o.setOrder("IORDER");
    EXPECT_TRUE(o.seek(Value(order)));
  };
  struct Case {
    const char* name;
    std::function<Told(double order)> act;  // the other's act on the second order
    const char* stamp;                      // the date it stamps on the order, if any
    bool otherSheet;                        // the order ends on the other's sheet (else on none)
  };
  const Case cases[] = {
      {"a hand add",
       [](double order) {
         // The order counts as placed only if AddOrderToSheet said so.
         return Told{120, AddOrderToSheet(120, order, false) ? std::vector<double>{order} : std::vector<double>{}};
       },
       nullptr, true},
      {"a second run for the day",
       [](double) {
         // This run goes from start to end inside the first run's wait. The first order is still
         // held then, so it can place only the second.
         const AutoRunResult other = CreateRunningSheets({kRun, {1}, false, false}, false);
         return Told{other.sheets.empty() ? 0.0 : double(other.sheets[0].second), other.placed};
       },
       nullptr, true},
      {"an invoice",
       [&](double order) {
         // The invoice print stands above this subsystem: its stamp alone.
         glass_test::AccountsLeftOff byHand("The order is stamped invoiced by hand, as the invoice print stamps it.");
         didodevo::INVOICE o;
         head(order, o);
         pel2dll::RecordEdit e(o, pel3dll::EditMode::kLock);
         EXPECT_TRUE(e && e.put("PRINTEDI", Value(kRun)) && e.commit(0));
         return Told{};
       },
       "PRINTEDI", false},
      {"a diary move to another area",
       [](double order) {
         // Area 2 is not in the run's list, so the order stops being due for it although its day
         // is unchanged.
         EXPECT_EQ(BookDiarySlot(DiaryDrop{order, 2, kRun, 40}), DiaryBooking::kBooked);
         return Told{};
       },
       nullptr, false},
      {"a delivery",
       [&](double order) {
         didodevo::INVOICE o;
         head(order, o);
         didodevo::DELIVERY lines;
         EXPECT_TRUE(didodevo::orders::TAGORDERDELIVERED(lines, o, false, false));
         return Told{};
       },
       "DELDATE", false},
  };
  // Grows by 10 per case: 101 and 102, then 111 and 112. A second order left without a sheet is
  // invoiced, delivered or in area 2 by then, so later runs don't pick it up.
  double first = 101;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double second = first + 1;
    Due(first, 1);
    Due(second, 1);
    didodevo::INVOICE third;
    head(first, third);
    // Declared after third, so the edit is destroyed before the record it works on.
    std::optional<pel2dll::RecordEdit> held;  // the third workstation's edit
    held.emplace(third, pel3dll::EditMode::kLock);
    ASSERT_TRUE(*held);
    bool acted = false;
    Told told;
    // The lock code calls this in place of waiting, so the other workstation acts exactly when the
    // run finds the first order held.
    pel3dll::SetLockPause([&](int) {
      if (acted) return;
      // Set before the act, because the second run waits on the first order too and calls this
      // function again; that call has to return at once.
      acted = true;
      told = c.act(second);
      // Let go after the act, so the waiting run goes on and takes the first order with the second
      // already changed.
      held->abandon();  // the third lets the first order go
    });
    const AutoRunResult r = CreateRunningSheets({kRun, {1}, false, false}, false);
    // The function above refers to locals of this round, so it is replaced before they go out of
    // scope.
    pel3dll::SetLockPause([](int) {});
    // If the run had not waited, nothing would have happened elsewhere and the checks below would
    // prove nothing.
    ASSERT_TRUE(acted) << "the run waited on the first order";
    ASSERT_EQ(r.sheets.size(), 1u);
    const double mine = double(r.sheets[0].second);
    EXPECT_EQ(r.placed, (std::vector<double>{first}));
    EXPECT_EQ(r.left, (std::vector<double>{second})) << "counted as not placed";
    // In the first case this reads: Running Sheet(s) Created : 301, Orders Placed : 1, and 102 as
    // the order left.
    EXPECT_EQ(AutoRunText(r), "Running Sheet(s) Created : " + runtime::NTrim(mine) +
                                  " - Orders Placed : 1 - Orders Left, Already On A Running Sheet, Delivered Or "
                                  "Invoiced : " +
                                  runtime::NTrim(second));
    EXPECT_EQ(SheetOf(first), mine);
    // Only the hand add and the second run leave the order on a sheet; after the others it must be
    // on none.
    const double expected = c.otherSheet ? told.sheet : 0;
    if (c.otherSheet) {
      EXPECT_NE(expected, mine);
      EXPECT_EQ(told.placed, (std::vector<double>{second})) << "the other was told it placed it";
    }
    EXPECT_EQ(SheetOf(second), expected) << "where the other workstation put it";
    for (const double itemSheet : ItemSheets(second))
      EXPECT_NE(itemSheet, mine) << "its items stay off the run's sheet";
    if (c.stamp) {
      didodevo::INVOICE o;
      head(second, o);
      EXPECT_FALSE(o.fieldGet(c.stamp).date().isBlank()) << c.stamp;
    }
    sink_.boxes.clear();
    first += 10;
  }
}

// Two workstations, each a process of its own, run the day's sheets at
// once: each order is placed once, on the sheet of the run told it placed it.
TEST_F(AutoSheets, TwoRunsForOneDayAtOncePlaceEachOrderOnce) {
  std::vector<double> due;
  // Orders 500 to 539, all of one area, so both runs want the same ones. They are listed in rising
  // order, which the comparison at the end relies on.
  for (int n = 0; n < 40; ++n) {
    Due(500 + n, 1);
    due.push_back(500 + n);
  }
  const std::string folder = pel3dll::SetDataPath();
  (void)glass_testing::TwoAtOnce(folder, [&](int i) {
    pel2dll::SetMessageSink(nullptr);
    pel3dll::SetLockPause({});  // each waits its turn as a workstation does
    const AutoRunResult r = CreateRunningSheets({kRun, {1}, false, false}, false);
    // The runs share no memory with the test, so each writes a file: its sheet number, or 0 for
    // none, then the orders it was told it placed.
    std::ofstream out(folder + "/run" + std::to_string(i));
    out << (r.sheets.empty() ? 0 : r.sheets[0].second);
    for (const double o : r.placed) out << ' ' << o;
    return std::string();
  });
  std::vector<double> placed;
  for (int i = 0; i < 2; ++i) {
    std::ifstream in(folder + "/run" + std::to_string(i));
    double sheet = 0, o = 0;
    ASSERT_TRUE(in >> sheet);
    // Both runs must have made a sheet, however the orders fell between them.
    EXPECT_GT(sheet, 0);
    while (in >> o) {
      EXPECT_EQ(SheetOf(o), sheet) << "run " << i << " was told it placed " << o;
      placed.push_back(o);
    }
  }
  // Sorted, the two lists together must equal the orders due: one placed twice makes the list too
  // long, one missed too short.
  std::sort(placed.begin(), placed.end());
  EXPECT_EQ(placed, due) << "each order placed once, by one run";
}

TEST_F(AutoSheets, TheWindowMakesTheSheetsOfTheChosenAreasAndCloses) {
  Due(101, 1);
  Due(102, 2);
  Due(103, 3);
  auto* w = new RUNNINGSHEETAUTO(nullptr);
  // Without this, closing would delete the window and result() could not be read afterwards. The
  // test deletes it itself at the end.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w->windowTitle(), "Automatic Running Sheet Creation");
  ASSERT_EQ(w->MAREA()->count(), 3);
  EXPECT_EQ(w->MAREA()->item(0)->text(), "North") << "areas by name";
  EXPECT_FALSE(w->COMBOAREA()->isEnabled());
  w->SELECTALLBUTTON();
  w->COMBINE()->setChecked(true);
  EXPECT_TRUE(w->COMBOAREA()->isEnabled()) << "the combined choice follows the box";
  // The combined choice offers the areas selected in the list: three after Select All, none after
  // Clear.
  EXPECT_EQ(w->COMBOAREA()->count(), 3);
  w->CLEARBUTTON();
  EXPECT_EQ(w->COMBOAREA()->count(), 0);
  // Switched off again, as the run below is to make a sheet per area.
  w->COMBINE()->setChecked(false);
  EXPECT_FALSE(w->COMBOAREA()->isEnabled());

  w->MAREA()->item(0)->setSelected(true);  // North
  w->MAREA()->item(2)->setSelected(true);  // West
  // The same day as kRun, on which the three orders are due.
  w->MDATE()->setSelectedDate(QDate(2026, 3, 10));
  w->show();
  w->createButton()->click();
  EXPECT_FALSE(w->isVisible()) << "Create closes the window";
  ASSERT_EQ(w->result().sheets.size(), 2u);
  EXPECT_EQ(w->result().sheets[0].first, 1);
  EXPECT_EQ(w->result().sheets[1].first, 3);
  EXPECT_EQ(w->result().placed, (std::vector<double>{101, 103}));
  // Order 102 belongs to South, which was not selected.
  EXPECT_EQ(SheetOf(102), 0);
  delete w;
}

TEST_F(AutoSheets, TheListShowsTheNewestFirstAndKeepsASheetThatHoldsOrders) {
  // Sheet 1 gets this order; sheet 2, for area 2, stays empty and so can be deleted.
  Due(101, 1);
  const AutoRunResult made = CreateRunningSheets({kRun, {1, 2}, false, false}, false);
  ASSERT_EQ(made.sheets.size(), 2u);
  EXPECT_EQ(SheetInUse({1}), "Running Sheet 1 Holds Orders Or Items - Not Deleted");
  EXPECT_EQ(SheetInUse({2}), "");
  RUNNINGSHEETLIST list(nullptr);
  EXPECT_EQ(list.windowTitle(), "List of Running Sheets");
  EXPECT_EQ(Num(list.sheets(), "RUNREF"), 2) << "the newest first";
  list.Browser()->refresh();
  list.SELECTAll();
  // Both sheets are selected. One that holds orders stops the whole deletion, so the empty sheet 2
  // stays as well.
  list.DeleteRecord();
  EXPECT_TRUE(sink_.saw("Running Sheet 1 Holds Orders Or Items - Not Deleted"));
  didodevo::RUNNINGSHEET sheets;
  (void)sheets.setOrder("runref");
  EXPECT_TRUE(sheets.seek(Value(1.0)) && !sheets.eof()) << "kept with its order";
  EXPECT_TRUE(sheets.seek(Value(2.0)) && !sheets.eof()) << "nothing deleted of the selection";

  list.SELECTNone();
  // sheets still stands on sheet 2 from the last seek, so this selects the empty sheet alone.
  list.Browser()->selectRecord(sheets.recNo(), true);
  list.DeleteRecord();
  (void)sheets.setOrder("runref");
  // Passes whether the sheet can't be found any more or its row is found marked deleted.
  EXPECT_FALSE(sheets.seek(Value(2.0)) && !sheets.eof() && !sheets.deleted()) << "an empty sheet goes";
  EXPECT_TRUE(sheets.seek(Value(1.0)) && !sheets.eof());
}

// Pictures for the docs: GLASS_SCREENSHOT_DIR names the folder.
TEST_F(AutoSheets, Screenshots) {
  const char* folder = std::getenv("GLASS_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  RUNNINGSHEETAUTO w(nullptr);
  // The window is on the stack, so closing must not delete it.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.MAREA()->item(0)->setSelected(true);
  w.COMBINE()->setChecked(true);
  w.show();
  // Lets Qt handle the pending show and layout events before the picture is taken.
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QString(folder) + "/running-sheet-auto.png"));
  w.close();

  // Two orders and a run, so the list in the second picture has sheets to show.
  Due(101, 1);
  Due(102, 2);
  (void)CreateRunningSheets({kRun, {1, 2}, false, false}, false);
  RUNNINGSHEETLIST list(nullptr);
  list.resize(900, 300);
  list.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(list.grab().save(QString(folder) + "/running-sheet-list.png"));
}

}  // namespace auto_running_sheets_test
}  // namespace didodevo::delivery
