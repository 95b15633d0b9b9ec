// The delivery area list, details window, clients and order pages and the
// client transfer, through the running program on a folder the setup tool
// made.
#include "didodevo/delivery/windows/delivery_areas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/delivery/diary_slots.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/tables/post_code.h"
#include "platform/runtime/strfuncs.h"
#include "peldll/windows/standard_buttons.h"
#include "quillet/date_edits.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace didodevo::delivery {
namespace delivery_areas_test {

using runtime::Date;
using runtime::Value;

// One column and the value to put in it. AddTo takes a braced list of these, so a row can be
// written inline and name only the columns a test cares about.
struct Cell {
  const char* column;
  Value value;
};

// Appends one row through a table object of its own and commits it, so other objects opened later
// read it from file. A failed ASSERT leaves only this helper. The calling test runs on with the
// failure recorded.
template <class T>
void AddTo(std::initializer_list<Cell> cells) {
  T t;
  ASSERT_TRUE(t.table().append());
  for (const Cell& c : cells) ASSERT_TRUE(t.fieldPut(c.column, c.value)) << c.column;
  ASSERT_TRUE(t.table().commit().ok());
}

// A column that holds no number reads as 0, so a 0 from here can mean either an empty field or a
// stored zero.
double Num(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// Counts what the grid itself walks through, after its own filtering, and not the records in the
// table behind it.
int Rows(peldll::BBROWSERCOLOR& grid) {
  int n = 0;
  grid.forEachRow([&n](xbase::DataServer&) { ++n; });
  return n;
}

// Reads the client's area from file through a fresh CLIENT, so it sees what was committed and not
// what a window still holds. It gives -1 when no client has the number, which keeps "not found"
// apart from area 0.
double ClientArea(double ref) {
  didodevo::CLIENT c;
  (void)c.setOrder("CLREF");
  return c.seek(Value(ref)) && !c.eof() ? Num(c, "POINTS") : -1;
}

// Walks the whole table and passes over records marked deleted, since such a record can still be
// met by skip. An empty table gives false at once.
bool AreaOnFile(double ref) {
  didodevo::RUNAREA a;
  for (bool on = a.goTop(); on && !a.eof(); on = a.skip(1))
    if (!a.table().deleted() && Num(a, "AREAREF") == ref) return true;
  return false;
}

// Starts the program on a data folder and fills it with two areas, three clients, two post codes
// and four orders. The record positions and counts used in the tests below all rest on these rows,
// so a row added or moved here changes what they expect.
class AreaWindows : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    // The lock code calls this hook between tries. An empty one makes a refused lock fail quickly
    // instead of holding the test up.
    pel3dll::SetLockPause([](int) {});
    {
      // RLIMIT is the counter new areas are numbered from. At 6 it agrees with the two areas
      // below, and the next area becomes 7. The block ends the edit, so no lock on this record is
      // left for the tests to run into.
      didodevo::GLASS g;
      ASSERT_TRUE(g.goTop() && !g.eof());
      pel2dll::RecordEdit e(g, pel2dll::EditMode::kLock);
      e.put("RLIMIT", 6.0);
      ASSERT_TRUE(e.commit(0));
    }
    // North goes in first and South second. Tests reach South with goTo(2) and pick rows with
    // selectRecord(1) and selectRecord(2), so this order must stay.
    AddTo<didodevo::RUNAREA>({{"AREAREF", 5.0}, {"AREANAME", "North"}, {"DELIVCHG", 77.0}});
    AddTo<didodevo::RUNAREA>({{"AREAREF", 6.0}, {"AREANAME", "South"}});
    AddTo<didodevo::CLIENT>({{"CLIENTREF", 7.0}, {"SEARCHNAME", "ACME"}, {"POINTS", 5.0}});
    // A LIMIT of -2 marks a closed client. CLOSED shares North with the open client ACME, while
    // GONE is the only client in South.
    AddTo<didodevo::CLIENT>({{"CLIENTREF", 8.0}, {"SEARCHNAME", "CLOSED"}, {"POINTS", 5.0}, {"LIMIT", -2.0}});
    AddTo<didodevo::CLIENT>({{"CLIENTREF", 9.0}, {"SEARCHNAME", "GONE"}, {"POINTS", 6.0}, {"LIMIT", -2.0}});
    const Date printed = Date::FromYmd(2026, 3, 2);
    AddTo<peldll::Post_Code>({{"POSTCODE", "2000"}, {"SUBURB", "SYDNEY"}, {"AREAREF", 5.0}});
    AddTo<peldll::Post_Code>({{"POSTCODE", "2001"}, {"SUBURB", "HAYMARKET"}, {"AREAREF", 6.0}});
    // Of the three orders in area 5, only order 1 is printed and has no delivery date. Order 2 has
    // both dates, order 3 has a delivery date alone, and order 4 is like order 1 but belongs to
    // area 6.
    AddTo<didodevo::INVOICE>({{"ORDER", 1.0}, {"CLIENTREF", 7.0}, {"AREAREF", 5.0}, {"PRINTEDC", Value(printed)}});
    AddTo<didodevo::INVOICE>({{"ORDER", 2.0},
                              {"CLIENTREF", 7.0},
                              {"AREAREF", 5.0},
                              {"PRINTEDC", Value(printed)},
                              {"DELDATE", Value(printed)}});
    AddTo<didodevo::INVOICE>({{"ORDER", 3.0}, {"CLIENTREF", 7.0}, {"AREAREF", 5.0}, {"DELDATE", Value(printed)}});
    AddTo<didodevo::INVOICE>({{"ORDER", 4.0}, {"CLIENTREF", 7.0}, {"AREAREF", 6.0}, {"PRINTEDC", Value(printed)}});
  }
  // The hook is global and outlives the test object, so it is cleared here and the next test does
  // not inherit it.
  void TearDown() override { pel3dll::SetLockPause({}); }

