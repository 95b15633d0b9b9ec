// The station window's batch, service, re-batch, sample and stock usage
// pages through the running program: each lists only its station's rows,
// a batch added takes the next number and opens, a full counter adds
// nothing, deletes are refused where the page offers none, and a
// re-batch's missing order is told.
#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <algorithm>

#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/production/tsample.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/production/windows/batch_window.h"
#include "didodevo/production/windows/station_pages.h"
#include "didodevo/production/windows/station_window.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/record_lock.h"
#include "didodevo/orders/order_rules.h"
#include "peldll/app/app_accessors.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace didodevo::production {
namespace station_pages_test {

struct Cell {
  const char* column;
  runtime::Value value;
};

// The row is appended, filled and committed, so a window opened later can read it. The assertions
// need a void function, and a failing one leaves only this helper: the calling test carries on.
template <class T>
void AddTo(T& server, std::initializer_list<Cell> cells) {
  ASSERT_TRUE(server.table().append());
  for (const Cell& c : cells) ASSERT_TRUE(server.fieldPut(c.column, c.value)) << c.column;
  ASSERT_TRUE(server.table().commit().ok());
}

// The counter is written through a locked record edit; the edit converts to false when it could
// not be started, and nothing is put in that case.
void SetCounter(const char* counter, double value) {
  GCP gcp;
  pel2dll::RecordEdit edit(gcp, pel2dll::EditMode::kLock);
  ASSERT_TRUE(edit);
  edit.put(counter, runtime::Value(value));
  ASSERT_TRUE(edit.commit(0));
}

double Counter(const char* counter) {
  // A fresh server is opened for each reading, so the result is what the table holds and not what
  // a caller's own server has buffered. An empty table gives -1, which cannot pass for a batch
  // number.
  GCP gcp;
  return gcp.goTop() ? gcp.fieldGet(counter).number() : -1;
}

// A page's rows as one field's values, in the page's order.
std::vector<double> Rows(peldll::BBROWSERCOLOR& g, const char* field) {
  std::vector<double> out;
  // Going through the grid rather than the table means the page's own selection of rows is what
  // gets tested.
  g.forEachRow([&](xbase::DataServer& s) { out.push_back(s.fieldGet(field).number()); });
  return out;
}

// Three stations of different kinds are set up, since the pages offered depend on the kind: 10
// cuts, 30 toughens and 20 is for servicing. The tests add the rows of the pages themselves and
// then open a station window by its reference.
class StationPages : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    // A pause that returns at once keeps a wait for a lock from slowing the tests.
    pel3dll::SetLockPause([](int) {});
    // The module must be set before a window is built, because it decides the pages: under
    // utilities a cutting station would offer only Details and Machines.
    peldll::ModuleID(::didodevo::orders::kModuleProduction);
    STATION s;
    AddTo(s, {{"STATIONREF", 10.0}, {"DESCRIPT", "Cutter One"}, {"STATTYPE", "1"}});
    AddTo(s, {{"STATIONREF", 30.0}, {"DESCRIPT", "Furnace"}, {"STATTYPE", "3"}});
    AddTo(s, {{"STATIONREF", 20.0}, {"DESCRIPT", "Edger"}, {"STATTYPE", "2"}});
  }
  // Module and lock pause are held outside the fixture, so they are put back here or the next test
  // would inherit them.
  void TearDown() override {
    peldll::ModuleID(-1);
    pel3dll::SetLockPause({});
  }
  // The whole text has to match, not a part of it.
  bool Told(const std::string& text) const {
    const std::vector<std::string> t = sink_.texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
  // The page is shown first and pending Qt events are run, so that work queued by showing it is
  // done before the test reads it. The cast gives null when the page is absent or of another
  // class, hence the ASSERT_NE after each call.
  template <class Page>
  Page* PageOf(STATIONDETAILS& w, int id) {
    w.ShowPage(id);
    QApplication::processEvents();
    return qobject_cast<Page*>(w.pageOfId(id));
  }
};

