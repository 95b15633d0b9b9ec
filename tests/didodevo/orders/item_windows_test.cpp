// The order item list as the Items page of the order details window, and
// the item template dialog, through the real windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <optional>
#include <cstdlib>
#include <memory>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/document_services.h"
#include "didodevo/orders/windows/bulk_entry.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/windows/item_grid.h"
#include "didodevo/orders/windows/item_list.h"
#include "didodevo/orders/windows/item_template.h"
#include "didodevo/orders/windows/item_transfer.h"
#include "didodevo/orders/windows/order_item_totals.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/orders/windows/service_link_list.h"
#include "didodevo/pricing/windows/service_link_bulk.h"
#include "didodevo/data/production/optjob.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/purchasing/delservpo.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/orders/common_openers.h"
#include "peldll/tables/supplier.h"
#include "peldll/app/colour_schemes.h"
#include "platform/grid/grid_column.h"
#include "tests/didodevo/orders/item_windows_fixture.h"
#include "tests/support/foreign_change.h"
#include "tests/support/lock_elsewhere.h"
#include "tests/support/crash_points.h"
#include "tests/support/folder_change.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"

namespace didodevo::orders {
namespace item_windows_test {

using orders_testing::AddRow;
using orders_testing::Cells;
using orders_testing::Num;
using orders_testing::Text;

TEST_F(ItemWindows, TheItemsPageListsEveryLineOfTheOrderInTheItemGrid) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddOrder(11, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {5.00});
  AddLine(10, 102, 12.00, {}, {{"CUTFLAG", true}});
  AddLine(10, 103, 0, {}, {{"ITEMFLAG", true}, {"DELREFA", 102.0}});
  AddPayment(10, 104, 10.00);
  AddLine(11, 111, 99.00, {});
  auto w = OpenItems(10);
  ORDERITEMLIST* list = ListOf(*w);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Rows(*list), 4u) << "only this order's lines";
  EXPECT_NE(list->oGrid->getOpenColumn("STATRB"), nullptr);
  EXPECT_EQ(list->oGrid->getOpenColumn("STATRB")->caption(), "RB/NCR");
  EXPECT_EQ(list->oGrid->frozenColumns(), 9);
  list->FILTERTOGGLE();
  EXPECT_TRUE(list->filterOn());
  EXPECT_EQ(Rows(*list), 3u) << "the component line hidden";
  // The button on the details window and FILTERTOGGLE on the list work on the same filter, so this
  // click undoes the call above and brings the hidden line back instead of filtering twice.
  w->filterButton->click();
  EXPECT_EQ(Rows(*list), 4u) << "the details window's filter button toggles the page";

  // The page follows the details window's own table onto another order.
  ASSERT_TRUE(w->orders().setOrder("IORDER") && w->orders().seek(runtime::Value(11.0)));
  list->GetData();
  EXPECT_EQ(Rows(*list), 1u);
  ASSERT_TRUE(w->orders().seek(runtime::Value(10.0)));
  list->GetData();
  EXPECT_EQ(Rows(*list), 4u);

  // A click in the RB/NCR column tags the line; elsewhere it does nothing.
  ASSERT_TRUE(StandOnLine(list->items(), 101));
  // CELLCLICK acts on the line the list's own table stands on, so StandOnLine has to come first.
  // The pair Tag gives is the flag and the count: a click under DEBIT leaves (false, 0), and one
  // under STATRB sets (true, 1) on a line added without any PIECES.
  list->CELLCLICK(list->oGrid->getOpenColumn("DEBIT"));
  EXPECT_EQ(Tag(101), std::make_pair(false, 0));
  list->CELLCLICK(list->oGrid->getOpenColumn("STATRB"));
  EXPECT_EQ(Tag(101), std::make_pair(true, 1));
}

// After a day's work, once every tag was found whole and kept so, another
// program writes a number in place in one table's DBF alone (its counts,
// its index and the change log as they were), with a lock held on that
// table elsewhere or none (another workstation's lock of a row the change
// did not touch, the changed row's own, the file lock, an append's): the
// order's Items page, as it opens and with its filter on, lists what the
// rows give, or the user is told the table cannot be read.
TEST_F(ItemWindows, TheItemsPageAfterARowChangedInItsTableAloneListsWhatTheRowsGive) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddOrder(11, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {5.00});
  AddLine(11, 111, 99.00, {});
  AddLine(11, 112, 20.00, {3.00});
  AddPayment(11, 113, 10.00);
  orders_.reset();  // each opening below on tables of its own
  // Finds a row's record number by reading the DBF from record 1 up, with the structural index
  // left closed, so the answer rests on the values in the rows alone. The first match wins. When
  // nothing matches, the test is marked failed and 0 comes back, which is no record number.
  const auto recordOf = [&](const std::string& file, const char* column, double value) {
    xbase::Table t;
    EXPECT_TRUE(t.open(os::FindFileNoCase(folder_.path() + file), {.readOnly = true, .structuralIndex = false}).ok());
    for (uint32_t r = 1; r <= t.recCount(); ++r)
      if (t.goTo(r) && t.fieldGet(t.fieldPos(column)).number() == value) return r;
    ADD_FAILURE() << "no " << column << " " << value << " in " << file;
    return 0u;
  };
  // Opens the Items page from nothing and turns what it lists into one text, so that two openings
  // can be compared as strings. It makes a new INVOICE for each call and lets it go at the end; an
  // opening that reused the tables could show rows read before the change.
  const auto page = [&] {
    orders_ = std::make_shared<didodevo::INVOICE>();
    std::string shown;
    {
      // The window lives in this inner block, so it is destroyed before orders_ is let go below
      // and nothing of this opening is left over for the next one.
      auto w = OpenItems(10);
      ORDERITEMLIST* list = ListOf(*w);
      if (list == nullptr) return glass_testing::SweepOutcome{"no Items page", ""};
      // Both passes write into the same text. The second one switches the filter on first and puts
      // its heading before its rows, so a row missing from the filtered list cannot be made up for
      // by the unfiltered one.
      for (const char* filter : {"", "filtered: "}) {
        if (*filter != '\0') list->FILTERTOGGLE();
        shown += filter;
        // A row is written as number, debit and credit. A line that moved onto the order shows as
        // an extra entry, and a changed amount shows even when the number of rows stays the same.
        list->oGrid->forEachRow([&](xbase::DataServer& s) {
          shown += runtime::NTrim(Num(s, "DELREF")) + "|" + runtime::NTrim(Num(s, "DEBIT")) + "|" +
                   runtime::NTrim(Num(s, "CREDIT")) + " ";
        });
      }
    }
    orders_.reset();
    return glass_testing::SweepOutcome{shown, ""};
  };
  // Each case changes one number in one row: the row where column "by" holds "of" gets "now" in
  // "column". In the first case the DELIVERY row with DELREF 111, added on order 11, gets ORDER
  // 10, so order 10 has a line more than it was given. In the last, order 10 names client 7 while
  // the client's row now says 9.
  const struct {
    const char* what;
    const char* table;
    const char* column;
    double now;
    const char* by;  // the column that finds the row, and its value
    double of;
  } cases[] = {
      {"an item moved onto the order", "DELIVERY.DBF", "ORDER", 10, "DELREF", 111},
      {"a service line moved onto the order's item", "DELSERV.DBF", "DELREF", 101, "DELREF", 112},
      {"a payment's row moved onto the order", "DELIVERY.DBF", "ORDER", 10, "DELREF", 113},
      {"the order's client numbered again", "CLIENT.DBF", "CLIENTREF", 9, "CLIENTREF", 7},
  };
  // The shorter wait keeps the runs against held locks quick: four cases with four locks each may
  // have to wait for a row. The setting is not tied to this test's objects, so it has to be set
  // again at the end for the tests that follow.
  xbase::SetHeldRowWait(std::chrono::milliseconds(100));
  glass_testing::ForeignChange other(folder_.path());
  for (const auto& c : cases) {
    // The record is looked up once, before anything is written, and used for all five locks of the
    // case. In the DELSERV and CLIENT cases the column written is also the column searched, so a
    // search made after the write would no longer find DELREF 112 or CLIENTREF 7.
    const uint32_t record = recordOf(c.table, c.by, c.of);
    const std::string path = os::FindFileNoCase(folder_.path() + c.table);
    // A lock is a start and a length in the table's file, and a length of 0 stands for taking
    // none. The unrelated row is record 1, unless the changed row is itself record 1, when record
    // 2 is used: for record 3 the lock is on 1, for record 1 it is on 2.
    const struct {
      const char* what;
      uint64_t start, length;
    } locks[] = {
        {"no lock held", 0, 0},
        {"another workstation's lock of an unrelated row", xbase::RecordLockOffset(record == 1 ? 2 : 1), 1},
        {"the changed row's lock", xbase::RecordLockOffset(record), 1},
        {"the file lock", xbase::kFileLockStart, xbase::kFileLockLength},
        {"an append's lock", xbase::kHeaderLockOffset, 1},
    };
    for (const auto& l : locks) {
      // The lock is taken inside the change and dropped by the last function given to Run, so it
      // is declared out here to stay held while the page is opened in between.
      std::optional<glass_testing::LockElsewhere> lock;
      other.Run(
          std::string("the Items page after ") + c.what + ", " + l.what, c.table,
          [&] {
            // The number is written before the lock is taken, so the lock cannot stand in the way
            // of the write it goes with. False is returned when the write fails or the lock is not
            // held, since the page would then be tried under other conditions than the case names.
            if (!glass_testing::WriteNumberInPlace(path, record, c.column, c.now)) return false;
            if (l.length == 0) return true;
            lock.emplace(path, l.start, l.length);
            return lock->held();
          },
          page, [&] { lock.reset(); });
    }
  }
  // Ends the short wait set at the start of this test. Left at 100 ms, it would go on applying to
  // later tests in the same process.
  xbase::SetHeldRowWait(std::chrono::milliseconds(2000));
}