  // Runs the command as the menu would and takes the window that became active. It gives null when
  // there is none or it is of another type, so callers check the result before using it.
  DELIVERYAREA* OpenList() {
    EXPECT_EQ(Shell().runCommand("DELIVERYAREA"), gui::Answered::kCreated);
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    return frame ? qobject_cast<DELIVERYAREA*>(frame->widget()) : nullptr;
  }
  // Looks for the exact full text among all the messages recorded so far, not just the last one.
  bool Told(const std::string& text) const {
    const std::vector<std::string> t = sink_.texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
};

TEST_F(AreaWindows, ANewAreaTakesTheNextNumberAndARefusedCounterKeepsTheEntries) {
  DELIVERYAREA* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Delivery Areas");
  EXPECT_EQ(Rows(*list->oGrid), 2);
  std::vector<std::string> captions;
  // Grid columns count from 1, so the loop runs from 1 to 8.
  for (int i = 1; i <= 8; ++i) captions.push_back(list->oGrid->getOpenColumn(i)->caption().toStdString());
  EXPECT_EQ(captions, (std::vector<std::string>{"Delivery Area", "Delivery Charge", "Driver", "Telephone", "Reg. No.",
                                                "Into Desp", "No DD", "Ref."}));
  list->ADDRECORD();
  QPointer<DELIVERYAREADETAILS> w = list->lastDetails();
  ASSERT_TRUE(w);
  // An area not yet saved has only its details page. The other nine appear once Apply has given it
  // a number, which makes the 10 expected further down.
  EXPECT_EQ(w->oTabControl->count(), 1);
  DELIVERYAREAFORM* f = w->form();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->MAREANAME->text().isEmpty());
  QTest::keyClicks(f->MAREANAME, "East");
  QTest::keyClicks(f->MDRINAME, "Bob");
  f->MLDD->setChecked(true);
  {
    didodevo::GLASS other;
    ASSERT_TRUE(other.goTop());
    // Holding the GLASS record stands in for another workstation. Apply needs that record to draw
    // the next area number, so it must fail for as long as the lock is held.
    pel2dll::RecordEdit held(other, pel2dll::EditMode::kLock);
    EXPECT_FALSE(w->ApplyButton());
    held.abandon();
  }
  // After the refusal the window is still adding, the typed name is still there and no area 7 was
  // written, so the user can simply press Apply again.
  EXPECT_TRUE(w->ACTION);
  EXPECT_EQ(f->MAREANAME->text(), "East");
  EXPECT_FALSE(AreaOnFile(7));
  // The same entries are saved now that the counter is free: RLIMIT stood at 6, so the area gets
  // 7.
  ASSERT_TRUE(w->ApplyButton());
  EXPECT_TRUE(AreaOnFile(7)) << "the next number after 6";
  EXPECT_EQ(w->oTabControl->count(), 10);
  EXPECT_EQ(w->MAREANAME->text(), "East");
  didodevo::RUNAREA a;
  ASSERT_TRUE(a.setOrder("arearef") && a.seek(Value(7.0)));
  EXPECT_EQ(runtime::AllTrim(a.fieldGet("DRINAME").text()), "Bob");
  EXPECT_TRUE(a.fieldGet("LDD").logic());
  EXPECT_FALSE(a.fieldGet("LINTODESP").logic());
  w->close();
  QApplication::processEvents();
}

