// The running sheet details window, its header form and its orders and
// items pages, opened from the running sheet list of the running program on
// a folder the setup tool made.
#include "didodevo/delivery/windows/running_sheet_details.h"
#include "didodevo/delivery/windows/sheet_paperwork.h"
#include "didodevo/delivery/windows/sheet_tagging.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/delivery/windows/running_sheet_list.h"
#include "didodevo/delivery/windows/sheet_orders_dialog.h"
#include "didodevo/delivery/sheet_print.h"
#include "didodevo/delivery/windows/sheet_print_dialog.h"
#include "didodevo/orders/windows/item_transfer.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/grid/glass_grid.h"
#include "platform/grid/grid_table_view.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/date_edits.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/peldll/tables/smtp_sink.h"
#include "tests/support/test_paths.h"

namespace didodevo::delivery {
namespace running_sheet_details_test {

using runtime::Date;
using runtime::Value;

// One column of a row to be added, paired with the value to store in it.
struct Cell {
  const char* column;
  Value value;
};

// Appends one row through a table object of its own and commits it, so windows opened later find
// it on file. A failed ASSERT leaves only this helper: the test is marked failed but its next line
// still runs.
template <class T>
void AddTo(std::initializer_list<Cell> cells) {
  T t;
  ASSERT_TRUE(t.table().append());
  for (const Cell& c : cells) ASSERT_TRUE(t.fieldPut(c.column, c.value)) << c.column;
  ASSERT_TRUE(t.table().commit().ok());
}

// A column without a number reads as 0, so a comparison with 0 also holds for a blank field.
double Num(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// Trims the text, since fields may come back padded with blanks.
std::string Text(xbase::DataServer& s, const char* column) { return runtime::AllTrim(s.fieldGet(column).text()); }

// The sheet with that reference, or null.
std::unique_ptr<didodevo::RUNNINGSHEET> Sheet(double ref) {
  // Opens the table afresh on each call, so the answer comes from what is on file and not from the
  // row or buffer of a window under test. The caller owns the result, which stays positioned on
  // the sheet found.
  auto s = std::make_unique<didodevo::RUNNINGSHEET>();
  for (bool on = s->goTop(); on && !s->eof(); on = s->skip(1))
    if (Num(*s, "RUNREF") == ref) return s;
  return nullptr;
}

// Returns -1 when the order is not on file, which keeps a missing order apart from one whose
// column is 0, such as an order on no sheet.
double OrderCell(double order, const char* column) {
  didodevo::INVOICE o;
  (void)o.setOrder("IORDER");
  return o.seek(Value(order)) && !o.eof() ? Num(o, column) : -1;
}

// Counts what the grid itself walks through, so the filter of the page is part of the result.
int Rows(peldll::BBROWSERCOLOR& grid) {
  int n = 0;
  grid.forEachRow([&n](xbase::DataServer&) { ++n; });
  return n;
}

// Runs answer on the first visible dialog of type D once the caller's exec begins.
template <class D, class F>
void WhenShown(F answer) {
  // Call this before the action that opens the dialog. A modal exec blocks the caller but runs its
  // own event loop, and the zero timer fires inside that loop. It fires once: if no such dialog is
  // visible then, the answer is not run, so a test that depends on it needs its own sign that it
  // ran.
  QTimer::singleShot(0, [answer] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<D*>(top); d && d->isVisible()) {
        answer(*d);
        // Stops at the first match, because the answer may have closed dialogs that are still in
        // the list being walked.
        return;
      }
  });
}

// Starts the program on a fresh folder and gives it the rows that the windows need: the sheet
// counter, staff, areas and a client. Sheets and orders are left to the tests, as the first one
// starts from an empty list.
class SheetWindows : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    // Replaces the wait between lock attempts with nothing, so tests that hold a record get their
    // refusal at once. TearDown puts the default back, since the setting outlives the fixture.
    pel3dll::SetLockPause([](int) {});
    {
      // Sets the sheet counter to 200, so the first sheet added takes 201. The block closes the
      // table and its edit before a test asks for the same record.
      didodevo::GLASS g;
      ASSERT_TRUE(g.goTop() && !g.eof());
      pel2dll::RecordEdit e(g, pel2dll::EditMode::kLock);
      e.put("RUNREF", 200.0);
      ASSERT_TRUE(e.commit(0));
    }
    // Of the three users only this one is both a driver and active: the next is inactive and the
    // last is no driver. The six-digit pay number checks that the sheet stores it at full width.
    AddTo<didodevo::USERS>({{"PAY_NO", 104512.0}, {"CNAMES", "ann"}, {"SURNAME", "DRIVER"}, {"ISDRIVER", true}});
    AddTo<didodevo::USERS>(
        {{"PAY_NO", 13.0}, {"CNAMES", "bob"}, {"SURNAME", "GONE"}, {"ISDRIVER", true}, {"INACTIVE", true}});
    AddTo<didodevo::USERS>({{"PAY_NO", 14.0}, {"CNAMES", "cy"}, {"SURNAME", "OFFICE"}});
    AddTo<didodevo::RUNAREA>({{"AREAREF", 5.0}, {"AREANAME", "North"}});
    AddTo<didodevo::RUNAREA>({{"AREAREF", 6.0}, {"AREANAME", "South"}});
    // The limit is far above the cost of the test orders, so credit does not stand in the way of
    // placing them.
    AddTo<didodevo::CLIENT>({{"CLIENTREF", 7.0}, {"SEARCHNAME", "ACME GLASS"}, {"LIMIT", 100000.0}});
  }
  void TearDown() override { pel3dll::SetLockPause({}); }

  // Uses EXPECT because a function that returns a value cannot hold an ASSERT. The result is null
  // when the active window is not the list, so callers must test it before use.
  RUNNINGSHEETLIST* OpenList() {
    EXPECT_EQ(Shell().runCommand("RUNNINGSHEETLIST"), gui::Answered::kCreated);
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    return frame ? qobject_cast<RUNNINGSHEETLIST*>(frame->widget()) : nullptr;
  }
  // Compares the whole text of each message, not a part of it, so amounts and their padding must
  // match exactly.
  bool Told(const std::string& text) const {
    const std::vector<std::string> t = sink_.texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
  // Sheet 120 of area 5 with orders 1 and 2 (the second delivered) and one item.
  static void SheetWithOrders() {
    // RUNSEQ is the last place given out on a sheet. Sheet 120 stands at 2, so the next order
    // there takes place 3, and sheet 130 stands at 5, so its next order takes 6.
    AddTo<didodevo::RUNNINGSHEET>({{"RUNREF", 120.0},
                                   {"RUNSEQ", 2.0},
                                   {"AREAREF", 5.0},
                                   {"DRINAME", "Ann"},
                                   {"PAYNO", 12.0},
                                   {"RUNDATE", Value(Date::FromYmd(2026, 3, 10))}});
    AddTo<didodevo::RUNNINGSHEET>({{"RUNREF", 130.0}, {"RUNSEQ", 5.0}});
    // Cost and tax both count in the sheet's total: 100 + 10 for order 1 and 50 for order 2 make
    // the 160.00 the total test expects.
    AddTo<didodevo::INVOICE>(
        {{"ORDER", 1.0}, {"CLIENTREF", 7.0}, {"RUNREF", 120.0}, {"PACKREF", 1.0}, {"COST", 100.0}, {"STAX", 10.0}});
    AddTo<didodevo::INVOICE>({{"ORDER", 2.0},
                              {"CLIENTREF", 7.0},
                              {"RUNREF", 120.0},
                              {"PACKREF", 2.0},
                              {"COST", 50.0},
                              {"DELDATE", Value(Date::FromYmd(2026, 3, 10))}});
    // Order 3 is on no sheet although its item 31 is on sheet 120. This keeps the two pages apart:
    // the orders page goes by the order's RUNREF and the items page by the item's own.
    AddTo<didodevo::INVOICE>({{"ORDER", 3.0}, {"CLIENTREF", 7.0}, {"COST", 1.0}});
    AddTo<didodevo::DELIVERYBASE>({{"ORDER", 1.0}, {"DELREF", 11.0}, {"PIECES", 3.0}, {"RUNREF", 120.0}});
    AddTo<didodevo::DELIVERYBASE>({{"ORDER", 3.0}, {"DELREF", 31.0}, {"PIECES", 1.0}, {"RUNREF", 120.0}});
  }
};