// The Items page of an order, pictured into GLASS_SCREENSHOT_DIR (skipped
// without it): docs/guide/pictures/order-item-list.png.
TEST_F(ItemWindows, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  AddRow<didodevo::STOCK>({{"PRODUCTREF", 51.0},
                           {"TYPE", 1.0},
                           {"PRODUCT", std::string("Clear Float")},
                           {"THICK", 6.0},
                           {"PRODTYPE", 1.0}});
  AddRow<didodevo::STOCK>(
      {{"PRODUCTREF", 52.0}, {"TYPE", 5.0}, {"PRODUCT", std::string("Grey Tint")}, {"THICK", 10.0}, {"PRODTYPE", 1.0}});
  AddOrder(10, {{"CLIENTREF", 7.0}, {"CUSTORDNO", std::string("PO 4471")}});
  AddLine(10, 101, 84.00, {12.00, 6.50},
          {{"PRODUCTREF", 51.0},
           {"PIECES", 2.0},
           {"LENGTH", 1200.0},
           {"WIDTH", 900.0},
           {"DESCRIPT", std::string("Kitchen")}});
  AddLine(10, 102, 132.00, {18.00},
          {{"PRODUCTREF", 52.0},
           {"PIECES", 1.0},
           {"LENGTH", 1800.0},
           {"WIDTH", 750.0},
           {"PROV", true},
           {"STATRB", 1.0},
           {"DESCRIPT", std::string("Shower door")}});
  AddLine(10, 103, 45.00, {}, {{"PRODUCTREF", 51.0}, {"PIECES", 3.0}, {"LENGTH", 600.0}, {"WIDTH", 400.0}});
  AddPayment(10, 104, 100.00);
  // Totalled after the last line and the payment are in, because the window pictures whatever
  // figures the order's header holds when it is opened.
  Retotal(10);
  auto w = OpenItems(10);
  w->resize(1180, 560);
  w->show();
  // Showing a window only queues its layout and painting. The event loop is run several times so
  // that events which post further events are worked off as well before the picture is taken.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(w->grab().save(QString(dir) + "/order-item-list.png"));
}

// The rights are taken away before the window is opened, because the money columns are left out
// when the grid is built. The opening commands look at the rights at each call instead: the same
// list that refused VIEWFORM opens it once the rights are back.
TEST_F(ItemWindows, WithoutOrderPricingTheGridShowsNoMoneyAndNothingOpens) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {});
  app_->nSecurity = 0x20000000;
  int opened = 0;
  // The test registers its own opener that merely counts, so no item form appears. ADDRECORD and
  // VIEWFORM without the right leave the count at 0; VIEWFORM and ORDERITEMSERVICE with it bring
  // it to 2, which also shows that both go through this one service.
  gui::ScopedService opener(kOpenListItem, [&](ORDERITEMLIST&, bool, int) { ++opened; });
  auto w = OpenItems(10);
  ORDERITEMLIST* list = ListOf(*w);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->oGrid->getOpenColumn("DEBIT"), nullptr);
  EXPECT_EQ(list->oGrid->getOpenColumn("NETT"), nullptr);
  list->ADDRECORD();
  list->VIEWFORM();
  EXPECT_EQ(opened, 0);
  app_->nSecurity = 0x7FFFFFFF;
  list->VIEWFORM();
  list->ORDERITEMSERVICE();
  EXPECT_EQ(opened, 2);
}

// The item services list shows a service's rate and cost only to a user
// who may see order prices.
TEST_F(ItemWindows, TheServicesListShowsServiceAmountsOnlyWithOrderPricing) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {5.00});
  struct Case {
    int32_t rights;
    bool amounts;
  };
  // The list is built again for each set of rights, as the columns are chosen in its constructor.
  // UNITS is looked for in both cases, so that a grid without any columns could not pass for one
  // that hides just the amounts.
  for (const Case& c : std::vector<Case>{{0x20000000, false}, {0x7FFFFFFF, true}}) {
    app_->nSecurity = c.rights;
    auto order = Order(10);
    auto client = Client(7);
    didodevo::DELIVERYLIST items;
    ASSERT_TRUE(StandOnLine(items, 101));
    // The list is handed the items, the order and the client from outside. They are declared
    // before it, so they are destroyed after it.
    ORDERITEMSERVICELIST list(nullptr, items, *order, client.get());
    for (const char* column : {"COST", "SERVCOST"})
      EXPECT_EQ(list.oGrid->getOpenColumn(column) != nullptr, c.amounts) << column << " rights " << c.rights;
    EXPECT_NE(list.oGrid->getOpenColumn("UNITS"), nullptr);
  }
}

TEST_F(ItemWindows, AnOrderIsCopiedAndTheCopyCancelledFromTheItemsPage) {
  AddOrder(10, {{"CLIENTREF", 7.0}, {"CUSTORDNO", std::string("JOB 5")}});
  AddLine(10, 101, 30.00, {5.00});
  AddLine(10, 102, 20.00, {});
  Retotal(10);
  SetCounter("DELREF", 900);
  // The copy's number is worked out from the counter as it stood before the command, one higher,
  // so the test does not depend on where the folder's numbering starts. Reading the counter after
  // the copy would give a number one too high.
  const double counter = Counter();
  auto w = OpenItems(10);
  ASSERT_NE(ListOf(*w), nullptr);
  EXPECT_TRUE(w->MenuCommand("ORDERCOPY"));
  const double copy = counter + 1;
  EXPECT_TRUE(sink_.saw("Order : " + runtime::NTrim(copy) + " Created."));
  EXPECT_EQ(LinesOf(copy).size(), 2u);
  EXPECT_EQ(LinesOf(10).size(), 2u);
  // 30.00 and its service of 5.00, and 20.00 for the second line: the copy has to carry the
  // services over as well, or it would come to 50.00.
  EXPECT_DOUBLE_EQ(Num(*Order(copy), "COST"), 55.00);
  // The window is closed before the copy is opened, because OpenItems seeks in orders_, the one
  // table all windows of this fixture share. With both open, the first window's table would move
  // to the copy under it.
  w.reset();

  auto c = OpenItems(copy);
  ORDERITEMLIST* list = ListOf(*c);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Rows(*list), 2u);
  // Cancelling removes the copy's lines, sets its cost to 0.00 and adds (C) to the customer's
  // order number, so JOB 5 becomes JOB 5(C). The order itself stays on file, which is why it can
  // still be read back afterwards.
  EXPECT_TRUE(c->MenuCommand("CANCELORDER"));
  EXPECT_EQ(Rows(*list), 0u);
  auto after = Order(copy);
  EXPECT_TRUE(StateOf(*after).cancelled);
  EXPECT_EQ(runtime::AllTrim(Text(*after, "CUSTORDNO")), "JOB 5(C)");
  EXPECT_DOUBLE_EQ(Num(*after, "COST"), 0.00);
  EXPECT_EQ(LinesOf(10).size(), 2u) << "the source order keeps its lines";

  // A second cancel is refused before anything is asked of the lines.
  sink_.boxes.clear();
  // The boxes were emptied just before, so the refusal looked for below has to come from this
  // second call.
  list->CANCELORDER();
  EXPECT_TRUE(sink_.saw("Order : " + runtime::NTrim(copy) + " Already Cancelled"));
}