TEST_F(AreaWindows, TheRunningSheetsPageShowsOnlyTheAreasSheetsNewestFirst) {
  AddTo<didodevo::RUNNINGSHEET>({{"RUNREF", 11.0}, {"AREAREF", 5.0}, {"DRINAME", "Bob"}});
  AddTo<didodevo::RUNNINGSHEET>({{"RUNREF", 12.0}, {"AREAREF", 6.0}});
  AddTo<didodevo::RUNNINGSHEET>({{"RUNREF", 13.0}, {"AREAREF", 5.0}});
  AddTo<didodevo::RUNNINGSHEET>({{"RUNREF", 14.0}, {"AREAREF", 55.0}});  // not area 5 though it starts alike
  DELIVERYAREA* list = OpenList();
  ASSERT_NE(list, nullptr);
  // The command below works on the list's current row, so North has to be current before it runs.
  ASSERT_TRUE(list->areas().goTop());  // North, area 5
  ASSERT_EQ(Shell().runCommand("DELIVERYAREASHEETS"), gui::Answered::kWindow);
  QPointer<DELIVERYAREADETAILS> w = list->lastDetails();
  ASSERT_TRUE(w);
  auto* page = qobject_cast<AREARUN*>(w->pageOfId(3));
  ASSERT_NE(page, nullptr) << "opened on its Running Sheets page";
  EXPECT_EQ(w->currentPage(), page);
  std::vector<double> refs;
  page->oGrid->forEachRow([&refs](xbase::DataServer& s) { refs.push_back(Num(s, "RUNREF")); });
  // Sheet 12 belongs to area 6 and sheet 14 to area 55, so both are left out. Of area 5's two
  // sheets, 13 comes before 11 although it was added later.
  EXPECT_EQ(refs, (std::vector<double>{13, 11}));
  std::vector<std::string> captions;
  for (int i = 1; i <= page->oGrid->openColumnCount(); ++i)
    captions.push_back(page->oGrid->getOpenColumn(i)->caption().toStdString());
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Area"), 0) << "the area is the window's";
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Driver"), 1);
  w->close();
  QApplication::processEvents();
}

TEST_F(AreaWindows, AnAreaWithAnOpenClientIsNotDeletedEvenWhenNotTheCurrentRow) {
  DELIVERYAREA* list = OpenList();
  ASSERT_NE(list, nullptr);
  // Answers yes to the question Delete asks, so what stops it here is the open client and not the
  // user.
  sink_.answer = true;
  // North (open client ACME) and South (only a closed client), South current.
  list->oGrid->selectRecord(1, true);
  list->oGrid->selectRecord(2, true);
  // Makes South the current row while both rows stay selected. A check of the current row alone
  // would find no open client and let North go too.
  ASSERT_TRUE(list->areas().goTo(2));
  list->DeleteRecord();
  EXPECT_TRUE(Told(kAreaInUseText));
  EXPECT_TRUE(AreaOnFile(5));
  EXPECT_TRUE(AreaOnFile(6)) << "nothing deleted while one selected area has open clients";
  // With nothing selected, Delete falls back to the current row, which is South with its one
  // closed client.
  list->oGrid->selectNone();
  ASSERT_TRUE(list->areas().goTo(2));
  list->DeleteRecord();
  EXPECT_FALSE(AreaOnFile(6)) << "a closed client does not keep an area";
}