TEST_F(SheetWindows, ANewSheetTakesTheNextNumberAndThenOffersItsOrdersAndItems) {
  RUNNINGSHEETLIST* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Rows(*list->oGrid), 0);
  list->ADDRECORD();
  // The window can be destroyed on its own, and a QPointer turns null when that happens, where a
  // plain pointer would dangle.
  QPointer<RUNSHTDETAILS> w = list->lastDetails();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "Running Sheet Details");
  EXPECT_EQ(w->oTabControl->count(), 1) << "only the header before the first save";
  RUNNINGSHEETFORM* f = w->form();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->MRUNDATE->value().date(), Date::Today());
  ASSERT_EQ(f->MPAY_NO->count(), 1) << "only the active drivers";
  EXPECT_EQ(f->MPAY_NO->itemText(0), "Ann Driver");
  EXPECT_EQ(f->MPAY_NO->currentIndex(), -1) << "no driver chosen from the list";
  EXPECT_EQ(f->MAREA->count(), 2);
  // Types key by key, so the text passes through the field's normal input handling as it would for
  // a user.
  QTest::keyClicks(f->MDRINAME, "Ann");
  QTest::keyClicks(f->MREGO, "ABC123");
  f->MAREA->setCurrentIndex(f->MAREA->findText("South"));
  f->MPAY_NO->setCurrentIndex(0);
  QTest::keyClicks(f->MNOTE1, "Back door");

  {
    // Another workstation holds the counter: nothing is added, the entries stay.
    didodevo::GLASS other;
    ASSERT_TRUE(other.goTop());
    // A second table object in this process stands in for the other workstation. It locks the
    // counter record, which the save needs in order to draw a number.
    pel2dll::RecordEdit held(other, pel2dll::EditMode::kLock);
    ASSERT_TRUE(held);
    EXPECT_FALSE(w->ApplyButton());
    // Gives the lock back without writing, so the counter is still 200 for the second attempt.
    held.abandon();
  }
  EXPECT_EQ(w->oTabControl->count(), 1);
  // ACTION stays true while the sheet is yet to be added. A refused save must leave it so, or the
  // next Apply would take the window for one that edits an existing sheet.
  EXPECT_TRUE(w->ACTION);
  EXPECT_EQ(f->MDRINAME->text(), "Ann");
  EXPECT_EQ(Sheet(201), nullptr);

  ASSERT_TRUE(w->ApplyButton());
  // The refused attempt used up no number: the counter goes from 200 to 201 here.
  auto s = Sheet(201);
  ASSERT_NE(s, nullptr) << "the next number of the counter";
  EXPECT_EQ(Text(*s, "DRINAME"), "Ann");
  EXPECT_EQ(Text(*s, "REGO"), "ABC123");
  // The combo shows the area's name, while the sheet stores its number: "South" is AREAREF 6.
  EXPECT_EQ(Num(*s, "AREAREF"), 6);
  EXPECT_EQ(Num(*s, "PAYNO"), 104512) << "a pay number of six digits";
  EXPECT_EQ(Text(*s, "NOTE1"), "Back door");
  EXPECT_EQ(s->fieldGet("RUNDATE").date(), Date::Today());
  EXPECT_EQ(w->oTabControl->count(), 3) << "the orders and items pages are offered now";
  EXPECT_EQ(w->MRUNREF->text(), "201");
  EXPECT_EQ(f->RUNREF->text(), "201");
  EXPECT_FALSE(w->ACTION);

  // An edit saves into the same sheet.
  f->MNOTE2->setText("Call ahead");
  ASSERT_TRUE(w->ApplyButton());
  // Read again from the file, because the earlier object was positioned before the edit was saved.
  s = Sheet(201);
  EXPECT_EQ(Text(*s, "NOTE2"), "Call ahead");
  // A second save must not draw another number from the counter.
  EXPECT_EQ(Sheet(202), nullptr);
  w->close();
  // Lets the events queued by the close run before the list's rows are counted.
  QApplication::processEvents();
  EXPECT_EQ(Rows(*list->oGrid), 1);
}