// Into Production from the Items page hands the order to the docket press
// once: an internet order waits to be checked, and an order the press has
// put into production is not pressed again.
TEST_F(ItemWindows, IntoProductionPressesTheOrderOnceAndAnUncheckedInternetOrderWaits) {
  AddOrder(10, {{"CLIENTREF", 7.0}, {"TOBEDEL", runtime::Value(runtime::Date::Today().addDays(7))}});
  AddLine(10, 101, 30.00, {});
  AddOrder(11, {{"CLIENTREF", 7.0}, {"INTERNET", std::string("Internet")}});
  AddLine(11, 111, 30.00, {});
  std::vector<int> pressed;
  // The test's press does more than note the number: it writes PRINTEDC to the order on file
  // through a table of its own. The second command further down is expected to meet an order
  // already in production, so the date has to be committed before this function returns.
  gui::ScopedService press(didodevo::orders::kPutIntoProduction, [&](QWidget*, int order) {
    pressed.push_back(order);
    // As the press does: the order goes into production today.
    auto held = Order(order);
    pel2dll::RecordEdit edit(*held, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit);
    ASSERT_TRUE(edit.put("PRINTEDC", runtime::Date::Today()));
    ASSERT_TRUE(edit.commit(xbase::kNotifyRecordChange));
  });
  {
    auto w = OpenItems(11);
    ASSERT_NE(ListOf(*w), nullptr);
    // MenuCommand answers true although nothing was pressed. True means that the page took the
    // command, not that it was carried out, so the outcome is read from the box and from the list
    // of pressed orders.
    EXPECT_TRUE(w->MenuCommand("PUTINTOPRODUCTION"));
    EXPECT_TRUE(sink_.saw("Cannot Print - Internet Order Not Checked"));
    EXPECT_TRUE(pressed.empty());
  }
  auto w = OpenItems(10);
  ASSERT_NE(ListOf(*w), nullptr);
  EXPECT_TRUE(w->MenuCommand("PUTINTOPRODUCTION"));
  EXPECT_EQ(pressed, std::vector<int>{10});
  sink_.boxes.clear();
  EXPECT_TRUE(w->MenuCommand("PUTINTOPRODUCTION"));
  EXPECT_TRUE(sink_.saw("Order Already In Production"));
  EXPECT_EQ(pressed, std::vector<int>{10}) << "pressed once";
}

// Cancel Order, and an item deleted from an order in production whose
// debit was more, from the Items page: each writes its history line in its
// own change. Refused at any write (told, never done), or killed at any
// write and the folder opened again, the order's rows are changed with
// their line on file or neither is.
TEST_F(ItemWindows, ACancelOrADeleteRefusedOrKilledAtAnyWriteKeepsItsHistoryLineWithIt) {
  peldll::ModuleID(kModuleAccounts);  // order entry may not delete lines
  const std::string data = pel3dll::SetDataPath();
  // Pressed on the order's Items page: done when nothing was told (a
  // refusal is told in a box).
  const auto page = [&](const std::function<void(ORDERDETAILS&, ORDERITEMLIST&)>& press) {
    auto w = OpenItems(10);
    ORDERITEMLIST* list = ListOf(*w);
    if (list == nullptr) return false;
    // The boxes are counted after the window is open and before the press, so that anything told
    // while opening is not taken for a refusal of the operation.
    const size_t told = sink_.boxes.size();
    press(*w, *list);
    return sink_.boxes.size() == told;
  };
  // Each case brings the order's header, the operation, a function that looks at the rows
  // afterwards, and the start of the history line. "made" answers whether the operation was
  // carried out and at the same time checks that the rows agree with one another, so a change done
  // by halves fails whichever way it answers.
  const struct {
    const char* name;
    orders_testing::Cells order;
    std::function<bool()> op;
    std::function<bool()> made;  // the rows as the operation leaves them
    const char* line;            // the start of its history line
  } cases[] = {
      {"Cancel Order",
       {{"CLIENTREF", 7.0}},
       [&] { return page([](ORDERDETAILS& w, ORDERITEMLIST&) { (void)w.MenuCommand("CANCELORDER"); }); },
       [&] {
         // The cancelled mark decides what the rest must look like. With it, both lines and the
         // service of 101 are gone; without it, both lines and the one service are still there.
         const bool cancelled = StateOf(*Order(10)).cancelled;
         EXPECT_EQ(LineExists(101), !cancelled);
         EXPECT_EQ(LineExists(102), !cancelled);
         EXPECT_EQ(ServiceCount(101), cancelled ? 0 : 1);
         return cancelled;
       },
       "Order Cancelled : "},
      {"an item deleted in production",
       {{"CLIENTREF", 7.0}, {"PRINTEDC", runtime::Date::Today()}, {"PREVBAL", 100.0}},
       [&] {
         return page([&](ORDERDETAILS&, ORDERITEMLIST& list) {
           if (StandOnLine(list.items(), 101)) list.DELETERECORD();
         });
       },
       [&] {
         const bool gone = !LineExists(101);
         EXPECT_EQ(ServiceCount(101), gone ? 0 : 1);
         EXPECT_DOUBLE_EQ(Num(*Order(10), "COST"), gone ? 20.00 : 55.00);
         return gone;
       },
       "Original Debit : 100 ; Current Debit : 55; Deleted Product Ref : "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const glass_testing::FolderSnapshot fresh(data);
    AddOrder(10, c.order);
    AddLine(10, 101, 30.00, {5.00});
    AddLine(10, 102, 20.00, {});
    Retotal(10);
    // Run after the operation whatever became of it. It expects exactly one history line when the
    // rows were changed and none when they were not, so a line without its change fails just as a
    // change without its line does.
    const auto check = [&] {
      const bool made = c.made();
      EXPECT_EQ(HistoryCount(c.line), made ? 1 : 0) << "the rows with their line, or neither";
    };
    // A line's time of day is no change of it.
    auto [r, t] = glass_testing::FolderChange(data, c.op, check, [&] { return sink_.texts(); });
    // Refuses the operation's writes in turn. At least one refusal is expected, because an
    // operation that wrote nothing would otherwise pass without having been tried.
    const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
    EXPECT_GT(refused.refused, 0);
    // The state before the operation is kept as text, and any other state counts as made. This has
    // to be set before the kill run starts, as that run sorts the folder it finds after each kill
    // into before, made or neither.
    const std::string before = t.stateNow();
    t.made = [&](const std::string& state) { return state != before; };
    const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
    EXPECT_TRUE(run.finished);
    // A lower bound on the kills, so that they fall inside the change and not merely at its edges.
    EXPECT_GT(run.killed, 3);
    EXPECT_TRUE(run.wholeEachTime()) << "before, or made: nothing between";
    check();
    fresh.restore();
  }
}

TEST_F(ItemWindows, DeletingFromTheItemsPageFollowsTheDeletionLevelAndRefusesPayments) {
  AddOrder(10, {{"CLIENTREF", 7.0}, {"PRINTEDC", runtime::Date::Today()}});
  AddLine(10, 101, 30.00, {});
  AddPayment(10, 102, 10.00);
  app_->nSecurity = 0x1;  // not the right to delete past processing
  // SetUp leaves the order entry module set, where lines may not be deleted at all. Under the
  // accounts module the refusal below comes from the user's rights and the order's production
  // date, which is what is tested.
  peldll::ModuleID(kModuleAccounts);
  auto w = OpenItems(10);
  ORDERITEMLIST* list = ListOf(*w);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(StandOnLine(list->items(), 101));
  list->DELETERECORD();
  EXPECT_TRUE(sink_.saw("Order Processing Commenced - Cannot Delete"));
  EXPECT_TRUE(LineExists(101));

  // The rights are changed while the window stays open, so DELETERECORD has to look at them at
  // each call. The payment is still refused with every right given: that rule goes by the kind of
  // line, not by the user.
  app_->nSecurity = 0x7FFFFFFF;
  ASSERT_TRUE(StandOnLine(list->items(), 102));
  list->DELETERECORD();
  EXPECT_TRUE(sink_.saw(kPaymentLineText));
  EXPECT_TRUE(LineExists(102));
  ASSERT_TRUE(StandOnLine(list->items(), 101));
  list->DELETERECORD();
  EXPECT_FALSE(LineExists(101));
  // The payment is the row that is left.
  EXPECT_EQ(Rows(*list), 1u);
}

TEST_F(ItemWindows, NcrCreateNeedsATaggedLineAndTheTagCountStepsRound) {
  AddOrder(10, {{"CLIENTREF", 7.0}, {"DELDATE", runtime::Date::Today()}});
  AddLine(10, 101, 30.00, {}, {{"PIECES", 3.0}, {"LENGTH", 1000.0}, {"WIDTH", 500.0}});
  AddLine(10, 102, 20.00, {});
  int ncr = 0;
  // The opener is held in an optional so that it can be taken away halfway through the test, once
  // its calls have been counted, and not only when the test ends.
  std::optional<gui::ScopedService<void(ORDERITEMLIST&)>> opener;
  opener.emplace(kOpenListNcr, [&](ORDERITEMLIST&) { ++ncr; });
  auto w = OpenItems(10);
  ORDERITEMLIST* list = ListOf(*w);
  ASSERT_NE(list, nullptr);
  // No line is tagged yet, so the user is told and the opener is not called. After TAGALLNCR the
  // same call reaches it once.
  list->TAGNCR();
  EXPECT_TRUE(sink_.saw("Cannot Create NCR - No Items Tagged"));
  EXPECT_EQ(ncr, 0);
  EXPECT_TRUE(w->MenuCommand("TAGALLNCR")) << "a delivered order: every line tagged";
  EXPECT_EQ(Tag(101), std::make_pair(true, 3));
  EXPECT_EQ(Tag(102), std::make_pair(true, 1));
  list->TAGNCR();
  EXPECT_EQ(ncr, 1);
  opener.reset();

  ASSERT_TRUE(StandOnLine(list->items(), 101));
  list->TAGUP();
  EXPECT_EQ(Tag(101), std::make_pair(false, 0)) << "up from the most clears the tag";
  list->TAGDOWN();
  EXPECT_EQ(Tag(101), std::make_pair(false, 0)) << "an untagged line is left alone";

  ASSERT_TRUE(StandOnLine(list->items(), 101));
  // The calculator stays open on its own after the call and is reached through the list. The test
  // deletes it itself, while the list that opened it is still there.
  list->WEIGHTCALC();
  ASSERT_NE(list->lastCalculator(), nullptr);
  delete list->lastCalculator();
}

TEST_F(ItemWindows, ACountTypedInTheRbNcrColumnGoesThroughTheLinesLock) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {}, {{"PIECES", 5.0}, {"PIECESRB", 1.0}});
  auto w = OpenItems(10);
  ORDERITEMLIST* list = ListOf(*w);
  ASSERT_NE(list, nullptr);
  // Typed keys go to the cell the grid stands on, so both the row and the column are set first.
  // The column is found by its field name and turned into its number, which keeps the test free of
  // the grid's column order.
  list->oGrid->goTop();
  list->oGrid->setCurrentColumn(list->oGrid->openColumnNo(list->oGrid->getOpenColumn("STATRB")));
  QTest::keyClicks(list->oGrid->dataViewport(), "3");
  EXPECT_EQ(Tag(101), std::make_pair(true, 3));
  // Five pieces with one in PIECESRB leave four open. The 3 typed before fits and is kept as it
  // is; the 9 is brought down to 4.
  QTest::keyClicks(list->oGrid->dataViewport(), "9");
  EXPECT_EQ(Tag(101), std::make_pair(true, 4)) << "at most the open pieces";

  // A second table on the same row plays the other workstation and holds the row's lock while 0 is
  // typed. Were that 0 written, the tag would be cleared to (false, 0), so finding (true, 4) shows
  // the write was refused. The lock is given up without a change before the tag is read.
  didodevo::DELIVERYLIST other;
  ASSERT_TRUE(StandOnLine(other, 101));
  pel2dll::RecordEdit held(other, pel2dll::EditMode::kLock);
  ASSERT_TRUE(held);
  QTest::keyClicks(list->oGrid->dataViewport(), "0");
  held.abandon();
  EXPECT_EQ(Tag(101), std::make_pair(true, 4)) << "held by another workstation: not written";
}