// South has only a closed client when the list asks, but while its Delete
// waits for South's record another workstation moves ACME into South: the
// delete, judged again under the area's lock, refuses.
TEST_F(AreaWindows, AnAreaAClientWasMovedIntoWhileItsDeleteWaitedStays) {
  DELIVERYAREA* list = OpenList();
  ASSERT_NE(list, nullptr);
  sink_.answer = true;
  // A second table object on South's record, record 2. Its lock is what makes the list's Delete
  // wait.
  didodevo::RUNAREA other;
  ASSERT_TRUE(other.goTo(2));
  // Declared outside the hook so that the hook can let the lock go in the middle of the delete.
  std::optional<pel2dll::RecordEdit> held;
  held.emplace(other, pel2dll::EditMode::kLock);
  ASSERT_TRUE(*held);
  bool moved = false;
  // Runs while Delete is waiting for South. ACME is moved from area 5 to 6 first and the lock is
  // released after that, so the client is already in South when Delete gets the record.
  pel3dll::SetLockPause([&](int) {
    if (moved) return;
    // Set before the client is edited, because that edit takes a lock too and could call this hook
    // again.
    moved = true;
    didodevo::CLIENT clients;
    (void)clients.setOrder(0);
    for (bool on = clients.goTop(); on && !clients.eof(); on = clients.skip(1))
      if (Num(clients, "CLIENTREF") == 7) {
        pel2dll::RecordEdit e(clients, pel2dll::EditMode::kLock);
        EXPECT_TRUE(e && e.put("POINTS", 6.0) && e.commit(0));
        break;
      }
    held->abandon();
  });
  ASSERT_TRUE(list->areas().goTo(2));
  list->DeleteRecord();
  // The hook above refers to locals of this test, so it is replaced before they go out of scope.
  pel3dll::SetLockPause([](int) {});
  // Without this check the test could pass for the wrong reason, with the client never moved
  // during the wait.
  EXPECT_TRUE(moved) << "the delete waited for South";
  EXPECT_TRUE(AreaOnFile(6)) << "ACME's area stays on file";
  EXPECT_TRUE(Told(kAreaInUseText));
  EXPECT_EQ(ClientArea(7), 6);
}

