// Orders put on a running sheet by number.
#include "didodevo/delivery/sheet_entries.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include <QCheckBox>
#include <QLineEdit>
#include <fstream>
#include <memory>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/delivery/windows/sheet_orders_dialog.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/crash_points.h"
#include "tests/support/timed_rounds.h"

namespace didodevo::delivery {
namespace sheet_entries_test {

using orders_testing::AddRow;
using orders_testing::Num;
using runtime::Date;
using runtime::Value;

const Date kRun = Date::FromYmd(2026, 3, 10);
const Date kPrinted = Date::FromYmd(2026, 3, 2);

// Extends the orders folder with the sheet table, an application object for the settings, and a
// recorder for the messages. The tests call the placing functions directly, and open a dialog only
// where the dialog itself is tested.
class SheetEntries : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    folder_.Create(didodevo::RUNNINGSHEET::Description());
    // Qt needs its application object before any widget is made, and two of the tests build
    // dialogs.
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0;
    // The sheet has given out 4 places, so the first order or item put on it takes 5.
    AddRow<didodevo::RUNNINGSHEET>({{"RUNREF", 120.0}, {"RUNSEQ", 4.0}, {"RUNDATE", Value(kRun)}});
    AddClient(7, {{"LIMIT", 100000.0}, {"EMAILDEL", true}, {"SMSDEL", true}});
    // A limit of -1 puts this client on stop credit, so orders of client 8 are refused unless the
    // settings allow them on sheets.
    AddClient(8, {{"LIMIT", -1.0}});
  }
  void TearDown() override {
    // The application object goes before the folder, so it is not left alive over files that are
    // gone.
    app_.reset();
    OrdersFolder::TearDown();
  }
  // Adds an order that passes the checks for a sheet. The caller's cells come last, and the cases
  // count on the later value winning: order 5124 gives PRINTEDC a second time, as a blank date, to
  // undo the printed ticket.
  static void Ready(double order, orders_testing::Cells more = {}) {
    orders_testing::Cells cells = {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(kPrinted)}, {"COST", 100.0}};
    cells.insert(cells.end(), more.begin(), more.end());
    AddOrder(order, cells);
  }
  // Returns -1 for an order not on file, which cannot be mistaken for the 0 of one that is on no
  // sheet.
  static double OrderNum(double order, const char* column) {
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    return o.seek(Value(order)) && !o.eof() ? Num(o, column) : -1;
  }
  // Reads the first sheet on file, which is 120, since the fixture adds it before any other.
  static double SheetNum(const char* column) {
    didodevo::RUNNINGSHEET s;
    (void)s.goTop();
    return Num(s, column);
  }
  // Skips rows marked deleted, so a line that was written and then withdrawn does not count.
  static int HistoryLines() {
    didodevo::HISTORY h;
    int n = 0;
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1)) n += h.deleted() ? 0 : 1;
    return n;
  }

  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
};

// CheckSheetOrder only returns the warning, and AddOrderToSheet also shows it. Order 5124 is both
// invoiced and without a printed ticket and gets the ticket's warning, so for an order the ticket
// is asked first. Number 0 is an empty entry and not an error.
TEST_F(SheetEntries, EachRefusalNamesTheOrderAndItsReason) {
  Ready(5123, {{"RUNREF", 120.0}});
  Ready(5124, {{"PRINTEDC", Value(Date())}, {"PRINTEDI", Value(kRun)}});
  Ready(5125, {{"PRINTEDI", Value(kRun)}});
  Ready(5126, {{"DELDATE", Value(kRun)}});
  Ready(5127);
  struct Case {
    double order;
    const char* warning;
  } cases[] = {
      {5000, "Order : 5000 - Not On File"},
      {5123, "Order : 5123 - On Running Sheet : 120"},
      {5124, "Order : 5124 - Cutting Ticket Not Printed - Order Not In Production"},
      {5125, "Order : 5125 - Already Invoiced"},
      {5126, "Order : 5126 - Already Delivered"},
      {5127, ""},
      {0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckSheetOrder(c.order), c.warning) << c.order;
    if (*c.warning) {
      EXPECT_FALSE(AddOrderToSheet(120, c.order, false));
      EXPECT_TRUE(sink_.saw(c.warning));
    }
  }
  // No refusal may leave a trace: no history line is written and the sheet's sequence stays at 4.
  EXPECT_EQ(HistoryLines(), 0);
  EXPECT_EQ(SheetNum("RUNSEQ"), 4);
}