TEST_F(ItemWindows, AServiceOfAPrintedInvoiceGoesOnlyWithTheRightInEveryModule) {
  AddOrder(10, {{"CLIENTREF", 7.0}, {"PRINTEDI", runtime::Date::Today()}});
  AddLine(10, 101, 30.00, {5.00, 7.50});
  Retotal(10);
  SetBooked(7, 42.50);
  // The balance is kept from before any service is deleted, because the client's current figure is
  // checked at the end against the difference between the two balances.
  const double invoiced = Order(10)->BalanceAmount();
  struct Case {
    int module;
    uint32_t rights;
    bool deleted;
  };
  // Module 8 stands in the table twice, refused with 0x1 and allowed with 0x1000, so it is the
  // right that decides and not the module. The cases work on the same two services: the first
  // three must leave both, and the last takes one.
  for (const Case& c : std::vector<Case>{
           {8, 0x1, false}, {kModuleAccounts, 0x1, false}, {kModuleOrderEntry, 0x1, false}, {8, 0x1000, true}}) {
    peldll::ModuleID(c.module);
    app_->nSecurity = static_cast<int32_t>(c.rights);
    auto order = Order(10);
    auto client = Client(7);
    didodevo::DELIVERYLIST items;
    ASSERT_TRUE(StandOnLine(items, 101));
    ORDERITEMSERVICELIST page(nullptr, items, *order, client.get());
    const int before = ServiceCount(101);
    // Emptied in each pass, because the last case expects the refusal not to be told, and the
    // boxes of the earlier cases would still hold it.
    sink_.boxes.clear();
    page.DELETERECORD();
    EXPECT_EQ(ServiceCount(101), c.deleted ? before - 1 : before) << "module " << c.module;
    EXPECT_EQ(sink_.saw("Invoice Printed - Cannot Delete"), !c.deleted) << "module " << c.module;
  }
  ExpectFreshTotals(10);
  // The Stock module re-totals too; what the invoice lost comes off its
  // current figure, not off booked.
  EXPECT_DOUBLE_EQ(Booked(7), 42.50);
  // The expected figure is worked out from the balances and not from 5.00 or 7.50, as the test
  // does not choose which of the two services the page stands on. It is below zero, since the
  // order lost a service after it was invoiced.
  EXPECT_DOUBLE_EQ(Num(*Client(7), "CCURRENT"), runtime::Round(Order(10)->BalanceAmount() - invoiced, 2));
  EXPECT_LT(Num(*Client(7), "CCURRENT"), 0);
}

TEST_F(ItemWindows, TheSelectedTotalsAddUpTheHighlightedLinesAndLeaveTheListWhereItWas) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {5.00}, {{"PIECES", 2.0}});
  AddLine(10, 102, 20.00, {}, {{"PIECES", 3.0}});
  AddLine(10, 103, 12.00, {}, {{"PIECES", 4.0}});
  auto w = OpenItems(10);
  ORDERITEMLIST* list = ListOf(*w);
  ASSERT_NE(list, nullptr);
  // Lines are highlighted by record number, which RecOf finds from the line's reference. With 101
  // and 103 chosen, the sums are 30.00 + 12.00 = 42.00 net, 5.00 of services and 47.00 of debit.
  list->oGrid->selectRecord(RecOf(101), true);
  list->oGrid->selectRecord(RecOf(103), true);
  // The list stands on a line that is not highlighted. This tells the highlighted lines apart from
  // the current one in the sums, and shows at the end that adding up put the list back where it
  // was.
  ASSERT_TRUE(StandOnLine(list->items(), 102));
  EXPECT_TRUE(w->MenuCommand("SELECTEDTOTALS"));
  auto* totals = qobject_cast<ORDERITEMTOTALS*>(list->lastTotals());
  ASSERT_NE(totals, nullptr);
  EXPECT_EQ(totals->MSELECTED->text(), "2");
  EXPECT_EQ(totals->MPIECES->text(), "6") << "2 + 4, the line not highlighted left out";
  EXPECT_EQ(totals->MNETT->text(), "42.00");
  EXPECT_EQ(totals->MSERVICES->text(), "5.00");
  EXPECT_EQ(totals->MDEBIT->text(), "47.00");
  EXPECT_DOUBLE_EQ(Num(list->items(), "DELREF"), 102) << "the list stays on its line";
  delete totals;
}