TEST_F(SheetWindows, TheOrdersPageListsTheSheetAndRemovesMovesAndTotalsItsOrders) {
  SheetWithOrders();
  RUNNINGSHEETLIST* list = OpenList();
  ASSERT_NE(list, nullptr);
  list->oGrid->refresh();
  // The list's commands act on the row it stands on, so the test steps from 130 to 120 before it
  // opens the orders.
  ASSERT_TRUE(list->sheets().goTop());
  ASSERT_EQ(Num(list->sheets(), "RUNREF"), 130) << "the newest first";
  ASSERT_TRUE(list->sheets().skip(1));
  list->RUNNINGSHEETORDERS();
  QPointer<RUNSHTDETAILS> w = list->lastDetails();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->MRUNREF->text(), "120");
  EXPECT_EQ(w->itemsPage(), nullptr) << "a page is made when first shown";
  RUNSHTORDER* page = w->ordersPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Rows(*page->oGrid), 2) << "the orders of sheet 120 only";
  EXPECT_EQ(page->oGrid->getColumn("CLIENT")->caption(), "Client");
  {
    // The client's tip over an order's cell, the page staying on its row.
    didodevo::INVOICE orders;
    // A table of its own finds the record number, so the page's cursor is not moved by the test
    // itself and the check that it stayed put means something.
    ASSERT_TRUE(orders.setOrder("IORDER") && orders.seek(Value(1.0)));
    const uint32_t first = orders.recNo();
    const uint32_t at = page->orders().recNo();
    const QString tip = page->ToolTipGet(first, 2);
    EXPECT_TRUE(tip.contains("ACME GLASS", Qt::CaseInsensitive)) << tip.toStdString();
    EXPECT_EQ(page->orders().recNo(), at) << "the page stays on its row";
    EXPECT_TRUE(page->ToolTipGet(first, 0).isEmpty()) << "no tip on the row selector";
    // Record 0 stands for no row, and gets no tip.
    EXPECT_TRUE(page->ToolTipGet(0, 2).isEmpty());
  }

  page->RUNNINGSHEETTOTAL();
  EXPECT_TRUE(Told("Running Sheet Total Value = $        160.00"));

  // Recalculate: the pieces of order 1's item (order 2's has none on file).
  w->RECALCBUTTON();
  // Item 31 also carries RUNREF 120 and one piece, but its order is not on the sheet. The result
  // is therefore 3 and not 4, and it is written to the sheet as well as shown.
  EXPECT_EQ(w->MQUANTITY->text(), "3");
  EXPECT_EQ(Num(*Sheet(120), "QUANTITY"), 3);

  // Both moved: the delivered one is refused, the other takes sheet 130's next place.
  page->oGrid->selectRecord(1, true);
  // Rows are selected by record number. Orders 1 and 2 were added in that sequence, so here the
  // record and order numbers agree.
  page->oGrid->selectRecord(2, true);
  // Queued before the transfer is started, because that call does not return until the dialog is
  // done.
  WhenShown<didodevo::orders::ITEMTRANSFER>([](didodevo::orders::ITEMTRANSFER& d) {
    EXPECT_EQ(d.windowTitle(), "Transfer Order(s) To Another Running Sheet");
    d.mORDER->setValue(Value(130.0));
    d.TRANSFERBUTTON();
  });
  page->RUNNINGSHEETTRANSFER();
  // A refusal is for the one order: order 1 is still moved after order 2 is turned down.
  EXPECT_TRUE(Told("Order 2 Already Delivered on " + runtime::DTOC(Date::FromYmd(2026, 3, 10))));
  EXPECT_EQ(OrderCell(1, "RUNREF"), 130);
  // Sheet 130 had given out 5 places, so the order takes 5 + 1. Its old place on sheet 120 is not
  // carried over.
  EXPECT_EQ(OrderCell(1, "PACKREF"), 6);
  EXPECT_EQ(Rows(*page->oGrid), 1);

  // Delete takes the order off the sheet; the order itself stays.
  sink_.answer = true;
  // The question is answered with yes, so what keeps order 2 on the sheet is its delivery date and
  // not the user's answer.
  page->oGrid->selectRecord(2, true);
  page->DeleteRecord();
  EXPECT_EQ(OrderCell(2, "RUNREF"), 120) << "delivered: not removed";
  w->close();
  QApplication::processEvents();
}