TEST_F(StationPages, TheKindsPagesAreOfferedAndListOnlyTheStationsRows) {
  {
    // Each table below also gets a row belonging to another station, or to none, so a page that
    // forgot to filter would show it. The block ends the servers' lifetime before any window
    // opens.
    PRODBAT b;
    AddTo(b, {{"PRODBATCH", 5.0}, {"STATIONREF", 10.0}});
    // A completed batch stays on the page, and entered after 5 it is expected before it.
    AddTo(b, {{"PRODBATCH", 9.0}, {"STATIONREF", 10.0}, {"COMPLETED", true}});
    AddTo(b, {{"PRODBATCH", 7.0}, {"STATIONREF", 11.0}});  // another station
    REBATCH r;
    AddTo(r, {{"RBREF", 1.0}, {"STATIONREF", 10.0}, {"RBDATE", runtime::Date::FromYmd(2026, 1, 2)}, {"ORDER", 77.0}});
    AddTo(r, {{"RBREF", 2.0}, {"STATIONREF", 10.0}, {"RBDATE", runtime::Date::FromYmd(2026, 3, 2)}});
    AddTo(r, {{"RBREF", 3.0}, {"STATIONREF", 30.0}, {"RBDATE", runtime::Date::FromYmd(2026, 3, 9)}});
    TSAMPLE t;
    AddTo(t,
          {{"TSREF", 1.0}, {"STATIONREF", 30.0}, {"TSDATE", runtime::Date::FromYmd(2026, 1, 2)}, {"QUANTITY", 41.0}});
    AddTo(t, {{"TSREF", 2.0}, {"STATIONREF", 10.0}, {"TSDATE", runtime::Date::FromYmd(2026, 1, 3)}, {"QUANTITY", 9.0}});
    STORES m;
    AddTo(m, {{"STATIONREF", 10.0}, {"MOVETYPE", 8.0}, {"QUANTITY", 3.0}, {"MOVEDATE", runtime::Date::Today()}});
    AddTo(m, {{"STATIONREF", 0.0}, {"MOVETYPE", 2.0}, {"QUANTITY", 4.0}, {"MOVEDATE", runtime::Date::Today()}});
    SERVICE v;
    AddTo(v, {{"SERVICEREF", 901.0}, {"TYPE", "Arrising"}, {"STATIONREF", 20.0}});
    AddTo(v, {{"SERVICEREF", 902.0}, {"TYPE", "Polish"}, {"STATIONREF", 21.0}});
  }
  // The windows have no parent and live on the stack until the test ends, so the page pointers
  // taken from the cutter can still be used after the furnace and edger windows are opened.
  STATIONDETAILS cutter(nullptr, 10.0, 7);
  auto* batches = PageOf<STATIONBATCH>(cutter, 7);
  ASSERT_NE(batches, nullptr) << "Production Batches";
  EXPECT_EQ(Rows(*batches->oGrid, "PRODBATCH"), (std::vector<double>{9, 5})) << "newest first, own station";
  ASSERT_NE(batches->oGrid->getColumn("SUPERVISOR"), nullptr);
  auto* rebatches = PageOf<STATIONREBATCH>(cutter, 10);
  ASSERT_NE(rebatches, nullptr) << "Re Batches";
  EXPECT_EQ(Rows(*rebatches->oGrid, "RBREF"), (std::vector<double>{2, 1}));
  auto* usage = PageOf<STATIONSTOCK>(cutter, 12);
  ASSERT_NE(usage, nullptr) << "Stock Usage of a cutting station";
  EXPECT_EQ(Rows(*usage->oGrid, "QUANTITY"), (std::vector<double>{3}));
  EXPECT_EQ(cutter.entryOfId(11), nullptr) << "no samples at cutting";

  STATIONDETAILS furnace(nullptr, 30.0, 11);
  auto* samples = PageOf<STATIONSAMPLE>(furnace, 11);
  ASSERT_NE(samples, nullptr) << "Samples";
  EXPECT_EQ(Rows(*samples->oGrid, "QUANTITY"), (std::vector<double>{41}));

  STATIONDETAILS edger(nullptr, 20.0, 8);
  auto* services = PageOf<STATIONSERVICE>(edger, 8);
  ASSERT_NE(services, nullptr) << "Services";
  EXPECT_EQ(Rows(*services->oGrid, "SERVICEREF"), (std::vector<double>{901}));

  // Only batches, stock usage and machines delete; the others refuse.
  for (peldll::BrowseDataBase* page : std::initializer_list<peldll::BrowseDataBase*>{rebatches, samples, services}) {
    // Clearing the messages for each page keeps the refusal of one from counting for the next.
    sink_.boxes.clear();
    page->DeleteRecord();
    EXPECT_TRUE(Told("Delete Function Not Available.")) << page->objectName().toStdString();
  }
  EXPECT_EQ(Rows(*rebatches->oGrid, "RBREF").size(), 2u) << "nothing deleted";

  // A re-batch whose order is gone is told by its number.
  sink_.boxes.clear();
  // The list runs 2, 1, so its bottom row is re-batch 1, the one with order 77. No order was
  // added, so the look-up has to fail.
  ASSERT_TRUE(rebatches->rebatches().goBottom());
  rebatches->VIEWFORM();
  EXPECT_TRUE(Told("Order : 77 Not Found"));
  EXPECT_EQ(rebatches->lastOrderWindow(), nullptr);
}