TEST_F(ItemWindows, LabelsOpenPrintLabelsForTheHighlightedLinesInTheListsOrder) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {}, {{"PIECES", 2.0}});
  AddLine(10, 102, 20.00, {}, {{"PIECES", 3.0}});
  AddLine(10, 103, 12.00, {}, {{"PIECES", 4.0}});
  auto w = OpenItems(10);
  ORDERITEMLIST* list = ListOf(*w);
  ASSERT_NE(list, nullptr);
  // Highlighted last line first: the labels still follow the list.
  list->oGrid->selectRecord(RecOf(103), true);
  list->oGrid->selectRecord(RecOf(101), true);
  ASSERT_TRUE(StandOnLine(list->items(), 103));
  struct Asked {
    int order;
    std::vector<uint32_t> records;
    uint32_t current;
  };
  std::vector<Asked> asked;
  // The test's opener notes what it was asked for and returns a plain dialog in place of the label
  // window. A real widget is needed, since the list keeps it as lastLabels and goes by it when the
  // command is given again.
  gui::ScopedService labels(
      didodevo::orders::kOpenLabelPrint,
      [&](QWidget*, int order, const std::vector<uint32_t>& records, uint32_t current) -> QWidget* {
        asked.push_back({order, records, current});
        return new QDialog;
      });
  EXPECT_TRUE(w->MenuCommand("PRINTLABELS"));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].order, 10);
  EXPECT_EQ(asked[0].records, (std::vector<uint32_t>{RecOf(101), RecOf(103)}));
  EXPECT_EQ(asked[0].current, RecOf(103)) << "its sheets start at the current line's pieces";
  EXPECT_DOUBLE_EQ(Num(list->items(), "DELREF"), 103) << "the list stays on its line";
  ASSERT_NE(list->lastLabels(), nullptr);
  EXPECT_TRUE(w->MenuCommand("PRINTLABELS"));
  EXPECT_EQ(asked.size(), 1u) << "one dialog at a time";
  // With the first dialog deleted, the next command may open another, which takes the number of
  // requests from 1 to 2. Deleting it is also what lets the case without highlighted lines be
  // tried in the same window.
  delete list->lastLabels();
  list->oGrid->selectNone();
  ASSERT_TRUE(StandOnLine(list->items(), 102));
  EXPECT_TRUE(w->MenuCommand("PRINTLABELS"));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].records, (std::vector<uint32_t>{RecOf(102)})) << "nothing highlighted: the current line";
  EXPECT_EQ(asked[1].current, RecOf(102));
  delete list->lastLabels();
}

// The totals and bulk services dialogs opened from the Items page,
// pictured into GLASS_SCREENSHOT_DIR (skipped without it).
TEST_F(ItemWindows, TotalsAndBulkServicesScreenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  // The services table is made here because the fixture's SetUp does not create it, and it has to
  // be on file with its row before the bulk services form is opened.
  folder_.Create(didodevo::SERVICE::Description());
  AddRow<didodevo::SERVICE>({{"SERVICEREF", 30.0}, {"TYPE", std::string("Drill Hole")}, {"PRICING", 1.0}});
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {5.00}, {{"PIECES", 2.0}});
  AddLine(10, 102, 20.00, {}, {{"PIECES", 3.0}});
  auto w = OpenItems(10);
  ORDERITEMLIST* list = ListOf(*w);
  ASSERT_NE(list, nullptr);
  w->show();
  // All lines stay highlighted for both commands, so the totals and the bulk form are pictured for
  // the same two lines.
  list->oGrid->selectAll();
  EXPECT_TRUE(w->MenuCommand("SELECTEDTOTALS"));
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  ASSERT_NE(list->lastTotals(), nullptr);
  EXPECT_TRUE(list->lastTotals()->grab().save(QString(dir) + "/order-item-totals.png"));
  delete list->lastTotals();
  EXPECT_TRUE(w->MenuCommand("SERVICEBULK"));
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  ASSERT_NE(list->lastBulkForm(), nullptr);
  EXPECT_TRUE(list->lastBulkForm()->grab().save(QString(dir) + "/order-item-bulk-services.png"));
  delete list->lastBulkForm();
}

TEST_F(ItemWindows, TheDeliveryChargeGoesOnAndOffFromTheItemsPage) {
  // DELCHGTYPE counts from 1: type 1 takes the first entry, 25, and not the second, 30. The
  // settings are filled in before the orders are opened and charged.
  app_->settings.NDELCHARGE = {25, 30, 35, 40, 45, 50, 55, 60, 65};
  app_->settings.NDELCHARGEPC = 5;
  AddOrder(10, {{"CLIENTREF", 7.0}, {"DELCHGTYPE", 1.0}});
  AddOrder(11, {{"CLIENTREF", 7.0}, {"DELCHGTYPE", 1.0}, {"PRINTEDI", runtime::Date::Today()}});
  AddLine(10, 101, 30.00, {});
  AddLine(11, 111, 30.00, {});
  Retotal(10);
  Retotal(11);
  auto w = OpenItems(10);
  ASSERT_NE(ListOf(*w), nullptr);
  EXPECT_TRUE(w->MenuCommand("DELIVERYCHARGE"));
  EXPECT_DOUBLE_EQ(Num(*Order(10), "DELIVCHG"), 25);
  // Order(10) reads the header through a table of its own, while the window keeps another one.
  // Both are checked, because a charge written to file could still be missing from the header the
  // window shows.
  EXPECT_DOUBLE_EQ(Num(w->orders(), "DELIVCHG"), 25) << "the window's own header shows it";
  EXPECT_TRUE(w->MenuCommand("DELIVERYCHARGE"));
  EXPECT_DOUBLE_EQ(Num(*Order(10), "DELIVCHG"), 0) << "a second time takes it off";
  w.reset();

  // Order 11 has its invoice date and no charge yet. The command is refused in words and the
  // charge stays at 0, so the printed invoice keeps its amount.
  app_->nSecurity = 0x1;  // not the right to alter a printed invoice
  auto printed = OpenItems(11);
  ASSERT_NE(ListOf(*printed), nullptr);
  EXPECT_TRUE(printed->MenuCommand("DELIVERYCHARGE"));
  EXPECT_TRUE(sink_.saw("Invoice Printed - Use Credit Note To Remove Delivery Charge"));
  EXPECT_DOUBLE_EQ(Num(*Order(11), "DELIVCHG"), 0);
}