// The window holds the sheet it was opened on: its Details and Orders
// pages, opened before the list moved on to another sheet or first shown
// after it, show that sheet and write onto it alone, with no false
// "Changed By Another Workstation".
TEST_F(SheetWindows, ThePagesHoldTheirSheetWhereverTheListMoved) {
  SheetWithOrders();
  const struct {
    const char* name;
    // The page shown when the window opens: 1 is Details and 2 is Orders. The other page is then
    // made only after the list has moved, so both ways of binding a page to its sheet are covered.
    int first;
    const char* note;
  } cases[] = {{"Details opened before the move", 1, "FIRST NOTE"}, {"Orders opened before the move", 2, "SECOND"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RUNNINGSHEETLIST* list = OpenList();
    ASSERT_NE(list, nullptr);
    list->oGrid->refresh();
    ASSERT_TRUE(list->sheets().goTop() && list->sheets().skip(1));
    ASSERT_EQ(Num(list->sheets(), "RUNREF"), 120);
    QPointer<RUNSHTDETAILS> w = list->SHOWDETAILS(c.first, false);
    ASSERT_TRUE(w);
    // Moves the cursor that the details window was opened from. A page that still read its sheet
    // through the list would now show or write sheet 130.
    ASSERT_TRUE(list->sheets().goTop());  // the list moves on to 130
    ASSERT_EQ(Num(list->sheets(), "RUNREF"), 130);
    // Drops the messages so far, so the check after the save sees only those raised since the list
    // moved.
    sink_.boxes.clear();

    // SETTAB names the page and SelectTab then shows it, so the number has to be set first.
    w->SETTAB = 2;
    w->SelectTab();
    RUNSHTORDER* orders = w->ordersPage();
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->sheet(), 120);
    EXPECT_EQ(Rows(*orders->oGrid), 2) << "sheet 120's orders";
    w->SETTAB = 1;
    w->SelectTab();
    RUNNINGSHEETFORM* f = w->form();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->RUNREF->text(), "120");
    EXPECT_EQ(f->MDRINAME->text(), "Ann");
    EXPECT_EQ(w->MRUNREF->text(), "120");
    // The folder is shared by both rounds, so in the second one the field already holds "FIRST
    // NOTE" and typing would add to it.
    f->MNOTE1->clear();
    QTest::keyClicks(f->MNOTE1, c.note);
    EXPECT_TRUE(w->ApplyButton());
    // The message part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(sink_.texts().empty()) << sink_.texts().front();
    EXPECT_EQ(runtime::AllTrim(Sheet(120)->fieldGet("NOTE1").text()), c.note);
    // Sheet 130 was made without a note or a driver, so any text in these fields would have come
    // from sheet 120's window.
    EXPECT_EQ(runtime::AllTrim(Sheet(130)->fieldGet("NOTE1").text()), "") << "sheet 130 untouched";
    EXPECT_EQ(runtime::AllTrim(Sheet(130)->fieldGet("DRINAME").text()), "");
    w->close();
    QApplication::processEvents();
    // The list is closed too, since OpenList expects the command to create a window in the next
    // round.
    list->close();
    QApplication::processEvents();
  }
}