TEST_F(AreaWindows, TheClientsAndOrderPagesShowTheAreaAndTheTransferNeedsAnArea) {
  DELIVERYAREA* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->areas().goTop());  // North
  list->DELIVERYAREACLIENTS();
  QPointer<DELIVERYAREADETAILS> w = list->lastDetails();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->MAREANAME->text(), "North");
  auto* clients = qobject_cast<AREACLIENT*>(w->pageOfId(10));
  ASSERT_NE(clients, nullptr);
  EXPECT_EQ(Rows(*clients->oGrid), 1) << "the closed client is not listed";

  // Page numbers with the rows each should show for North. Pages 4 and 5 list one of its three
  // orders, and pages 8 and 9 list none.
  const struct {
    int tab;
    int rows;
  } pages[] = {{4, 1}, {5, 1}, {8, 0}, {9, 0}};
  for (const auto& p : pages) {
    // SelectTab goes to the page named in SETTAB, so SETTAB must be set first.
    w->SETTAB = p.tab;
    w->SelectTab();
    auto* page = qobject_cast<AREAJOB*>(w->pageOfId(p.tab));
    ASSERT_NE(page, nullptr) << p.tab;
    EXPECT_EQ(Rows(*page->oGrid), p.rows) << p.tab;
  }
  // The post codes page: the area's codes only; Delete takes them off it.
  w->SETTAB = 2;
  w->SelectTab();
  auto* codes = qobject_cast<AREAPCODE*>(w->pageOfId(2));
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(Rows(*codes->oGrid), 1);
  sink_.answer = true;
  codes->DeleteRecord();
  EXPECT_EQ(Rows(*codes->oGrid), 0);
  {
    // Record 1 is post code 2000. The record itself stays on file and only its area number goes
    // back to 0, which is why the code can be added again below.
    peldll::Post_Code pc;
    ASSERT_TRUE(pc.goTo(1));
    EXPECT_EQ(Num(pc, "AREAREF"), 0);
  }
  codes->ADDRECORD();
  POSTCODEFORM* form = nullptr;
  // ADDRECORD hands back no pointer to the form it opens, so the form is looked for among the
  // top-level windows. The visible test passes over any that are hidden.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<POSTCODEFORM*>(top); f && f->isVisible()) form = f;
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Add Post Codes To A Delivery Area");
  EXPECT_EQ(form->focusWidget(), form->MSUBURB[0]) << "the first suburb has the focus";
  QTest::keyClicks(form->MPOSTCODE[0], "2000");
  // A suburb picked in row 2 fills its row when left; row 3, nothing
  // picked, keeps the code typed by hand.
  form->MSUBURB[1]->PCode = "2001";
  form->MSUBURB[1]->cstate = "NSW";
  // The event is sent straight to the widget, so leaving a suburb does not depend on the test
  // window having the real keyboard focus.
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(form->MSUBURB[1], &out);
  EXPECT_EQ(form->MPOSTCODE[1]->text(), "2001");
  EXPECT_EQ(form->MCOUNTRY[1]->text(), "NSW");
  EXPECT_FALSE(form->MCOUNTRY[1]->isEnabled());
  form->MPOSTCODE[2]->setText("2002");
  QApplication::sendEvent(form->MSUBURB[2], &out);
  EXPECT_EQ(form->MPOSTCODE[2]->text(), "2002");
  // Three codes are offered. 2000 has no area since the delete and goes to North, 2001 is South's
  // and is refused with a message, and 2002 is not among the fixture's codes. One refused row does
  // not stop the others, so the grid ends with one row.
  form->SAVEBUTTON();
  EXPECT_TRUE(Told("Post Code : 2001 Already Assigned To South"));
  EXPECT_EQ(Rows(*codes->oGrid), 1) << "given back to the area";

  auto* active = qobject_cast<AREAJOB*>(w->pageOfId(5));
  // JOBONHOLD works on the current order, so the page's only order is made current first.
  ASSERT_TRUE(active->orders().goTop());
  EXPECT_TRUE(active->JOBONHOLD());
  active->oGrid->reload();
  EXPECT_EQ(Rows(*active->oGrid), 0) << "on hold now";

  bool stayed = false;
  // CLIENTTRANSFER does not return until its dialog is closed, so the presses are queued
  // beforehand and run from the dialog's own event loop.
  QTimer::singleShot(0, [&stayed] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<DELIVERYAREACLIENTTRANSFER*>(top); d && d->isVisible()) {
        // The first press has no area and must leave the dialog open with a message. South is then
        // chosen, and the second press does the transfer.
        d->TRANSFERBUTTON();  // no area chosen
        stayed = d->isVisible();
        d->MPOINTS->setCurrentIndex(d->MPOINTS->findText("South"));
        d->TRANSFERBUTTON();
      }
  });
  ASSERT_TRUE(clients->clients().goTop());
  clients->CLIENTTRANSFER();
  EXPECT_TRUE(Told(kNoAreaText));
  EXPECT_TRUE(stayed);
  // ACME has gone from 5 to 6. CLOSED stays in 5, yet the grid is empty because it does not list
  // closed clients.
  EXPECT_EQ(ClientArea(7), 6);
  EXPECT_EQ(ClientArea(8), 5) << "a closed client is not moved";
  EXPECT_EQ(Rows(*clients->oGrid), 0);
  w->close();
  QApplication::processEvents();
}