TEST_F(ItemWindows, BulkServicesGoOnTheHighlightedLinesAndTheOrderIsBalanced) {
  folder_.Create(didodevo::SERVICE::Description());
  AddRow<didodevo::SERVICE>(
      {{"SERVICEREF", 30.0}, {"TYPE", std::string("Drill Hole")}, {"PRICING", 1.0}, {"AN22", 2.5}});
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddOrder(11, {{"CLIENTREF", 7.0}, {"DELDATE", runtime::Date::Today()}});
  AddOrder(12, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {}, {{"PIECES", 2.0}});
  AddLine(10, 102, 20.00, {});
  AddLine(10, 103, 12.00, {});
  AddLine(11, 111, 12.00, {});
  Retotal(10);
  // The client starts with the order's three lines booked: 30.00 + 20.00 + 12.00. The rise
  // expected further down is measured from this figure.
  SetBooked(7, 62.00);

  // A delivered order is refused with a message, while an order without lines opens nothing. In
  // both cases lastBulkForm stays null, so it has to be tested before use. Each window is closed
  // before the next OpenItems moves the shared table.
  auto delivered = OpenItems(11);
  EXPECT_TRUE(delivered->MenuCommand("SERVICEBULK"));
  EXPECT_TRUE(sink_.saw("Order Delivered - Cannot Add Bulk Services"));
  EXPECT_EQ(ListOf(*delivered)->lastBulkForm(), nullptr);
  delivered.reset();
  auto empty = OpenItems(12);
  EXPECT_TRUE(empty->MenuCommand("SERVICEBULK"));
  EXPECT_EQ(ListOf(*empty)->lastBulkForm(), nullptr) << "an order without lines opens nothing";
  empty.reset();

  auto w = OpenItems(10);
  ORDERITEMLIST* list = ListOf(*w);
  ASSERT_NE(list, nullptr);
  list->oGrid->selectRecord(RecOf(101), true);
  list->oGrid->selectRecord(RecOf(102), true);
  EXPECT_TRUE(w->MenuCommand("SERVICEBULK"));
  auto* form = qobject_cast<didodevo::pricing::SERVICELINKFORMBULK*>(list->lastBulkForm());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->selectionWarning().empty());
  // The service is chosen first and its cost and units are set afterwards, so these two figures
  // are the ones standing in the fields when the form is saved.
  form->ChooseService(30);
  form->mSERVCOST->setValue(2.5);
  form->mUNITS->setValue(3.0);
  ASSERT_TRUE(form->SaveButton());
  // The form closes for good on its save: its outcome is read first.
  const int done = form->lastOutcome().done;
  // Lets the form finish closing, which is also when the order is balanced, so the order's cost is
  // read after this. The form's pointer is not used again from here on.
  QApplication::processEvents();
  EXPECT_EQ(done, 2);
  EXPECT_EQ(ServiceCount(101), 1);
  EXPECT_EQ(ServiceCount(102), 1);
  EXPECT_EQ(ServiceCount(103), 0) << "a line not highlighted is left alone";
  // 2.50 x 3 x the pieces (2 and 1).
  EXPECT_DOUBLE_EQ(LinesOf(10)[0].at("SERVICES"), 15.00);
  EXPECT_DOUBLE_EQ(LinesOf(10)[1].at("SERVICES"), 7.50);
  // Booked rises by what both lines gained, 15.00 + 7.50 = 22.50.
  EXPECT_DOUBLE_EQ(Booked(7), 62.00 + 22.50);
  ExpectFreshTotals(10);
  EXPECT_DOUBLE_EQ(Num(*Order(10), "COST"), 62.00 + 22.50) << "the order is balanced when the form closes";
}

TEST_F(ItemWindows, TheServiceLinkListShowsOneItemsServicesAndDeletesThemWithTheirCosts) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddOrder(11, {{"CLIENTREF", 7.0}, {"PRINTEDI", runtime::Date::Today()}});
  // The reference 12345 begins with the digits of 1234. A list that matched the start of the
  // number instead of the whole would show this line's service too, and deleting everything shown
  // would take it away.
  AddLine(10, 12345, 9.00, {1.00});
  // The line is written with the sums of its two services already in it: lengths 3 + 2 = 5, widths
  // 2 + 2 = 4, costs 7.50 + 5.00 = 12.50, and a debit of 30.00 + 12.50 = 42.50. Taking both
  // services off must therefore bring the allowances to 0 and the debit to 30.00.
  AddLine(10, 1234, 30.00, {}, {{"OLENGTH", 5.0}, {"OWIDTH", 4.0}, {"SERVICES", 12.50}, {"DEBIT", 42.50}});
  // The row with station sequence 2 is added before the one with 1, so a list in the order of the
  // file would give 7.50 first and fail the check on the costs.
  AddRow<didodevo::DELSERV>({{"DELREF", 1234.0}, {"COST", 7.50}, {"STATSEQ", 2.0}, {"OLENGTH", 3.0}, {"OWIDTH", 2.0}});
  AddRow<didodevo::DELSERV>({{"DELREF", 1234.0}, {"COST", 5.00}, {"STATSEQ", 1.0}, {"OLENGTH", 2.0}, {"OWIDTH", 2.0}});
  AddLine(11, 111, 30.00, {4.00});
  for (double order : {10.0, 11.0}) Retotal(order);
  SetBooked(7, 100.00);

  auto order = Order(10);
  auto client = Client(7);
  didodevo::DELIVERYLIST items;
  ASSERT_TRUE(StandOnLine(items, 1234));
  ORDERITEMSERVICELIST list(nullptr, items, *order, client.get());
  std::vector<double> costs;
  list.oGrid->forEachRow([&](xbase::DataServer& s) { costs.push_back(Num(s, "COST")); });
  EXPECT_EQ(costs, (std::vector<double>{5.00, 7.50})) << "only item 1234's lines, in station order";
  list.oGrid->selectAll();
  list.DELETERECORD();
  EXPECT_EQ(ServiceCount(1234), 0);
  EXPECT_EQ(ServiceCount(12345), 1) << "another item's lines are not in the list";
  const std::map<std::string, double> line = LinesOf(10)[1];
  EXPECT_DOUBLE_EQ(line.at("SERVICES"), 0);
  EXPECT_DOUBLE_EQ(line.at("DEBIT"), 30.00);
  EXPECT_DOUBLE_EQ(line.at("OLENGTH"), 0) << "both lines' allowances off";
  EXPECT_DOUBLE_EQ(line.at("OWIDTH"), 0);
  EXPECT_DOUBLE_EQ(Booked(7), 100.00 - 12.50);
  ExpectFreshTotals(10);

  // A printed invoice: only with the right to alter it past processing.
  peldll::ModuleID(kModuleAccounts);
  app_->nSecurity = 0x1;
  auto printedOrder = Order(11);
  didodevo::DELIVERYLIST printedItems;
  ASSERT_TRUE(StandOnLine(printedItems, 111));
  // This list is kept through both tries. The first, with 0x1, is refused and leaves the service;
  // the second, with 0x1000, deletes it, so the right is looked at when the deletion is asked for
  // and not when the list is built.
  ORDERITEMSERVICELIST printed(nullptr, printedItems, *printedOrder, client.get());
  printed.DELETERECORD();
  EXPECT_TRUE(sink_.saw("Invoice Printed - Cannot Delete"));
  EXPECT_EQ(ServiceCount(111), 1);
  app_->nSecurity = 0x1000;
  printed.DELETERECORD();
  EXPECT_EQ(ServiceCount(111), 0);
  ExpectFreshTotals(11);
}

TEST_F(ItemWindows, TransferredItemsMoveThroughTheTransferDialogAndBothOrdersAreBalanced) {
  AddOrder(10, {{"CLIENTREF", 7.0}});
  AddOrder(20, {{"CLIENTREF", 7.0}});
  AddLine(10, 101, 30.00, {});
  AddLine(10, 102, 20.00, {});
  Retotal(10);
  auto w = OpenItems(10);
  ORDERITEMLIST* list = ListOf(*w);
  ASSERT_NE(list, nullptr);
  list->oGrid->selectRecord(RecOf(102), true);
  // TRANSFERITEM returns only after its dialog has been answered, so the answer has to be queued
  // before the call. The timer fires inside the dialog's own event loop, looks for a visible
  // ITEMTRANSFER among the top-level windows, fills in the order number and presses the button.
  // When no such dialog is open it does nothing.
  const auto answer = [](double number) {
    QTimer::singleShot(0, [number] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<ITEMTRANSFER*>(top); d && d->isVisible()) {
          d->mORDER->setValue(runtime::Value(number));
          d->TRANSFERBUTTON();
        }
      }
    });
  };
  answer(20);
  list->TRANSFERITEM();
  EXPECT_TRUE(sink_.saw("Item(s) Transferred - Recipient Invoice : 20 Balanced."));
  EXPECT_EQ(LinesOf(20).size(), 1u);
  EXPECT_EQ(Rows(*list), 1u);
  EXPECT_DOUBLE_EQ(Num(*Order(10), "COST"), 30.00);
  EXPECT_DOUBLE_EQ(Num(*Order(20), "COST"), 20.00);

  // No line highlighted: refused in words before the dialog, no order made.
  const auto count = [] {
    didodevo::INVOICE all;
    int n = 0;
    for (bool more = all.goTop(); more && !all.eof(); more = all.skip(1)) ++n;
    return n;
  };
  const int orders = count();
  // The line highlighted before has gone to order 20, and its highlight must not live on, or the
  // next transfer would not be the one without a choice.
  ASSERT_TRUE(list->oGrid->selectedRecnos().empty());
  answer(0);
  list->TRANSFERITEM();
  EXPECT_TRUE(sink_.saw(kNoItemsToTransferText));
  EXPECT_FALSE(sink_.saw("Item(s) Transferred - Recipient Invoice : 21"));
  EXPECT_EQ(count(), orders) << "no empty order";
  // The dialog was never opened, so the answer queued above may still be waiting. It is let run
  // here, while there is no dialog to find; otherwise it could press the transfer button in the
  // next dialog, which is to be cancelled.
  QApplication::processEvents();

  // Cancel moves nothing.
  list->oGrid->selectRecord(RecOf(101), true);
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<ITEMTRANSFER*>(top); d && d->isVisible()) d->CANCELBUTTON();
  });
  list->TRANSFERITEM();
  EXPECT_EQ(LinesOf(10).size(), 1u);

  // The core refuses as well a move none of whose lines is the order's.
  const int64_t none = TransferItems(w->orders(), list->items(), {RecOf(102)}, 0);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(count(), orders) << "no empty order";
  EXPECT_EQ(LinesOf(20).size(), 1u) << "the line on order 20 stays there";
}