TEST_F(SheetEntries, PlacedOrdersTakeTheNextSequenceAndTheirItems) {
  // With this setting on, an order's items go on the sheet along with it.
  app_->settings.LITEMRUNSHT = true;
  Ready(1);
  Ready(2);
  Ready(3);
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 1.0}, {"DELREF", 11.0}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 1.0}, {"DELREF", 12.0}, {"ITEMFLAG", true}});
  // Only order 2 asks for the client's notices through the last argument, so only its EMAILFLAG
  // changes. The value 1032 is 1024 + 8, one bit for each of the two notices.
  for (double o : {1.0, 2.0, 3.0}) EXPECT_TRUE(AddOrderToSheet(120, o, o == 2.0)) << o;
  EXPECT_EQ(OrderNum(1, "PACKREF"), 5);
  EXPECT_EQ(OrderNum(2, "PACKREF"), 6);
  EXPECT_EQ(OrderNum(3, "PACKREF"), 7);
  EXPECT_EQ(SheetNum("RUNSEQ"), 7);
  EXPECT_EQ(OrderNum(3, "RUNREF"), 120);
  EXPECT_EQ(OrderNum(2, "EMAILFLAG"), 1032) << "the client's e-mail and SMS delivery notices";
  EXPECT_EQ(OrderNum(1, "EMAILFLAG"), 0);
  didodevo::DELIVERY items;
  (void)items.setOrder("DORDER");
  // The index on the order number puts its items side by side, so the seek lands on item 11 and
  // one skip reaches item 12, which has ITEMFLAG set.
  ASSERT_TRUE(items.seek(Value(1.0)));
  EXPECT_EQ(Num(items, "RUNREF"), 120);
  EXPECT_EQ(Num(items, "RUNSEQ"), 5);
  (void)items.skip(1);
  EXPECT_EQ(Num(items, "RUNREF"), 0) << "a flagged line stays off";
  EXPECT_EQ(HistoryLines(), 3);
  // Neither sheet 999 nor order 9 is on file, so the call must fail without placing anything.
  EXPECT_FALSE(AddOrderToSheet(999, 9, false));
}

TEST_F(SheetEntries, AHeldOrderOrAStoppedClientWritesNothingAndKeepsTheEntry) {
  Ready(1);
  Ready(2, {{"CLIENTREF", 8.0}});
  {
    didodevo::INVOICE other;
    (void)other.setOrder("IORDER");
    ASSERT_TRUE(other.seek(Value(1.0)));
    // A second table object locks the order as another workstation would.
    pel2dll::RecordEdit held(other, pel3dll::EditMode::kLock);
    ASSERT_TRUE(held);
    EXPECT_FALSE(AddOrderToSheet(120, 1, false)) << "another workstation holds it: the entry stays";
    held.abandon();
  }
  EXPECT_EQ(HistoryLines(), 0) << "no history line for an order not placed";
  EXPECT_EQ(OrderNum(1, "RUNREF"), 0);
  EXPECT_EQ(SheetNum("RUNSEQ"), 4);
  {
    didodevo::RUNNINGSHEET other;
    ASSERT_TRUE(other.goTop());
    // Now the order is free and the sheet is held. The order must still come out unwritten, since
    // an order marked with a sheet whose sequence did not move would share its place with the next
    // one.
    pel2dll::RecordEdit held(other, pel3dll::EditMode::kLock);
    ASSERT_TRUE(held);
    EXPECT_FALSE(AddOrderToSheet(120, 1, false)) << "the sheet held: nothing written";
    held.abandon();
  }
  EXPECT_EQ(OrderNum(1, "RUNREF"), 0);
  // The credit check writes a history line of its own even when it refuses, so the count is
  // compared with the one just before the call and not with 0.
  const int before = HistoryLines();
  EXPECT_FALSE(AddOrderToSheet(120, 2, false)) << "stop credit";
  EXPECT_EQ(HistoryLines(), before + 1) << "only the credit check's line";
  app_->settings.LCREDITLIMITRS = true;
  EXPECT_TRUE(AddOrderToSheet(120, 2, false)) << "over-limit clients allowed on sheets";
  // Order 1 was refused twice above and now goes on, which shows that the refusals left no lock
  // behind.
  EXPECT_TRUE(AddOrderToSheet(120, 1, false));
}