TEST_F(SheetWindows, TheItemsPageAndTheAddOrdersDialogWorkOnTheSheet) {
  SheetWithOrders();
  // PRINTEDC marks the cutting ticket as printed, without which an order is refused for a sheet.
  AddTo<didodevo::INVOICE>(
      {{"ORDER", 4.0}, {"CLIENTREF", 7.0}, {"PRINTEDC", Value(Date::FromYmd(2026, 3, 1))}, {"COST", 10.0}});
  RUNNINGSHEETLIST* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->sheets().goTop() && list->sheets().skip(1));
  list->RUNNINGSHEETITEMS();
  QPointer<RUNSHTDETAILS> w = list->lastDetails();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->ordersPage(), nullptr);
  RUNSHTITEM* items = w->itemsPage();
  ASSERT_NE(items, nullptr);
  // Items 11 and 31 both carry RUNREF 120. The second is listed although its own order is on no
  // sheet.
  EXPECT_EQ(Rows(*items->oGrid), 2);
  EXPECT_EQ(items->oGrid->getColumn("DELREF")->caption(), "Item Ref.");
  sink_.answer = true;
  (void)items->items().goTop();
  // Asks first, and the answer set above is yes, so one of the two items leaves the page.
  items->DeleteRecord();
  EXPECT_EQ(Rows(*items->oGrid), 1);

  // The orders page's Add: the dialog places order 4 and keeps a held one.
  w->SETTAB = 2;
  w->SelectTab();
  RUNSHTORDER* page = w->ordersPage();
  ASSERT_NE(page, nullptr);
  AddTo<didodevo::INVOICE>(
      {{"ORDER", 5.0}, {"CLIENTREF", 7.0}, {"PRINTEDC", Value(Date::FromYmd(2026, 3, 1))}, {"COST", 10.0}});
  didodevo::INVOICE other;
  ASSERT_TRUE(other.setOrder("IORDER") && other.seek(Value(5.0)));
  // Shared and not unique, because WhenShown copies its answer into the timer and the lambda must
  // therefore be copyable. The lock has to last until the dialog has tried to save.
  auto held = std::make_shared<pel2dll::RecordEdit>(other, pel2dll::EditMode::kLock);
  ASSERT_TRUE(*held);
  bool stayed = false;
  QString kept;
  // The state is noted inside the dialog's own loop, since CANCELBUTTON closes it before ADDRECORD
  // returns. The lock is released there as well, after the refused save, so the later reads find
  // order 5 free.
  WhenShown<RUNNINGSHEETF2>([&stayed, &kept, held](RUNNINGSHEETF2& d) {
    QTest::keyClicks(d.entry(1), "4");
    QTest::keyClicks(d.entry(2), "5");
    d.SAVEBUTTON();
    stayed = d.isVisible();
    kept = d.entry(2)->text();
    held->abandon();
    d.CANCELBUTTON();
  });
  page->ADDRECORD();
  EXPECT_TRUE(stayed) << "a refused entry keeps the dialog open";
  EXPECT_EQ(kept, "5");
  EXPECT_EQ(OrderCell(4, "RUNREF"), 120);
  // The sheet stood at 2, so order 4 takes place 3. The refused order 5 keeps RUNREF 0.
  EXPECT_EQ(OrderCell(4, "PACKREF"), 3);
  EXPECT_EQ(OrderCell(5, "RUNREF"), 0);
  EXPECT_EQ(Rows(*page->oGrid), 3);
  w->close();
  QApplication::processEvents();
}