TEST_F(StationPages, AnAddedBatchTakesTheNextNumberIsFirstAndOpens) {
  // The counter holds the last number given out, not the next free one: with 41 stored, the new
  // batch becomes 42 and the counter moves to 42.
  SetCounter("PRODBATCH", 41);
  {
    PRODBAT b;
    AddTo(b, {{"PRODBATCH", 41.0}, {"STATIONREF", 10.0}});
  }
  STATIONDETAILS cutter(nullptr, 10.0, 7);
  auto* page = PageOf<STATIONBATCH>(cutter, 7);
  ASSERT_NE(page, nullptr);
  page->ADDRECORD();
  EXPECT_EQ(Counter("PRODBATCH"), 42);
  EXPECT_EQ(Rows(*page->oGrid, "PRODBATCH"), (std::vector<double>{42, 41})) << "the new batch is the first row";
  EXPECT_EQ(page->batches().fieldGet("PRODBATCH").number(), 42) << "the list stands on it";
  EXPECT_EQ(page->batches().fieldGet("STATIONREF").number(), 10);
  EXPECT_EQ(page->batches().fieldGet("BDATE").date(), runtime::Date::Today());
  // A QPointer turns null by itself when the window is destroyed, so closing it leaves no dangling
  // pointer behind.
  QPointer<PRODUCTIONBATCHDETAILS> details = page->details();
  ASSERT_TRUE(details) << "its window opens";
  EXPECT_EQ(details->pages()->currentIndex(), 0) << "on Details";
  details->close();
  // Running the events lets the close finish before the next command opens a window.
  QApplication::processEvents();

  // The batch commands open the batch window on their pages; SHOWNCR is
  // the Movement page.
  struct Case {
    void (STATIONBATCH::*command)();
    int index;
  } cases[] = {{&STATIONBATCH::VIEWFORM, 0}, {&STATIONBATCH::SHOWITEM, 1}, {&STATIONBATCH::SHOWNCR, 2}};
  for (const Case& c : cases) {
    (page->*c.command)();
    QPointer<PRODUCTIONBATCHDETAILS> w = page->details();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->pages()->currentIndex(), c.index);
    w->close();
    QApplication::processEvents();
  }

  // A full counter adds nothing and opens nothing, naming the counter.
  SetCounter("PRODBATCH", 99999999);
  sink_.boxes.clear();
  page->ADDRECORD();
  // The two rows are still 42 and 41, and the counter must not have moved either.
  EXPECT_EQ(Rows(*page->oGrid, "PRODBATCH").size(), 2u);
  EXPECT_EQ(Counter("PRODBATCH"), 99999999);
  bool named = false;
  // Only the counter's name is looked for, in any of the messages, so their wording is free to
  // change.
  for (const std::string& t : sink_.texts()) named = named || t.find("PRODBATCH") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace station_pages_test
}  // namespace didodevo::production