// Two workstations putting the same orders on two sheets at once, three
// rounds where the disk lets them (one at least): each order goes on one
// sheet once, and only one is told placed.
TEST_F(SheetEntries, TwoWorkstationsPlaceEachOrderOnce) {
  // A real pause between lock attempts, as the two processes compete for the same records. It is
  // set before the fork, so both children inherit it.
  pel3dll::SetLockPause([](int) { ::usleep(2000); });
  AddRow<didodevo::RUNNINGSHEET>({{"RUNREF", 121.0}, {"RUNSEQ", 0.0}, {"RUNDATE", Value(kRun)}});
  constexpr int kOrders = 30;
  for (glass_testing::TimedRounds rounds(1, 3); rounds.next();) {
    const int round = rounds.round();
    SCOPED_TRACE(round);
    // Each round has its own numbers, 100 to 129 and then 130 to 159, so orders placed earlier do
    // not get in the way.
    const double first = 100 + round * kOrders;
    for (int n = 0; n < kOrders; ++n) Ready(first + n);
    std::vector<pid_t> pids;
    for (int w = 0; w < 2; ++w) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        // The recorder belongs to the fixture in the parent, so the child stops sending its
        // messages there.
        pel2dll::SetMessageSink(nullptr);
        int placed = 0;
        for (int n = 0; n < kOrders; ++n) placed += AddOrderToSheet(w == 0 ? 120 : 121, first + n, false) ? 1 : 0;
        // The child's memory is not shared with the parent, so the count goes back through a file.
        // The temporary stream is closed at the end of this statement, which matters because _exit
        // runs no destructors and flushes no streams.
        std::ofstream(folder_.path() + "placed" + std::to_string(w)) << placed;
        ::_exit(0);
      }
      pids.push_back(pid);
    }
    int placed = 0;
    for (size_t w = 0; w < pids.size(); ++w) {
      int status = 0;
      EXPECT_EQ(::waitpid(pids[w], &status, 0), pids[w]);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      // Stays -1 if the file cannot be opened, so a child that left no count makes the total wrong
      // and is noticed.
      int n = -1;
      std::ifstream(folder_.path() + "placed" + std::to_string(w)) >> n;
      placed += n;
    }
    EXPECT_EQ(placed, kOrders) << "each order told placed once";
    for (int n = 0; n < kOrders; ++n) EXPECT_NE(OrderNum(first + n, "RUNREF"), 0) << first + n;
    didodevo::RUNNINGSHEET s;
    double seqs = 0;
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) seqs += Num(s, "RUNSEQ");
    // Adds up the sequences of both sheets, which began at 4 and 0. After the first round of 30
    // orders the sum must be 34, however they were split. A higher sum means a place was used up
    // by an order that lost.
    EXPECT_EQ(seqs, 4 + (round + 1) * kOrders) << "each order took one sequence on one sheet";
    EXPECT_EQ(HistoryLines(), (round + 1) * kOrders);
  }
}

// Saving goes through all the entries, clears those that were placed and closes the dialog only
// when none was refused. A second save therefore tries just the rest.
TEST_F(SheetEntries, TheDialogClearsPlacedEntriesAndKeepsARefusedOneOpen) {
  Ready(1);
  Ready(2);
  RUNNINGSHEETF2 dialog(nullptr, 120);
  EXPECT_EQ(dialog.windowTitle(), "Add Orders to Running Sheet : 120");
  ASSERT_NE(dialog.entry(50), nullptr);
  dialog.entry(1)->setText("1");
  dialog.entry(2)->setText("2");
  didodevo::INVOICE other;
  (void)other.setOrder("IORDER");
  ASSERT_TRUE(other.seek(Value(2.0)));
  // Held by pointer so that the lock can be given up and the edit destroyed between the two saves,
  // while the table it works on stays open.
  auto held = std::make_unique<pel2dll::RecordEdit>(other, pel3dll::EditMode::kLock);
  ASSERT_TRUE(*held);
  dialog.show();
  dialog.SAVEBUTTON();
  EXPECT_TRUE(dialog.entry(1)->text().isEmpty()) << "placed: cleared";
  EXPECT_EQ(dialog.entry(2)->text(), "2") << "held by another workstation: the entry stays";
  EXPECT_TRUE(dialog.isVisible()) << "and the dialog with it";
  held->abandon();
  held.reset();
  dialog.SAVEBUTTON();
  EXPECT_FALSE(dialog.isVisible());
  // Order 1 took place 5 and order 2 takes 6: the refused first try did not use up a place.
  EXPECT_EQ(OrderNum(2, "PACKREF"), 6);
  // The extra parentheses keep the commas in the braces from being read as separate macro
  // arguments.
  EXPECT_EQ((dialog.printChoices()), (std::array<bool, 3>{false, false, false}));
}