// Pictures on a real display: GLASS_SCREENSHOT_DIR names the folder.
TEST_F(SheetWindows, TaggingAndTheDocketDialogOpenFromTheOrdersPagesMenuLines) {
  SheetWithOrders();
  AddTo<didodevo::INVOICE>({{"ORDER", 3.0},
                            {"CLIENTREF", 7.0},
                            {"PRINTEDC", Value(Date::FromYmd(2026, 3, 2))},
                            {"TOBEDEL", Value(Date::Today())}});
  RUNNINGSHEETLIST* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->sheets().goTop() && list->sheets().skip(1));
  ASSERT_EQ(Num(list->sheets(), "RUNREF"), 120);
  list->RUNNINGSHEETORDERS();
  QPointer<RUNSHTDETAILS> w = list->lastDetails();
  ASSERT_TRUE(w);
  QApplication::processEvents();
  ASSERT_EQ(Rows(*w->ordersPage()->oGrid), 2);
  // The command is answered by the active window's page, where OpenList gets kCreated for a new
  // window. It therefore depends on the details window being the active one.
  ASSERT_EQ(Shell().runCommand("ADDORDER"), gui::Answered::kPage);
  QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
  auto* tagging = frame ? qobject_cast<RUNNINGSHEETITEMFORM*>(frame->widget()) : nullptr;
  ASSERT_NE(tagging, nullptr);
  EXPECT_EQ(tagging->windowTitle(), "Add Orders for Running Sheet : 120");
  EXPECT_EQ(Num(tagging->orders(), "ORDER"), 3);
  // The tagging list already stands on order 3, so it can be tagged without first choosing a row.
  tagging->VIEWFORM();  // the double click
  EXPECT_EQ(OrderCell(3, "PACKREF"), 3) << "after the sheet's two";
  EXPECT_EQ(Rows(*w->ordersPage()->oGrid), 3) << "the orders page refreshed";
  tagging->close();
  QApplication::processEvents();
  // Closing the tagging window need not make the details window active again, and the docket
  // command has to reach that window's page.
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
  ASSERT_EQ(Shell().runCommand("RUNNINGSHEETDOCKETPRINT"), gui::Answered::kPage);
  QApplication::processEvents();
  // The dialog is modal, yet runCommand has returned while it is open. It can be looked up
  // afterwards, and no answer has to be queued beforehand.
  PRINTDOCKET* docket = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<PRINTDOCKET*>(top); d && d->isVisible()) docket = d;
  ASSERT_NE(docket, nullptr);
  EXPECT_EQ(docket->windowTitle(), "Print Delivery Docket");
  EXPECT_EQ(docket->focusWidget(), docket->MDELREF()) << "the item reference first";
  EXPECT_TRUE(docket->isModal());
  // Closed before its owner, so that no modal dialog is left to block the windows of later tests.
  docket->CANCELBUTTON();
  w->close();
  QApplication::processEvents();
}

// The keyboard's way to tag: Enter on an order's row of Add Orders Via
// Tagging puts it on the sheet, as its double click does, and the list
// moves on to the next order.
TEST_F(SheetWindows, EnterOnAnOrdersRowTagsItOntoTheSheet) {
  SheetWithOrders();
  AddTo<didodevo::INVOICE>({{"ORDER", 3.0},
                            {"CLIENTREF", 7.0},
                            {"PRINTEDC", Value(Date::FromYmd(2026, 3, 2))},
                            {"TOBEDEL", Value(Date::Today())}});
  RUNNINGSHEETLIST* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->sheets().goTop() && list->sheets().skip(1));
  list->RUNNINGSHEETORDERS();
  QPointer<RUNSHTDETAILS> w = list->lastDetails();
  ASSERT_TRUE(w);
  QApplication::processEvents();
  ASSERT_EQ(Shell().runCommand("ADDORDER"), gui::Answered::kPage);
  QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
  auto* tagging = frame ? qobject_cast<RUNNINGSHEETITEMFORM*>(frame->widget()) : nullptr;
  ASSERT_NE(tagging, nullptr);
  ASSERT_EQ(Num(tagging->orders(), "ORDER"), 3);
  // The key goes to the table view inside the grid, which is where the keyboard focus is when a
  // user presses Enter on a row.
  QTest::keyClick(tagging->oGrid->tableView(), Qt::Key_Return);
  // RUNREF shows that the order is on this sheet and PACKREF its place: the sheet stood at 2, so
  // it takes 3, the same as by double click.
  EXPECT_EQ(OrderCell(3, "RUNREF"), 120) << "Enter tags the order";
  EXPECT_EQ(OrderCell(3, "PACKREF"), 3) << "after the sheet's two";
  EXPECT_EQ(Rows(*w->ordersPage()->oGrid), 3) << "the orders page refreshed";
  tagging->close();
  w->close();
  QApplication::processEvents();
}