// The window holds the area it was opened on: its Details and Post Codes
// pages, opened before the list moved on to another area or first shown
// after it, show that area and write onto it alone, with no false
// "Changed By Another Workstation".
TEST_F(AreaWindows, ThePagesHoldTheirAreaWhereverTheListMoved) {
  // Each case opens the window at a different page, so the other page is first shown after the
  // list has moved. Both orders are covered this way.
  struct Case {
    const char* name;
    int first;  // the page the window opens at, before the move
  } cases[] = {{"Details opened before the move", 1}, {"Post Codes opened before the move", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DELIVERYAREA* list = OpenList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->areas().goTop());
    ASSERT_EQ(runtime::AllTrim(list->areas().fieldGet("AREANAME").text()), "North");
    QPointer<DELIVERYAREADETAILS> w = list->SHOWDETAILS(c.first, false);
    ASSERT_TRUE(w);
    ASSERT_TRUE(list->areas().skip(1));  // the list moves on to South
    ASSERT_EQ(runtime::AllTrim(list->areas().fieldGet("AREANAME").text()), "South");
    // Drops earlier messages, so the later check for none covers only what happens after the move.
    sink_.boxes.clear();

    w->SETTAB = 2;
    w->SelectTab();
    auto* codes = qobject_cast<AREAPCODE*>(w->pageOfId(2));
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->area(), 5) << "North's post codes";
    EXPECT_EQ(Rows(*codes->oGrid), 1);
    w->SETTAB = 1;
    w->SelectTab();
    DELIVERYAREAFORM* f = w->form();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->MAREANAME->text(), "North");
    EXPECT_EQ(w->MAREANAME->text(), "North");
    f->MPHONE->clear();
    // Each round types a different number, so the second cannot pass on the value the first one
    // left on file.
    QTest::keyClicks(f->MPHONE, c.first == 1 ? "999" : "888");
    EXPECT_TRUE(w->ApplyButton()) << (sink_.texts().empty() ? std::string() : sink_.texts().back());
    EXPECT_TRUE(sink_.texts().empty()) << sink_.texts().front();
    didodevo::RUNAREA a;
    ASSERT_TRUE(a.setOrder("arearef") && a.seek(Value(5.0)));
    EXPECT_EQ(runtime::AllTrim(a.fieldGet("PHONE").text()), c.first == 1 ? "999" : "888") << "North's telephone";
    // The charge of 77 was never touched in the form, so Apply must write it back unchanged or
    // leave it alone.
    EXPECT_EQ(Num(a, "DELIVCHG"), 77) << "North's charge kept";
    ASSERT_TRUE(a.seek(Value(6.0)));
    EXPECT_EQ(runtime::AllTrim(a.fieldGet("PHONE").text()), "") << "South untouched";
    EXPECT_EQ(runtime::AllTrim(a.fieldGet("AREANAME").text()), "South");
    w->close();
    QApplication::processEvents();
    // Closes the list as well, so the next round starts from a newly opened one.
    list->close();
    QApplication::processEvents();
  }
}