// A remake (its header's NCRREF) charges its client nothing: a line moved
// between a remake and a charged order is told with the value the client
// now pays, or no longer pays, and its booking follows the recipient.
TEST_F(ItemWindows, ALineMovedBetweenARemakeAndAChargedOrderIsToldWithItsCharge) {
  // A header with an NCRREF other than 0 is a remake. Moving the 20.00 line from a remake to a
  // charged order adds 20.00 to what is booked, the other way round takes 20.00 off, and between
  // two orders of the same kind nothing changes and no amount is told.
  const struct {
    double fromNcr, toNcr, booked;
    const char* told;
  } cases[] = {
      {5, 0, 20.00, " Free NCR Remake Item(s) Now Charged To The Client : $20.00."},
      {0, 6, -20.00, " Item(s) Now On An NCR Remake - Not Charged : $20.00."},
      {5, 6, 0, ""},
      {0, 0, 0, ""},
  };
  double next = 100;
  for (const auto& c : cases) {
    // Each case gets orders of its own, 100 to 200, then 101 to 201 and so on, with lines numbered
    // from the sending order: 1001 and 1002 in the first case. Nothing left by one case can turn
    // up in the next.
    const double from = next++, to = from + 100;
    // The text holds the recipient's number, which differs from case to case, so a box left from
    // an earlier case cannot satisfy the check although the boxes are not emptied.
    const std::string text = "Item(s) Transferred - Recipient Invoice : " + runtime::NTrim(to) + " Balanced." + c.told;
    SCOPED_TRACE(text);
    AddOrder(from, {{"CLIENTREF", 7.0}, {"NCRREF", c.fromNcr}});
    AddOrder(to, {{"CLIENTREF", 7.0}, {"NCRREF", c.toNcr}});
    AddLine(from, from * 10 + 1, 30.00, {});
    AddLine(from, from * 10 + 2, 20.00, {});
    Retotal(from);
    // Booked starts as the sending order would have left it: nothing for a remake, 30.00 + 20.00
    // for a charged order. In the second case it then goes from 50.00 to 30.00.
    SetBooked(7, c.fromNcr != 0 ? 0 : 50.00);
    auto w = OpenItems(from);
    ORDERITEMLIST* list = ListOf(*w);
    ASSERT_NE(list, nullptr);
    list->oGrid->selectRecord(RecOf(from * 10 + 2), true);
    QTimer::singleShot(0, [to] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<ITEMTRANSFER*>(top); d && d->isVisible()) {
          d->mORDER->setValue(runtime::Value(to));
          d->TRANSFERBUTTON();
        }
      }
    });
    list->TRANSFERITEM();
    // On failure the last box is printed, as the difference is usually in the wording or the
    // amount.
    EXPECT_TRUE(sink_.saw(text)) << (sink_.boxes.empty() ? std::string() : sink_.boxes.back().text);
    EXPECT_EQ(LinesOf(to).size(), 1u);
    EXPECT_EQ(Order(to)->BalanceAmount() != 0, c.toNcr == 0) << "a remake asks nothing";
    EXPECT_DOUBLE_EQ(Booked(7), (c.fromNcr != 0 ? 0 : 50.00) + c.booked);
    ExpectFreshTotals(to);
  }
}

// Adds a template item with its components to the fixture's folder, along with the tables, the
// client and the row list that the template dialog works on. The dialog is given plain pointers to
// these members, so the tests hold it in a local variable that goes before the fixture does.
class TemplateDialog : public ItemWindows {
 protected:
  // The base SetUp has to run first, since it creates the STOCK and CONSTRUC tables these rows go
  // into. The lookups the dialog uses are opened at the end, when all the rows are on file.
  void SetUp() override {
    ItemWindows::SetUp();
    // The made-up item 50 (a shower screen) of three components; the
    // second is cut to size and fills two lines.
    AddRow<didodevo::STOCK>({{"PRODUCTREF", 50.0},
                             {"TYPE", 8.0},
                             {"PRODUCT", std::string("Shower Screen")},
                             {"LUSETEMP", true},
                             {"STATIONA", 12.0}});
    AddRow<didodevo::STOCK>(
        {{"PRODUCTREF", 51.0}, {"TYPE", 5.0}, {"PRODUCT", std::string("Clear")}, {"THICK", 10.0}, {"PRODTYPE", 1.0}});
    AddRow<didodevo::STOCK>(
        {{"PRODUCTREF", 52.0}, {"TYPE", 4.0}, {"PRODUCT", std::string("Channel")}, {"PRODTYPE", 3.0}});
    AddRow<didodevo::STOCK>(
        {{"PRODUCTREF", 53.0}, {"TYPE", 2.0}, {"PRODUCT", std::string("Handle")}, {"PRODTYPE", 2.0}});
    AddRow<didodevo::CONSTRUC>({{"PRODUCTREF", 50.0},
                                {"P2REF", 51.0},
                                {"TOUGHENED", true},
                                {"PIECES", 1.0},
                                {"LENGTH", 1900.0},
                                {"WIDTH", 900.0},
                                {"CUTSTAT", 3.0},
                                {"SERVHOLE", 31.0},
                                {"DESCRIPT", std::string("Door")}});
    AddRow<didodevo::CONSTRUC>({{"PRODUCTREF", 50.0},
                                {"P2REF", 52.0},
                                {"PRODTYPE", 4.0},
                                {"CUTTOSIZE", true},
                                {"PIECES", 2.0},
                                {"LENGTH", 1900.0}});
    AddRow<didodevo::CONSTRUC>({{"PRODUCTREF", 50.0}, {"P2REF", 53.0}, {"PRODTYPE", 2.0}, {"PIECES", 1.0}});
    stock_ = std::make_unique<didodevo::STOCKLOOKUP>();
    components_ = std::make_unique<didodevo::CONSTRUC>();
    client_ = Client(7);
  }
  // Changes one stock item through a table of its own, found by its reference and locked for the
  // edit. A failed ASSERT leaves this helper alone; the test that called it carries on, but is
  // marked as failed.
  static void SetStock(double ref, const Cells& cells) {
    didodevo::STOCK s;
    ASSERT_TRUE(s.setOrder("PPRODREF"));
    ASSERT_TRUE(s.seek(runtime::Value(ref)));
    pel2dll::RecordEdit e(s, pel2dll::EditMode::kLock);
    for (const auto& [c, v] : cells) ASSERT_TRUE(e.put(c, v)) << c;
    ASSERT_TRUE(e.commit());
  }
  // Puts the stock table on item 50 before the dialog is built and hands over the tables and the
  // client without giving them up. The saved rows and the number of pieces come back through
  // apanels_ and pieces_.
  std::unique_ptr<ITEMTEMPLATEFORM> Open() {
    (void)stock_->STOCKDISPLAYSEEK(50);
    TemplateOpening o;
    o.display = "Shower Screen";
    o.client = client_.get();
    o.templateRef = 50;
    o.components = components_.get();
    o.stock = stock_.get();
    return std::make_unique<ITEMTEMPLATEFORM>(nullptr, o, apanels_, &pieces_);
  }

  std::unique_ptr<didodevo::STOCKLOOKUP> stock_;
  std::unique_ptr<didodevo::CONSTRUC> components_;
  std::unique_ptr<didodevo::CLIENTPARENT> client_;
  // Starts with one row in it, so that a test can tell a dialog which empties the list on opening
  // from one that leaves it as it was.
  std::vector<runtime::Array> apanels_ = {runtime::Array{runtime::Value(1.0)}};
  int pieces_ = 0;
};