// Print Running Sheet from the orders page's menu line, to PDF with Email
// Invoices ticked: the sheet is written and the invoices of its orders go to
// the mail server through the program's invoice e-mail, each then invoiced;
// the remake is neither sent nor invoiced.
TEST_F(SheetWindows, PrintingASheetToPdfEmailsItsInvoices) {
  namespace fs = std::filesystem;
  // The reports load their layouts from a folder, so the two this print needs are copied into the
  // test's own and the report path is set to it before anything is printed.
  const std::string layouts = folder_.sub("layouts");
  for (const char* layout : {"reprun.rpt", "repinv.rpt"})
    fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + layout, layouts + layout);
  pel3dll::SetRptPath(layouts);
  // A mail server inside the test takes the messages and counts them. The program's mail host and
  // port are pointed at it, so nothing leaves the machine.
  smtp_testing::SmtpSink server(folder_.sub("mail"), "plain");
  ASSERT_GT(server.port(), 0);
  app_->cREmoteHost = "127.0.0.1";
  app_->nREmotePort = server.port();
  app_->cEmailAddress = "despatch@clearview.example";
  // This client has an e-mail address, unlike client 7 of the fixture, so its invoices have
  // somewhere to go.
  AddTo<didodevo::CLIENT>({{"CLIENTREF", 9.0},
                           {"SEARCHNAME", "HARBOUR GLAZING"},
                           {"EMAIL", "accounts@harbour.example"},
                           {"LIMIT", 100000.0}});
  AddTo<didodevo::RUNNINGSHEET>(
      {{"RUNREF", 150.0}, {"RUNSEQ", 3.0}, {"AREAREF", 5.0}, {"RUNDATE", Value(Date::FromYmd(2026, 3, 12))}});
  // Orders 51, 52 and 53 take places 1, 2 and 3. They differ in NCRREF: order 52 has 4 there,
  // which makes it the remake.
  for (double order : {51.0, 52.0, 53.0})
    AddTo<didodevo::INVOICE>({{"ORDER", order},
                              {"CLIENTREF", 9.0},
                              {"CUSTORDNO", "PO" + runtime::NTrim(order)},
                              {"RUNREF", 150.0},
                              {"PACKREF", order - 50},
                              {"NCRREF", order == 52 ? 4.0 : 0.0},
                              {"COST", 100.0},
                              {"STAX", 10.0}});
  AddTo<didodevo::DELIVERYBASE>({{"ORDER", 51.0}, {"DELREF", 5101.0}, {"PIECES", 2.0}, {"RUNREF", 150.0}});

  RUNNINGSHEETLIST* list = OpenList();
  ASSERT_NE(list, nullptr);
  list->oGrid->refresh();
  ASSERT_TRUE(list->sheets().goTop());
  // Sheet 150 is the only one in this test, so the top row is the one to print.
  ASSERT_EQ(Num(list->sheets(), "RUNREF"), 150);
  list->RUNNINGSHEETORDERS();
  QPointer<RUNSHTDETAILS> w = list->lastDetails();
  ASSERT_TRUE(w);
  // The print command is answered by the page of the active window, so the details window is made
  // active first.
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
  const std::string pdf = folder_.sub("out") + "sheet150.pdf";
  fs::create_directories(folder_.sub("out"));
  // Set by the queued answer. Without it, a dialog that did not appear would leave the checks
  // inside the answer unrun and unnoticed.
  bool shown = false;
  WhenShown<REPRUNNINGSHEET>([&shown, pdf](REPRUNNINGSHEET& d) {
    shown = true;
    EXPECT_EQ(d.RSNUMBER->text(), "Running Sheet : 150");
    d.EMAILINVBOX->setChecked(true);
    // The name must be in place before PRINTREPORT, which writes the PDF there.
    d.outputName = pdf;
    d.PRINTREPORT(3);
  });
  ASSERT_EQ(Shell().runCommand("RUNNINGSHEETPRINT"), gui::Answered::kPage);
  QApplication::processEvents();
  ASSERT_TRUE(shown);
  // On failure the last message the program gave is printed, as it most likely tells why no PDF
  // was made.
  EXPECT_TRUE(fs::exists(pdf)) << (sink_.texts().empty() ? "" : sink_.texts().back());
  EXPECT_EQ(server.messages(), 2) << "orders 51 and 53, not the remake";
  didodevo::INVOICE o;
  ASSERT_TRUE(o.setOrder("IORDER"));
  for (double order : {51.0, 53.0}) {
    SCOPED_TRACE(order);
    ASSERT_TRUE(o.seek(Value(order)));
    EXPECT_FALSE(o.fieldGet("PRINTEDI").date().isBlank()) << "invoiced once its e-mail went";
    // The flags share one numeric field that reads as a double, so the value is cast to an integer
    // before the single bit is tested.
    EXPECT_EQ(static_cast<int64_t>(Num(o, "EMAILFLAG")) & kEmailInvoiceBit, 0) << "sent, so no longer waiting";
  }
  ASSERT_TRUE(o.seek(Value(52.0)));
  // The remake stays as it was: no invoice date, and no flag left that would make it wait for a
  // later mailing.
  EXPECT_TRUE(o.fieldGet("PRINTEDI").date().isBlank());
  EXPECT_EQ(Num(o, "EMAILFLAG"), 0);
  w->close();
  QApplication::processEvents();
}

