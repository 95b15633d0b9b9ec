// Orders tagged onto a running sheet from the scheduled list, the paperwork
// printed after adding, and the delivery docket dialog.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <vector>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/delivery/sheet_entries.h"
#include "didodevo/delivery/windows/sheet_paperwork.h"
#include "didodevo/delivery/windows/sheet_tagging.h"
#include "helpers/pel2dll/record_edit.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/account_check.h"

namespace didodevo::delivery {
namespace sheet_tagging_test {

using orders_testing::AddRow;
using orders_testing::Num;
using runtime::Date;
using runtime::Value;

// The run date of the fixture's only sheet. Order dates that end up equal to it must have come
// from the sheet, since a ready order carries only kPrinted and today.
const Date kRun = Date::FromYmd(2026, 3, 10);
const Date kPrinted = Date::FromYmd(2026, 3, 2);

// Gives each test one sheet, 120, and two clients: 7, whose credit limit is far above the cost of
// 100 that Ready writes, and 8, whose limit of -1 makes the credit check refuse it.
class SheetTagging : public orders_testing::OrdersFolder {
 protected:
  // The base set-up runs first because the rows go into its data folder, and the sheet's table
  // must be created before AddRow can write to it.
  void SetUp() override {
    OrdersFolder::SetUp();
    folder_.Create(didodevo::RUNNINGSHEET::Description());
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0;
    // RUNSEQ holds the last number handed out, so with 4 here the first order tagged gets 5.
    AddRow<didodevo::RUNNINGSHEET>({{"RUNREF", 120.0}, {"RUNSEQ", 4.0}, {"RUNDATE", Value(kRun)}});
    AddClient(7, {{"LIMIT", 100000.0}});
    AddClient(8, {{"LIMIT", -1.0}});
  }
  // The application object goes before the base fixture is torn down, the reverse of the order in
  // SetUp.
  void TearDown() override {
    app_.reset();
    OrdersFolder::TearDown();
  }
  // Writes an order that passes each tagging check: a known client within its limit, a printed
  // cutting ticket, due today, on no sheet. A test then spoils one column through `more`.
  static void Ready(double order, orders_testing::Cells more = {}) {
    orders_testing::Cells cells = {
        {"CLIENTREF", 7.0}, {"PRINTEDC", Value(kPrinted)}, {"TOBEDEL", Value(Date::Today())}, {"COST", 100.0}};
    // The extra cells go after the defaults, so a column given twice ends with the caller's value.
    // The refusal cases rely on this to replace CLIENTREF and PRINTEDC.
    cells.insert(cells.end(), more.begin(), more.end());
    AddOrder(order, cells);
  }
  // Opens its own INVOICE, so it reads what the tagging wrote to the table. A missing order gives
  // -1, which keeps it apart from a column that is still 0.
  static double OrderNum(double order, const char* column) {
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    return o.seek(Value(order)) && !o.eof() ? Num(o, column) : -1;
  }
  // A missing order and an unset date both come back blank, so a blank result alone does not prove
  // that the order exists.
  static Date OrderDate(double order, const char* column) {
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    return o.seek(Value(order)) && !o.eof() ? o.fieldGet(column).date() : Date();
  }
  // Reads the first sheet without seeking a number, which is enough only while the fixture holds a
  // single sheet.
  static double SheetNum(const char* column) {
    didodevo::RUNNINGSHEET s;
    (void)s.goTop();
    return Num(s, column);
  }
  // Walks the whole table and leaves out rows marked as deleted. An empty table gives 0.
  static int HistoryLines() {
    didodevo::HISTORY h;
    int n = 0;
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1)) n += h.deleted() ? 0 : 1;
    return n;
  }

  // Boxes pile up here across calls until a test clears them, so saw() may match a message from an
  // earlier tag.
  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
};