TEST_F(AreaWindows, TheDayAndWeekDiariesShowTheAreasBookingsForTheWindowsDate) {
  const Date today = Date::Today();
  // Books order 1 for area 5 in slot 29. Slots count from 1 and are a quarter of an hour long,
  // while grid rows count from 0: slot 29 is row 28, and 28 times 15 minutes is 07:00.
  ASSERT_TRUE(BookDiarySlot(1, 5, today, 29));
  DELIVERYAREA* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->areas().goTop());  // North
  list->DELIVERYAREADAYDIARY();
  QPointer<DELIVERYAREADETAILS> w = list->lastDetails();
  ASSERT_TRUE(w);
  auto* day = qobject_cast<DELIVERYAREADAY*>(w->pageOfId(6));
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->grid()->item(28, 0)->text(), "07:00");
  EXPECT_EQ(day->grid()->item(28, 1)->text(), "ACME");
  EXPECT_EQ(day->OrderAt(28, 1), 1);
  // The next quarter hour is free, and a free slot gives order 0.
  EXPECT_EQ(day->OrderAt(29, 1), 0);
  // Row 39 is 39 times 15 minutes, or 585 minutes after midnight, which is 09:45.
  EXPECT_EQ(day->grid()->currentRow(), 39) << "09:45 is shown first";
  EXPECT_EQ(day->grid()->item(28, 1)->background().color(), QColor(255, 230, 230));
  // Row 10 is 02:30, well before the working day, and has the grey of the early hours. The booked
  // row above has a colour of its own.
  EXPECT_EQ(day->grid()->item(10, 1)->background().color(), QColor(240, 240, 240)) << "before 07:00";

  // Another date in the window: the page reads that day.
  w->MDATE->setValue(Value(today.addDays(1)));
  // The handler is called directly after the value is set, so the page reloads without any typing.
  w->EditChange(w->MDATE);
  EXPECT_EQ(day->loaded(), today.addDays(1));
  EXPECT_TRUE(day->grid()->item(28, 1)->text().isEmpty());
  EXPECT_FALSE(w->saveExitButton()->isVisible()) << "the date is no change to the area";

  w->MDATE->setValue(Value(today));
  w->SETTAB = 7;
  w->SelectTab();
  auto* week = qobject_cast<DELIVERYAREADAY*>(w->pageOfId(7));
  ASSERT_NE(week, nullptr);
  // Column 0 holds the times, so the day number serves as the column without any shift. A
  // Wednesday, day 4, is in column 4.
  const int column = today.dayOfWeek();  // 1 Sunday: the first day column
  EXPECT_EQ(week->grid()->item(28, column)->text(), "ACME");
  EXPECT_EQ(week->OrderAt(28, column), 1);
  EXPECT_TRUE(week->grid()->horizontalHeaderItem(1)->text().startsWith("Sun, "));
  w->close();
  QApplication::processEvents();
}

// Pictures on a real display: GLASS_SCREENSHOT_DIR names the folder.
TEST_F(AreaWindows, Screenshots) {
  const char* folder = std::getenv("GLASS_SCREENSHOT_DIR");
  // The skip returns from the test here, so the folder is never null in the lines below.
  if (folder == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  DELIVERYAREA* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->areas().goTop());
  list->VIEWFORM();
  QApplication::processEvents();
  EXPECT_TRUE(Shell().grab().save(QString(folder) + "/delivery-area-details.png"));
  list->lastDetails()->close();
  QApplication::processEvents();
  // Slot 37 is row 36, which is 09:00, so the booking is in view when the page opens at 09:45's
  // row.
  ASSERT_TRUE(BookDiarySlot(1, 5, Date::Today(), 37));
  list->DELIVERYAREADAYDIARY();
  QApplication::processEvents();
  EXPECT_TRUE(Shell().grab().save(QString(folder) + "/delivery-area-day-diary.png"));
  list->lastDetails()->close();
  QApplication::processEvents();
  AddTo<didodevo::RUNNINGSHEET>(
      {{"RUNREF", 11.0}, {"AREAREF", 5.0}, {"DRINAME", "Bob"}, {"RUNDATE", Value(Date::Today().addDays(-1))}});
  AddTo<didodevo::RUNNINGSHEET>(
      {{"RUNREF", 13.0}, {"AREAREF", 5.0}, {"DRINAME", "Ann"}, {"RUNDATE", Value(Date::Today())}});
  // The command goes to the active window, so the list is brought to the front before it is run.
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
  ASSERT_EQ(Shell().runCommand("DELIVERYAREASHEETS"), gui::Answered::kWindow);
  QApplication::processEvents();
  EXPECT_TRUE(Shell().grab().save(QString(folder) + "/delivery-area-running-sheets.png"));
  QPointer<DELIVERYAREADETAILS> w = list->lastDetails();
  w->SETTAB = 2;
  w->SelectTab();
  auto* codes = qobject_cast<AREAPCODE*>(w->pageOfId(2));
  ASSERT_NE(codes, nullptr);
  codes->ADDRECORD();
  QApplication::processEvents();
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<POSTCODEFORM*>(top); f && f->isVisible()) {
      EXPECT_TRUE(f->grab().save(QString(folder) + "/delivery-area-post-code-form.png"));
      // Cancel closes the form without saving the empty rows.
      f->CANCELBUTTON();
    }
  w->close();
  QApplication::processEvents();
}

}  // namespace delivery_areas_test
}  // namespace didodevo::delivery