TEST_F(SheetWindows, Screenshots) {
  const char* folder = std::getenv("GLASS_SCREENSHOT_DIR");
  // Skipped unless the folder is named, so a normal run writes no pictures.
  if (folder == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  SheetWithOrders();
  RUNNINGSHEETLIST* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->sheets().goTop() && list->sheets().skip(1));
  list->VIEWFORM();
  QPointer<RUNSHTDETAILS> w = list->lastDetails();
  ASSERT_TRUE(w);
  // Pending layout and paint events are handled first, or the picture could show a half-built
  // window.
  QApplication::processEvents();
  EXPECT_TRUE(Shell().grab().save(QString(folder) + "/running-sheet-details.png"));
  w->SETTAB = 2;
  w->SelectTab();
  QApplication::processEvents();
  EXPECT_TRUE(Shell().grab().save(QString(folder) + "/running-sheet-orders.png"));
  // Queued before the print call because that call waits for the dialog. The picture is taken
  // inside the dialog's loop, and the cancel lets RUNNINGSHEETPRINT return.
  WhenShown<REPRUNNINGSHEET>([folder](REPRUNNINGSHEET& d) {
    QApplication::processEvents();
    EXPECT_TRUE(d.grab().save(QString(folder) + "/running-sheet-print.png"));
    d.CANCELBUTTON();
  });
  w->ordersPage()->RUNNINGSHEETPRINT();
  // Five orders, 40 to 44, fill the tagging list. Their TOBEDEL dates run from yesterday (40 - 41
  // = -1) to three days ahead (44 - 41 = 3), so the picture has late, due and coming ones.
  for (double order = 40; order < 45; ++order)
    AddTo<didodevo::INVOICE>({{"ORDER", order},
                              {"CLIENTREF", 7.0},
                              {"CUSTORDNO", "PO" + runtime::NTrim(order)},
                              {"STREET1", "12 Harbour St"},
                              {"PRINTEDC", Value(Date::Today().addDays(-2))},
                              {"TOBEDEL", Value(Date::Today().addDays(int(order) - 41))}});
  ASSERT_EQ(Shell().runCommand("ADDORDER"), gui::Answered::kPage);
  QApplication::processEvents();
  EXPECT_TRUE(Shell().grab().save(QString(folder) + "/running-sheet-tagging.png"));
  Shell().mdiArea()->activeSubWindow()->close();
  // The tagging window has just been closed, so the details window is made active again for the
  // docket command.
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
  QApplication::processEvents();
  ASSERT_EQ(Shell().runCommand("RUNNINGSHEETDOCKETPRINT"), gui::Answered::kPage);
  QApplication::processEvents();
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<PRINTDOCKET*>(top); d && d->isVisible()) {
      EXPECT_TRUE(d->grab().save(QString(folder) + "/running-sheet-docket-print.png"));
      d->CANCELBUTTON();
    }
  w->close();
  QApplication::processEvents();
}

}  // namespace running_sheet_details_test
}  // namespace didodevo::delivery