// Each order breaks one rule and is otherwise ready, so the warning can be traced to that rule
// alone.
TEST_F(SheetTagging, EachRefusalIsToldAndLeavesOrderAndSheetAlone) {
  Ready(1, {{"CLIENTREF", 99.0}});
  Ready(2, {{"RUNREF", 130.0}});
  Ready(3, {{"PRINTEDC", Value(Date())}});
  Ready(4, {{"PRINTEDI", Value(kRun)}});
  Ready(5, {{"DELDATE", Value(kRun)}});
  Ready(6, {{"CLIENTREF", 8.0}});
  const struct {
    double order;
    const char* warning;
  } cases[] = {
      {1, "Client Reference Not Found"},
      {2, "Invoice Already on Running Sheet"},
      {3, "Order : 3 - Cutting Ticket Not Printed - Order Not In Production"},
      {4, "Order : 4 - Already Invoiced"},
      {5, "Order : 5 - Already Delivered"},
      {6, nullptr},  // the credit check tells its own refusal
  };
  for (const auto& c : cases) {
    // Cleared for each case so that the size of 1 below means this call told its refusal exactly
    // once.
    sink_.boxes.clear();
    EXPECT_FALSE(TagOrderOntoSheet(120, c.order)) << c.order;
    if (c.warning) {
      EXPECT_TRUE(sink_.saw(c.warning)) << c.order;
    }
    EXPECT_EQ(sink_.boxes.size(), 1u) << c.order;
    EXPECT_EQ(OrderNum(c.order, "PACKREF"), 0) << c.order;
  }
  // Order 2 stays on sheet 130; asking for it on 120 must not move it.
  EXPECT_EQ(OrderNum(2, "RUNREF"), 130);
  // A refusal uses up no sequence number.
  EXPECT_EQ(SheetNum("RUNSEQ"), 4);
  // Over-limit clients allowed on sheets by number are still asked here.
  app_->settings.LCREDITLIMITRS = true;
  EXPECT_FALSE(TagOrderOntoSheet(120, 6));
}

// Tagging raises the sheet's RUNSEQ and stores the new value as the order's PACKREF: from 4, the
// two orders get 5 and 6, and the sheet ends at 6.
TEST_F(SheetTagging, TagsTakeTheSheetsNextSequenceAndATagTwiceIsRefused) {
  Ready(1);
  Ready(2);
  EXPECT_TRUE(TagOrderOntoSheet(120, 1));
  EXPECT_TRUE(TagOrderOntoSheet(120, 2));
  EXPECT_EQ(OrderNum(1, "RUNREF"), 120);
  EXPECT_EQ(OrderNum(1, "PACKREF"), 5);
  EXPECT_EQ(OrderNum(2, "PACKREF"), 6);
  EXPECT_EQ(SheetNum("RUNSEQ"), 6);
  EXPECT_EQ(SheetNum("QUANTITY"), 0) << "tagging leaves the sheet's totals";
  EXPECT_EQ(HistoryLines(), 0);
  EXPECT_TRUE(OrderDate(1, "DELDATE").isBlank());
  // The order is already on this very sheet, and that is refused just like being on another one,
  // with RUNSEQ left at 6.
  EXPECT_FALSE(TagOrderOntoSheet(120, 1));
  EXPECT_TRUE(sink_.saw("Invoice Already on Running Sheet"));
  EXPECT_EQ(SheetNum("RUNSEQ"), 6);
  EXPECT_FALSE(TagOrderOntoSheet(999, 9)) << "no such order";
  // With the order now on file, the next call can fail only for want of sheet 999.
  Ready(9);
  EXPECT_FALSE(TagOrderOntoSheet(999, 9)) << "no such sheet";
  EXPECT_TRUE(sink_.saw(kSheetNotFoundText));
}