TEST_F(TemplateDialog, ATemplateItemExpandsIntoItsComponentLinesAndTheirRows) {
  auto d = Open();
  EXPECT_TRUE(apanels_.empty()) << "opening empties the opener's rows";
  EXPECT_EQ(d->windowTitle().toStdString().rfind("Shower Screen Details - CLIENT 7", 0), 0u);
  EXPECT_EQ(d->filledLines(), 4);
  const auto& door = d->line(1);
  EXPECT_EQ(door.STYPE->currentData().toInt(), 5) << "a toughened component without a type";
  EXPECT_EQ(door.MPRODUCTREF->PRODUCTREF(), 51);
  EXPECT_TRUE(door.MLENGTH->isEnabled());
  EXPECT_FALSE(door.counts[0]->isVisibleTo(d.get())) << "no GPO service";
  EXPECT_TRUE(door.counts[2]->isVisibleTo(d.get())) << "the holes service";
  EXPECT_EQ(d->line(2).part, 1);
  EXPECT_EQ(d->line(3).part, 2);
  EXPECT_EQ(d->line(2).MPIECES->value().number(), 4) << "two pieces in two parts";
  EXPECT_TRUE(d->line(2).MLENGTH->isEnabled());
  EXPECT_FALSE(d->line(2).MWIDTH->isEnabled()) << "a length has no width";
  EXPECT_FALSE(d->line(4).MLENGTH->isEnabled()) << "units have no size";
  EXPECT_FALSE(d->line(5).MPRODUCTREF->isVisibleTo(d.get())) << "free lines hidden";

  d->MPIECES0->setValue(runtime::Value(2.0));
  d->MDESCRIPT->setValue(runtime::Value(std::string("Ensuite")));
  d->saveButton->click();
  // The rows start at index 0 with the made-up item, followed by one for each filled line in
  // order. Column 2 holds the pieces and column 11 tells a component, true, from the main row,
  // false.
  ASSERT_EQ(apanels_.size(), 5u) << "the main row and four component rows";
  EXPECT_EQ(pieces_, 2);
  const runtime::Array& main = apanels_[0];
  EXPECT_EQ(main[0].number(), 8);
  // The main row takes its size from its lines: 1900 is the longest, and 900 is the width of the
  // door, the one component with a width.
  EXPECT_EQ(main[1].number(), 50);
  EXPECT_EQ(main[2].number(), 2);
  EXPECT_EQ(main[3].number(), 1900) << "the longest line";
  EXPECT_EQ(main[4].number(), 900);
  EXPECT_FALSE(main[11].logic());
  EXPECT_EQ(main[18].number(), 12);
  EXPECT_EQ(main[19].text(), "Ensuite");
  EXPECT_EQ(main[20].number(), -1);
  const runtime::Array& glass = apanels_[1];
  EXPECT_EQ(glass[1].number(), 51);
  // One door for each screen and two screens make 2. The same multiplication applies to the
  // channel further down, where the 4 pieces on its line become 8.
  EXPECT_EQ(glass[2].number(), 2);
  EXPECT_TRUE(glass[11].logic()) << "linked to the main row";
  EXPECT_EQ(glass[14].number(), 31) << "the holes service";
  EXPECT_EQ(glass[18].number(), 12) << "the made-up item's assembly station";
  EXPECT_EQ(glass[19].text(), "Door");
  EXPECT_EQ(glass[20].number(), 3) << "its cutting station";
  EXPECT_EQ(apanels_[2][2].number(), 8);
  EXPECT_EQ(apanels_[4][1].number(), 53);
}

TEST_F(TemplateDialog, WithoutPiecesASaveAddsNothingAndSaveAddAnotherAddsEachTime) {
  auto d = Open();
  // No pieces have been entered yet, so the save adds neither the main row nor any component row.
  d->saveAddButton->click();
  EXPECT_TRUE(apanels_.empty());
  d->MPIECES0->setValue(runtime::Value(1.0));
  d->saveAddButton->click();
  d->MPIECES0->setValue(runtime::Value(3.0));
  d->saveAddButton->click();
  // Two saves of five rows each. The second is added behind the first, so its main row is at index
  // 5 and holds the 3 pieces entered for it.
  EXPECT_EQ(apanels_.size(), 10u);
  EXPECT_EQ(apanels_[5][2].number(), 3);
  EXPECT_TRUE(sink_.saw("Item Added"));
  d->cancelButton->click();
  EXPECT_EQ(apanels_.size(), 10u) << "cancel keeps what was saved";
}

}  // namespace item_windows_test
}  // namespace didodevo::orders
namespace didodevo::orders {
namespace item_windows_test {

// The template's cost level chooses which price column a line is filled from. At level 3 the
// toughened door takes the 88.0 of TOUGHVAL30 and the channel, cut to size, the 12.5 of CTSVAL30.
TEST_F(TemplateDialog, TheTemplatesCostLevelPricesEachLineUnlessTheItemIsPricedWhole) {
  SetStock(50, {{"TEMPLCOST", 3.0}});
  SetStock(51, {{"TOUGHVAL30", 88.0}});
  SetStock(52, {{"CTSVAL30", 12.5}});
  auto d = Open();
  EXPECT_DOUBLE_EQ(d->line(1).MCOST->value().number(), 88.0) << "toughened at the template's level";
  EXPECT_DOUBLE_EQ(d->line(2).MCOST->value().number(), 12.5);
  // Prices are filled in as the dialog opens, so it is closed before the item is changed and
  // opened again to see the effect. The stock prices stay on file; LTEMPPRICE alone brings the
  // line down to 0.
  d.reset();
  SetStock(50, {{"LTEMPPRICE", true}});
  d = Open();
  EXPECT_DOUBLE_EQ(d->line(1).MCOST->value().number(), 0.0) << "the lines are not priced";
}

}  // namespace item_windows_test
}  // namespace didodevo::orders

namespace didodevo::orders {
namespace item_windows_test {

// This test needs no data folder, so it runs without the fixture and has to bring up the
// application itself before the first widget is made.
TEST(BulkEntry, FiftyFieldsInTabOrderProcessedByNameWithTheOptionsHidden) {
  windows_testing::App();
  BULKITEMFORM d(nullptr);
  for (QCheckBox* b : {d.TAGASDELIVEREDBOX, d.DELIVERYDOCKETBOX, d.CASHSALEINVOICEBOX, d.RUNNINGSHEETBOX})
    EXPECT_FALSE(b->isVisibleTo(&d)) << b->text().toStdString();
  // The fields are numbered from 1 to 50, and an empty one reads as 0.
  for (int n = 1; n <= 50; ++n) EXPECT_EQ(d.MRUNREF(n), 0) << n;
  // Fifteen references typed in tab order.
  for (int i = 0; i < 15; ++i) d.tabOrder()[static_cast<size_t>(i)]->setValue(runtime::Value(100.0 + i + 1));
  // The tab order is not the order of the numbers. The list of tab stops counts from 0, so its
  // entry 11 gets 112, and that is field 15; the next reference, 113, lands in field 12.
  EXPECT_EQ(d.MRUNREF(15), 112) << "the twelfth field typed";
  EXPECT_EQ(d.MRUNREF(12), 113);
  EXPECT_EQ(d.field(12)->nextInFocusChain(), d.field(13));
  std::vector<double> seen;
  // The fields are gone through by number and not in the order typed, so 112 comes last, from
  // field 15. The 35 empty fields are not passed on. What the function returns is put back into
  // the field: 101 becomes -101, and 105 becomes 0, which leaves field 5 empty again.
  d.ProcessReferences([&](double ref) {
    seen.push_back(ref);
    return ref == 105 ? 0 : -ref;
  });
  EXPECT_EQ(seen, (std::vector<double>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 113, 114, 115, 112}));
  EXPECT_EQ(d.MRUNREF(1), -101) << "each field takes back what its processing gave";
  EXPECT_EQ(d.MRUNREF(5), 0);
  // Set by hand so that the cancel button has something to clear.
  d.lEntryChecks = true;
  d.cancelButton->click();
  EXPECT_FALSE(d.lEntryChecks);
}

}  // namespace item_windows_test
}  // namespace didodevo::orders