// The item's own state is asked before its order's. Items 73 and 79 both name order 5000, which is
// not on file, but only 73 is refused for it: 79 has PIECES 2 and PIECESRB 2, so nothing is left
// and the order is not looked up.
TEST_F(SheetEntries, EachItemRefusalNamesTheItemOrItsOrder) {
  Ready(5127);
  Ready(5128, {{"RUNREF", 130.0}});
  Ready(5129, {{"PRINTEDI", Value(kRun)}, {"PRINTEDC", Value(Date())}});
  Ready(5130, {{"PRINTEDC", Value(Date())}});
  Ready(5131, {{"DELDATE", Value(kRun)}});
  const struct {
    double delref, order;
    orders_testing::Cells more;
  } items[] = {
      {71, 5127, {}},
      {72, 5127, {{"RUNREF", 125.0}}},
      {73, 5000, {}},
      {74, 5128, {}},
      {75, 5129, {}},
      {76, 5130, {}},
      {77, 5131, {}},
      {78, 5131, {{"DELREFA", 77.0}}},
      {79, 5000, {{"PIECESRB", 2.0}}},
  };
  for (const auto& i : items) {
    orders_testing::Cells cells = {{"DELREF", i.delref}, {"ORDER", i.order}, {"PIECES", 2.0}};
    cells.insert(cells.end(), i.more.begin(), i.more.end());
    AddRow<didodevo::DELIVERYBASE>(cells);
  }
  const struct {
    double delref;
    const char* warning;
  } cases[] = {
      {70, "Item Reference Number (delref) : 70 - Not On File"},
      {72, "Item Reference Number (delref) : 72 - On Running Sheet : 125"},
      {73, "Order : 5000 - Not On File"},
      {74, "Order : 5128 - On Running Sheet : 130"},
      {75, "Order : 5129 - Already Invoiced"},  // invoiced is asked before the docket
      {76, "Order : 5130 - Cutting Ticket Not Printed - Order Not In Production"},
      {77, "Order : 5131 - Already Delivered"},
      {78, ""},  // an assembly's part: its order is not asked
      {79, ""},  // nothing left to produce
      {71, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckSheetItem(c.delref), c.warning) << c.delref;
}

// Placing an item alone draws on the same sequence as placing an order, so item 81 takes 4 + 1 =
// 5. Its 3 pieces are added to the sheet's QUANTITY, while its order keeps RUNREF 0.
TEST_F(SheetEntries, AnItemTakesTheSheetsNextSequenceAndItsPiecesAndTheItemDialogKeepsARefusal) {
  Ready(1);
  AddRow<didodevo::DELIVERYBASE>({{"DELREF", 81.0}, {"ORDER", 1.0}, {"PIECES", 3.0}});
  AddRow<didodevo::DELIVERYBASE>({{"DELREF", 82.0}, {"ORDER", 1.0}, {"PIECES", 2.0}, {"ITEMFLAG", true}});
  RUNNINGSHEETF3 dialog(nullptr, 120);
  EXPECT_EQ(dialog.windowTitle(), "Add Order Items to Running Sheet : 120");
  dialog.entry(1)->setText("81");
  // Item 82 is on file but flagged, and 83 is not on file at all. Both entries must stay, while 81
  // between the same save and the same sheet goes through.
  dialog.entry(2)->setText("82");
  dialog.entry(3)->setText("83");
  dialog.show();
  dialog.SAVEBUTTON();
  EXPECT_TRUE(dialog.entry(1)->text().isEmpty());
  EXPECT_EQ(dialog.entry(2)->text(), "82") << "a flagged line is not placed";
  EXPECT_EQ(dialog.entry(3)->text(), "83");
  EXPECT_TRUE(sink_.saw("Item Reference Number (delref) : 83 - Not On File"));
  EXPECT_TRUE(dialog.isVisible());
  didodevo::DELIVERY items;
  (void)items.setOrder("DELREF");
  ASSERT_TRUE(items.seek(Value(81.0)));
  EXPECT_EQ(Num(items, "RUNREF"), 120);
  EXPECT_EQ(Num(items, "RUNSEQ"), 5);
  EXPECT_EQ(SheetNum("RUNSEQ"), 5);
  EXPECT_EQ(SheetNum("QUANTITY"), 3);
  EXPECT_EQ(OrderNum(1, "RUNREF"), 0) << "the order stays off the sheet";
  EXPECT_EQ(HistoryLines(), 0) << "no history for an item";
  EXPECT_FALSE(AddItemToSheet(120, 81)) << "already on the sheet";
  EXPECT_TRUE(sink_.saw("Item Reference Number (delref) : 81 - On Running Sheet : 120"));
  dialog.CANCELBUTTON();
}

// An order put on a running sheet, killed at each of its writes in turn
// (and then with each write refused in turn) and put back by the next
// opening of the folder: the order, its items, the sheet and the client's
// history line are as before or as after (the sheet's sequence is the
// order's place on it), and every tag checks.
TEST_F(SheetEntries, AnOrderPutOnASheetKilledAtAnyWriteIsPutBackWhole) {
  app_->settings.LITEMRUNSHT = true;
  Ready(1);
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 1.0}, {"DELREF", 11.0}});
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 1.0}, {"DELREF", 12.0}});
  // Called without an argument, this gives the current data path and changes nothing.
  const std::string data = pel3dll::SetDataPath();
  const std::string before = glass_testing::FolderStateTimeless(data);
  // Takes the order's RUNREF as the sign of whether the change went through, then requires the
  // sheet's sequence, the order's place, the items and the history line all to agree with it. It
  // runs after each recovery, so it has to accept both outcomes but no mixture.
  auto whole = [&] {
    const bool placed = OrderNum(1, "RUNREF") == 120;
    EXPECT_EQ(SheetNum("RUNSEQ"), placed ? 5 : 4) << "the sheet's sequence moves with the order";
    EXPECT_EQ(OrderNum(1, "PACKREF"), placed ? 5 : 0);
    didodevo::DELIVERY items;
    (void)items.setOrder("DORDER");
    // The index runs on into the items of other orders, so the loop also stops when the order
    // number changes.
    for (bool more = items.seek(Value(1.0)); more && !items.eof() && Num(items, "ORDER") == 1; more = items.skip(1))
      EXPECT_EQ(Num(items, "RUNREF"), placed ? 120 : 0) << "an item goes with its order";
    int told = 0;
    didodevo::HISTORY h;
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1))
      if (!h.deleted() &&
          runtime::Trim(h.fieldGet("DESCRIPT").text()).rfind("Order Added To Running Sheet 120", 0) == 0)
        ++told;
    EXPECT_EQ(told, placed ? 1 : 0) << "the history line with the order on the sheet";
  };
  // Taken before any kill, so the second half can start again from the same folder.
  const glass_testing::FolderSnapshot fresh(data);
  glass_testing::KillTable t;
  t.folder = data;
  t.op = [] { return AddOrderToSheet(120, 1, false); };
  t.state = [&] { return glass_testing::FolderStateTimeless(data); };
  // Reopening after a kill has to settle every journal. One that is still kept afterwards means
  // the recovery could not finish.
  t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  t.check = whole;
  // Any state other than the first counts as the change having been made. Whether it is a whole
  // change is left to the check.
  t.made = [&](const std::string& state) { return state != before; };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  // A guard against an empty test: placing an order writes to several tables, so there must be
  // more than three points at which to kill it.
  EXPECT_GT(run.killed, 3);
  EXPECT_TRUE(run.states.count(before)) << "a kill puts the change back";
  EXPECT_TRUE(run.wholeEachTime()) << "before, or placed with its line: nothing between";

  // Each write refused in turn, the history line's too: restored and told
  // once, or the journal kept for the next opening.
  fresh.restore();
  glass_testing::RefusalTable r;
  r.folder = data;
  r.op = t.op;
  // Collects the texts the user was shown, so that a refused write can be matched with the message
  // it caused.
  r.told = [&] {
    std::vector<std::string> out;
    for (const auto& b : sink_.boxes) out.push_back(b.text);
    return out;
  };
  r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  r.check = whole;
  r.state = t.state;
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  // Most of the writes must really have been refused, and at least one refusal must have left a
  // journal for the next opening, or the recovery path would go untested.
  EXPECT_GT(refused.refused, refused.writes / 2);
  EXPECT_GT(refused.kept, 0);
  whole();
}

}  // namespace sheet_entries_test
}  // namespace didodevo::delivery