TEST_F(SheetTagging, DeliveredOnTheRunOnlyWithPieceProductionAndTagOnRunBothOn) {
  // Its orders are written as rows between the tags.
  glass_test::AccountsLeftOff leftOff("Its orders are written as rows between the tags.");
  const struct {
    bool pieces, tagOnRun, delivered;
  } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
  // Each case takes a fresh order, 11 to 14, because a tagged order would be refused the second
  // time.
  double order = 10;
  for (const auto& c : cases) {
    app_->settings.LPIECEPROCESSING = c.pieces;
    app_->settings.LTAGINVRUN = c.tagOnRun;
    Ready(++order);
    ASSERT_TRUE(TagOrderOntoSheet(120, order));
    // DELDATE takes the sheet's run date, not today's, and only when both settings are on.
    EXPECT_EQ(OrderDate(order, "DELDATE") == kRun, c.delivered) << c.pieces << c.tagOnRun;
  }
}

// A second table object holds the record lock, first on the order and then on the sheet, as
// another user would.
TEST_F(SheetTagging, AHeldOrderOrSheetWritesNothing) {
  Ready(1);
  {
    didodevo::INVOICE other;
    (void)other.setOrder("IORDER");
    ASSERT_TRUE(other.seek(Value(1.0)));
    pel2dll::RecordEdit held(other, pel3dll::EditMode::kLock);
    ASSERT_TRUE(held);
    EXPECT_FALSE(TagOrderOntoSheet(120, 1));
    // The hold is dropped without saving, so the order is free again when the sheet's turn comes.
    held.abandon();
  }
  {
    didodevo::RUNNINGSHEET other;
    ASSERT_TRUE(other.goTop());
    pel2dll::RecordEdit held(other, pel3dll::EditMode::kLock);
    ASSERT_TRUE(held);
    // Here the order itself is free, so an order written before the sheet was locked would show up
    // in the RUNREF check below.
    EXPECT_FALSE(TagOrderOntoSheet(120, 1));
    held.abandon();
  }
  EXPECT_EQ(OrderNum(1, "RUNREF"), 0);
  EXPECT_EQ(SheetNum("RUNSEQ"), 4);
  // The same order goes through once both locks are gone, which shows that the locks caused the
  // two failures.
  EXPECT_TRUE(TagOrderOntoSheet(120, 1));
}

TEST_F(SheetTagging, TheWindowStartsAtTodayAndMovesOnAfterEachTag) {
  // Order 1 was due three days ago, order 2 is due today and order 3 tomorrow, so the list runs 1,
  // 2, 3 and must open on its middle row.
  Ready(1, {{"TOBEDEL", Value(Date::Today().addDays(-3))}});
  Ready(2);
  Ready(3, {{"TOBEDEL", Value(Date::Today().addDays(1))}});
  Ready(4, {{"PRINTEDC", Value(Date())}});  // not in production: not listed
  RUNNINGSHEETITEMFORM w(nullptr, 120, nullptr);
  EXPECT_EQ(w.windowTitle(), "Add Orders for Running Sheet : 120");
  EXPECT_EQ((w.aMenu()), (std::vector<int>{24}));
  ASSERT_FALSE(w.orders().eof());
  EXPECT_EQ(Num(w.orders(), "ORDER"), 2) << "the first order scheduled today";
  EXPECT_TRUE(w.TAGITEM());
  EXPECT_EQ(OrderNum(2, "PACKREF"), 5);
  EXPECT_EQ(Num(w.orders(), "ORDER"), 3) << "on to the next order";
  // Two rows back from order 3 is order 1, so order 2 keeps its place in the list after being
  // tagged.
  ASSERT_TRUE(w.orders().skip(-2));
  EXPECT_EQ(Num(w.orders(), "ORDER"), 1) << "earlier orders lie above";
  int count = 0;
  for (bool on = w.orders().goTop(); on && !w.orders().eof(); on = w.orders().skip(1)) ++count;
  EXPECT_EQ(count, 3);
}

// The PACKREFs run against the order numbers, so a result of 32, 31, 33 proves sheet sequence.
// Order 34 has an invoiced client but is on sheet 130, and must never appear.
TEST_F(SheetTagging, PaperworkGoesToEveryOrderOfTheSheetAndInvoicesOnlyToGoodsAndCashClients) {
  AddClient(20, {{"INVGOODS", true}});
  AddClient(21, {{"SEARCHNAME", std::string("CASH SALES")}});
  Ready(31, {{"CLIENTREF", 20.0}, {"RUNREF", 120.0}, {"PACKREF", 2.0}});
  Ready(32, {{"CLIENTREF", 7.0}, {"RUNREF", 120.0}, {"PACKREF", 1.0}});
  Ready(33, {{"CLIENTREF", 21.0}, {"RUNREF", 120.0}, {"PACKREF", 3.0}});
  Ready(34, {{"CLIENTREF", 20.0}, {"RUNREF", 130.0}, {"PACKREF", 1.0}});
  std::vector<int> dockets, invoices;
  // The callbacks note the order numbers in place of printing, which lets the test check both the
  // selection and its sequence.
  const SheetPaperwork out{.docket = [&](int o) { dockets.push_back(o); },
                           .invoice = [&](int o) { invoices.push_back(o); }};
  const struct {
    bool dockets, cash;
    std::vector<int> wantDockets, wantInvoices;
  } cases[] = {
      {true, false, {32, 31, 33}, {}},
      {false, true, {}, {31, 33}},
      {true, true, {32, 31, 33}, {31, 33}},
      {false, false, {}, {}},
  };
  for (const auto& c : cases) {
    dockets.clear();
    invoices.clear();
    // The return value counts dockets and invoices together: with both asked for, 3 + 2 = 5.
    EXPECT_EQ(PrintSheetPaperwork(120, c.dockets, c.cash, out),
              static_cast<int>(c.wantDockets.size() + c.wantInvoices.size()));
    EXPECT_EQ(dockets, c.wantDockets) << c.dockets << c.cash;
    EXPECT_EQ(invoices, c.wantInvoices) << c.dockets << c.cash;
  }
}

TEST_F(SheetTagging, TheDocketDialogPrintsTheOrderOfTheItemTyped) {
  Ready(40);
  // Item 401 belongs to order 40; the different numbers show whether the dialog passes on the
  // order or the reference typed.
  AddRow<didodevo::DELIVERYBASE>({{"ORDER", 40.0}, {"DELREF", 401.0}});
  PRINTDOCKET dialog(nullptr);
  std::vector<int> printed;
  dialog.print = [&](int order) { printed.push_back(order); };
  EXPECT_EQ(dialog.windowTitle(), "Print Delivery Docket");
  EXPECT_EQ(dialog.tagButton()->text(), "Print");
  EXPECT_EQ(dialog.findChild<QLabel*>("LABEL1")->text(), "Running Sheet : ");
  EXPECT_EQ(dialog.findChild<QLabel*>("LABEL2")->text(), "Print Delivery Docket");
  // Qt reports a child of a hidden window as not visible, so the dialog must be shown before the
  // check on MQTY means anything.
  dialog.show();
  EXPECT_FALSE(dialog.MQTY()->isVisible());
  dialog.MDELREF()->setText("999");
  dialog.TAGBUTTON();
  EXPECT_TRUE(sink_.saw("Item Reference Number (delref) : 999 - Not On File"));
  EXPECT_EQ(dialog.MDELREF()->text(), "999") << "a refused reference stays";
  dialog.MDELREF()->setText("401");
  dialog.TAGBUTTON();
  // A single entry also shows that the refused reference 999 printed nothing.
  EXPECT_EQ(printed, (std::vector<int>{40}));
  EXPECT_TRUE(dialog.MDELREF()->text().isEmpty());
  // The dialog lives on the stack, so Qt must not delete it when it closes.
  dialog.setAttribute(Qt::WA_DeleteOnClose, false);
  dialog.close();
}

}  // namespace sheet_tagging_test
}  // namespace didodevo::delivery
