// The special price bulk update windows through the real windows: the
// Stock right before the all-clients windows open, the entry formats, the
// question with the count, the criteria of the one-client windows applied,
// the account at the end, and the lists' opening functions.
#include "didodevo/pricing/windows/special_price_update_windows.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/cliservp.h"
#include "didodevo/data/services/pricepen.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/windows/add_commands.h"
#include "didodevo/pricing/windows/run_progress.h"
#include "didodevo/pricing/windows/special_price_update.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/tables/tables.h"
#include "platform/gui/commands.h"
#include "platform/gui/progress_dialog.h"
#include "quillet/quillet_edit.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/didodevo/pricing/run_beside.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::pricing {
namespace special_price_update_windows_test {

using didodevo::testing::AddRow;
using didodevo::testing::StoredNumber;

// The notifications a view sends to its windows.
class Heard final : public xbase::NotifyClient {
 public:
  // Attaches for its whole life and detaches in the destructor through the kept reference, so a
  // Heard has to be declared after the server it listens to: locals die in reverse order, and the
  // server must still be there for the detach.
  explicit Heard(xbase::DataServer& s) : server_(s) { server_.attach(this); }
  ~Heard() override { server_.detach(this); }
  void onNotify(xbase::DataServer&, int code) override { codes.push_back(code); }
  // The codes in the order they came, repeats included, so a test can look for one of them without
  // caring what else was sent.
  std::vector<int> codes;

 private:
  xbase::DataServer& server_;
};

// Types as a user would, key by key, so the entry's own format decides what is kept. Selecting
// everything first makes the new text replace what the entry held; without it a second entry in
// the same field would be mixed with the first.
void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// The number an entry holds, with 0 for a value that is no number. A check against 0 therefore
// cannot tell an empty entry from a typed zero.
double Value(const quil::quillet* e) {
  const runtime::Value v = e->value();
  return v.isNumber() ? v.number() : 0;
}

// Gives each test its own folder of tables, filled with a few stations, clients and stock items;
// the price rows are added by the tests themselves. Client 1 takes increases and client 2
// suppresses them for stock and services alike. Client 3, used further down, has no CLIENT row,
// and its prices are updated all the same.
class SpecialUpdateWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_testing::App();
    // Done here and again in TearDown, so that no stock list built from one test's folder is still
    // around when the next test fills another.
    didodevo::ForgetStockLists();
    folder_.Create(didodevo::SPECIALPRICE::Description());
    folder_.Create(didodevo::PRICEPEN::Description());
    folder_.Create(didodevo::SPECIALSERVICE::Description());
    folder_.Create(didodevo::CLISERVP::Description());
    folder_.Create(didodevo::CLIENT::Description());
    folder_.Create(didodevo::STOCK::Description());
    folder_.Create(didodevo::SERVICE::Description());
    folder_.Create(didodevo::GCP::Description());
    folder_.Create(peldll::Tables::Description());
    folder_.Create(didodevo::STATION::Description());
    {
      // The table lives in its own block so that it is closed before a window reads the stations.
      // Edging and Drilling carry type "2" and Cutting type "1": the service window's station list
      // is later expected to hold the first two and leave Cutting out.
      xbase::Table t;
      didodevo::testing::OpenData(t, folder_, "Station.dbf");
      AddRow(t, {{"STATIONREF", 7.0}, {"DESCRIPT", std::string("Edging")}, {"STATTYPE", std::string("2")}});
      AddRow(t, {{"STATIONREF", 8.0}, {"DESCRIPT", std::string("Cutting")}, {"STATTYPE", std::string("1")}});
      AddRow(t, {{"STATIONREF", 9.0}, {"DESCRIPT", std::string("Drilling")}, {"STATTYPE", std::string("2")}});
    }
    didodevo::GCP gcp;
    AddRow(gcp, {{"STROUNDUP", 2.0}});
    didodevo::CLIENT c;
    AddRow(c, {{"CLIENTREF", 1.0}});
    // Both flags are set, so a run for all clients has to pass over this client's rows and count
    // them as left alone, while a run opened from the client's own list still changes them.
    AddRow(c, {{"CLIENTREF", 2.0}, {"LSPECIALST", true}, {"LSPECIALSE", true}});
    didodevo::STOCK s;
    // The two items differ in what the criteria look at: item 10 is not overseas stock and item 11
    // is. Bronze is added last but sorts first by name, which shows whether the window's item list
    // is ordered.
    AddRow(s, {{"PRODUCTREF", 10.0},
               {"TYPE", 1.0},
               {"PRODUCT", std::string("Clear Float")},
               {"THICK", 4.0},
               {"DEPART", 1.0}});
    AddRow(s, {{"PRODUCTREF", 11.0},
               {"TYPE", 1.0},
               {"PRODUCT", std::string("Bronze")},
               {"THICK", 6.0},
               {"DEPART", 2.0},
               {"OVERSEAS", true}});
  }
  void TearDown() override { didodevo::ForgetStockLists(); }

  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
  // Records the message boxes and questions and answers the questions with its answer member, so
  // no test waits for a user. Tests that press Process twice clear the recorded questions in
  // between when they count them.
  windows_testing::RecordingSink sink_;
};

TEST_F(SpecialUpdateWindows, AllClientsWindowsNeedTheStockRight) {
  peldll::CorvanAppBase app;
  // Another right than Stock, to show that having some right is not enough. Each refused opening
  // returns null and shows one box, hence the two boxes counted below.
  app.nSecurity = static_cast<int32_t>(didodevo::rights::kUtilities);
  EXPECT_EQ(OpenAllClientsSpecialStockUpdate(), nullptr);
  EXPECT_EQ(OpenAllClientsSpecialServiceUpdate(), nullptr);
  ASSERT_EQ(sink_.boxes.size(), 2u);
  EXPECT_TRUE(sink_.saw("You Do Not Have Access To The Stock Module"));
  app.nSecurity = static_cast<int32_t>(didodevo::rights::kStock);
  // Both windows are opened while the list is built, before the loop body runs. They would delete
  // themselves on closing, but they are never closed here, so the test deletes them.
  for (QWidget* w : {OpenAllClientsSpecialStockUpdate(), OpenAllClientsSpecialServiceUpdate()}) {
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    delete w;
  }
  gui::Commands commands;
  AddCommands(commands);
  EXPECT_TRUE(commands.isWindow("URSPSTOCK"));
  EXPECT_TRUE(commands.isWindow("URSPSERVICE"));
}

TEST_F(SpecialUpdateWindows, StockEntriesTakePercentagesAndDollarsInTheirOwnFormats) {
  GSPUPDATE w(nullptr);
  w.show();
  EXPECT_EQ(w.windowTitle(), "Special Prices Stock - Global Price Update");
  TypeInto(w.PM[kRowCases], "12.345");
  TypeInto(w.DM[kRowCases], "12345.67");
  TypeInto(w.DM[kRowBlocks], "-2.5");
  EXPECT_DOUBLE_EQ(Value(w.PM[kRowCases]), 12.345) << "a percentage keeps three decimals";
  EXPECT_DOUBLE_EQ(Value(w.DM[kRowCases]), 12345.67) << "a dollar markup is an amount";
  EXPECT_DOUBLE_EQ(Value(w.DM[kRowBlocks]), -2.5) << "a markup may lower prices";
  EXPECT_EQ(w.MPRODUCT->itemText(1), "Bronze 6.00mm") << "the items by name";
  EXPECT_EQ(w.MPRODUCT->currentIndex(), 0);
  // The first entry stands for no choice and carries 0 as its data; the entries of real items
  // carry the item's PRODUCTREF, as the findData(11.0) of a later test relies on.
  EXPECT_DOUBLE_EQ(w.MPRODUCT->currentData().toDouble(), 0) << "no item chosen";
}

TEST_F(SpecialUpdateWindows, StockProcessAsksWithTheCountLeavesMarkedClientsAndTells) {
  // Four rows for four outcomes: a and b are changed, marked belongs to the client who suppresses
  // increases, and none has no price above zero, so it appears neither in the question's count nor
  // among the unchanged records at the end.
  didodevo::SPECIALPRICE sp;
  const uint32_t a = AddRow(sp, {{"CLIENTREF", 1.0}, {"PRODUCTREF", 10.0}, {"CASES", 10.0}, {"BLOCK", 5.0}});
  const uint32_t b = AddRow(sp, {{"CLIENTREF", 1.0}, {"PRODUCTREF", 11.0}, {"CASES", 10.0}});
  const uint32_t marked = AddRow(sp, {{"CLIENTREF", 2.0}, {"PRODUCTREF", 10.0}, {"CASES", 10.0}});
  const uint32_t none = AddRow(sp, {{"CLIENTREF", 1.0}, {"PRODUCTREF", 10.0}, {"IGUANN", 0.0}});
  // On the heap because the window deletes itself when it closes; on the stack it would be
  // destroyed twice. The QPointer turns null at that moment, which is how the test sees that the
  // window has gone.
  auto* w = new GSPUPDATE(nullptr);
  w->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<GSPUPDATE> alive(w);
  w->show();
  // The dollar markup goes in before the percentage: 10 + 0.50 = 10.50, plus 10 % = 11.55, rounded
  // up to 11.60. The other order would give 11.00 + 0.50 = 11.50, so the expected price also fixes
  // the order of the calculation.
  TypeInto(w->DM[kRowCases], "0.5");
  TypeInto(w->PM[kRowCases], "10");
  sink_.answer = false;
  QTest::mouseClick(w->processButton, Qt::LeftButton);
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text,
            "The special stock prices of 2 records (all clients) will be changed. 1 record of clients who "
            "suppress increases is left alone. Continue?");
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(a, "CASES"), 10) << "declined: nothing changed";
  ASSERT_TRUE(alive);

  // After the refusal the window is still open with its entries as typed, so the second press runs
  // the same change without typing again.
  sink_.answer = true;
  QTest::mouseClick(w->processButton, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(a, "CASES"), 11.60) << "10.50 plus 10 %, up to 10 cents";
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(a, "BLOCK"), 5) << "no Sheets markup, already 10 cents";
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(b, "CASES"), 11.60);
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(marked, "CASES"), 10) << "the client suppresses increases";
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(none, "IGUANN"), 0);
  EXPECT_TRUE(sink_.saw("2 special price records changed, 0 unchanged."));
  // A deferred delete waits for an event loop, and none runs in the test body. Sending these
  // events by hand carries it out now, so the check below sees the result.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive) << "the window closes after a run";
}

// Presses Abort in the progress dialog as soon as one is shown.
void AbortWhenShown(int triesLeft = 1000) {
  // The timer lets this look again on each turn of the event loop instead of blocking. It has to
  // be started before Process is pressed, because the click returns only when the run is over, and
  // the timer fires while the run handles events. After the click on Abort nothing is scheduled
  // again, so a later run is not disturbed. The count of tries ends the search if no dialog ever
  // appears.
  QTimer::singleShot(0, [triesLeft] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<gui::ProgressDialog*>(w);
      if (progress != nullptr && progress->isVisible()) {
        progress->abortButton()->click();
        return;
      }
    }
    if (triesLeft > 0) AbortWhenShown(triesLeft - 1);
  });
}

TEST_F(SpecialUpdateWindows, AbortInTheProgressStopsTheRunAndIsTold) {
  didodevo::SPECIALSERVICE ss;
  std::vector<uint32_t> rows;
  // Enough rows for the run to be still going when the abort arrives. With very few, it could end
  // first and there would be nothing to stop.
  for (int i = 0; i < 20; ++i)
    rows.push_back(AddRow(ss, {{"CLIENTREF", 1.0}, {"SERVICEREF", 1.0 + i}, {"AN11", 10.0}}));
  GSPSERVICE w(nullptr);
  w.show();
  TypeInto(w.MANNEAL, "10");
  AbortWhenShown();
  QTest::mouseClick(w.processButton, Qt::LeftButton);
  ASSERT_EQ(sink_.questions.size(), 1u);
  const std::string& told = w.lastSummary();
  EXPECT_NE(told.find("The update was stopped before the end."), std::string::npos) << told;
  int changed = 0;
  // A raised row is exactly 10 + 10 % = 11 and an untouched one still 10, so the sum is the number
  // of rows written before the stop. Where the run stops is not fixed; the test asks only that it
  // is before the last row.
  for (uint32_t rec : rows) changed += StoredNumber<didodevo::SPECIALSERVICE>(rec, "AN11") == 11 ? 1 : 0;
  EXPECT_LT(changed, 20);
  // Searching backwards from position 0 matches only at the start of the text. The searched words
  // end at "record", so they fit both the singular and the plural.
  EXPECT_EQ(told.rfind(std::to_string(changed) + " special price record", 0), 0u) << "the account counts them";
}

// Aborted through its progress, the update is offered again by the next
// run of the window, which finishes it with its own 10 %, whatever is
// typed now: every row ends raised once.
TEST_F(SpecialUpdateWindows, AnAbortedUpdateIsFinishedByTheNextRunEachRowOnce) {
  didodevo::SPECIALSERVICE ss;
  std::vector<uint32_t> rows;
  for (int i = 0; i < 20; ++i)
    rows.push_back(AddRow(ss, {{"CLIENTREF", 1.0}, {"SERVICEREF", 1.0 + i}, {"AN11", 10.0}}));
  {
    // The inner block destroys the first window before the second is opened, so what the second
    // one offers must come from what the stopped run left stored and not from the window.
    GSPSERVICE w(nullptr);
    w.show();
    TypeInto(w.MANNEAL, "10");
    AbortWhenShown();
    QTest::mouseClick(w.processButton, Qt::LeftButton);
    ASSERT_NE(w.lastSummary().find("stopped before the end"), std::string::npos);
  }
  sink_.questions.clear();
  GSPSERVICE again(nullptr);
  again.show();
  // A figure that would show up if it were used: an untouched row would become 12.50 and a raised
  // one 13.75. Repeating the 10 % on a raised row would give 12.10. Only 11 on all the rows means
  // that the stopped run went on where it had ended.
  TypeInto(again.MANNEAL, "25");
  QTest::mouseClick(again.processButton, Qt::LeftButton);
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text.rfind("The Last Special Services Global Update Was Stopped Before Its End (", 0),
            0u)
      << sink_.questions[0].text;
  for (uint32_t rec : rows) EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALSERVICE>(rec, "AN11"), 11) << rec;
  EXPECT_EQ(again.lastSummary().find("stopped"), std::string::npos) << again.lastSummary();
}

// Another workstation presses Process on the same table while an update
// goes on here, for every client or for one: it is told the update is in
// use and changes nothing (never offered the live update as stopped), and
// each row is raised once.
TEST_F(SpecialUpdateWindows, AProcessElsewhereWhileAnUpdateGoesIsToldItIsInUse) {
  {
    // The block closes these tables before the runs start. Both get three rows, clients 1, 1 and
    // 3, so records 1 to 3 mean the same in either case below.
    didodevo::SPECIALPRICE sp;
    didodevo::SPECIALSERVICE ss;
    for (double product : {10.0, 11.0}) AddRow(sp, {{"CLIENTREF", 1.0}, {"PRODUCTREF", product}, {"CASES", 10.0}});
    AddRow(sp, {{"CLIENTREF", 3.0}, {"PRODUCTREF", 10.0}, {"CASES", 10.0}});
    for (double client : {1.0, 1.0, 3.0}) AddRow(ss, {{"CLIENTREF", client}, {"SERVICEREF", 1.0}, {"AN11", 10.0}});
  }
  // The two functions build their own window, as two workstations would, and return whether the
  // update ran. The title is that of the window pressed elsewhere, since its name is in the
  // message that the update is in use.
  struct Case {
    const char* name;
    std::function<bool()> here, elsewhere;
    std::function<double(uint32_t)> price;
    const char* title;
  };
  auto stock = [](GSPUPDATE& w) {
    TypeInto(w.PM[kRowCases], "10");
    return w.PROCESSBUTTON();
  };
  auto service = [](GSPSERVICE& w) {
    TypeInto(w.MANNEAL, "10");
    return w.PROCESSBUTTON();
  };
  const Case cases[] = {
      {"stock, every client beside every client",
       [&] {
         GSPUPDATE w(nullptr);
         return stock(w);
       },
       [&] {
         GSPUPDATE w(nullptr);
         return stock(w);
       },
       [](uint32_t rec) { return StoredNumber<didodevo::SPECIALPRICE>(rec, "CASES"); }, "Special Prices Global Update"},
      {"services, one client beside every client",
       [&] {
         GSPSERVICE w(nullptr);
         return service(w);
       },
       [&] {
         GSPSERVICEC w(nullptr, SpecialTable::kService, 1);
         return service(w);
       },
       [](uint32_t rec) { return StoredNumber<didodevo::SPECIALSERVICE>(rec, "AN11"); },
       "Special Services Client Update"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink_.questions.clear();
    sink_.boxes.clear();
    sink_.answer = true;  // every question, the other's Finish too
    // The result starts as true so that the check for false can pass only if the other Process was
    // really pressed and refused.
    bool beside = false, besideRan = true;
    // Record 1 no longer being 10 tells that the run here has begun to write, which is the moment
    // for the other press. Pressed earlier, it would not meet a run halfway through the table.
    pricing_testing::WhileARunGoes([&] { return c.price(1) != 10; }, [&] { besideRan = c.elsewhere(); }, &beside);
    EXPECT_TRUE(c.here());
    ASSERT_TRUE(beside) << "the other workstation pressed Process while the update went on";
    EXPECT_FALSE(besideRan);
    EXPECT_TRUE(sink_.saw(RunInUseText(c.title)));
    EXPECT_EQ(sink_.questions.size(), 1u) << "the other is asked nothing";
    for (uint32_t rec : {1u, 2u, 3u}) EXPECT_DOUBLE_EQ(c.price(rec), 11) << rec << ": raised once";
    EXPECT_TRUE(sink_.saw("3 special price records changed, 0 unchanged."));
  }
}

// An update of one client stopped halfway is offered in that client's
// window only: another client's window and the every-client window run
// their own change and leave it to be finished.
TEST_F(SpecialUpdateWindows, AStoppedUpdateOfOneClientIsOfferedToThatClientOnly) {
  didodevo::SPECIALSERVICE ss;
  std::vector<uint32_t> mine, theirs;
  for (int i = 0; i < 20; ++i)
    mine.push_back(AddRow(ss, {{"CLIENTREF", 1.0}, {"SERVICEREF", 1.0 + i}, {"AN11", 10.0}}));
  theirs.push_back(AddRow(ss, {{"CLIENTREF", 3.0}, {"SERVICEREF", 1.0}, {"AN11", 10.0}}));
  // Opens, runs and destroys a window for one client. The summary is returned as a copy, because
  // the window that holds it is gone when the function returns.
  auto press = [&](double client, const char* percent) {
    GSPSERVICEC w(nullptr, SpecialTable::kService, client);
    TypeInto(w.MANNEAL, percent);
    QTest::mouseClick(w.processButton, Qt::LeftButton);
    return w.lastSummary();
  };
  // Armed once, for the first press alone. The presses that follow run to their end.
  AbortWhenShown();
  ASSERT_NE(press(1, "10").find("stopped before the end"), std::string::npos);
  sink_.questions.clear();
  (void)press(3, "50");
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text, "The special service prices of 1 record of client 3 will be changed. Continue?");
  // 10 + 50 % = 15: client 3 got the figure typed in its own window, not the 10 % of client 1's
  // stopped update.
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALSERVICE>(theirs[0], "AN11"), 15);
  sink_.questions.clear();
  (void)press(1, "50");
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text.rfind("The Last Special Services Client Update Was Stopped Before Its End (", 0),
            0u)
      << sink_.questions[0].text;
  // The typed 50 % is ignored while the stopped update is finished; otherwise untouched rows would
  // be 15 and raised ones 16.50.
  for (uint32_t rec : mine) EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALSERVICE>(rec, "AN11"), 11) << rec;
}

TEST_F(SpecialUpdateWindows, NothingToChangeAsksNothing) {
  didodevo::SPECIALPRICE sp;
  AddRow(sp, {{"CLIENTREF", 1.0}, {"PRODUCTREF", 10.0}, {"CASES", 10.0}});
  GSPUPDATE w(nullptr);
  // Chooses Bronze while the only special price is for item 10, so no row meets the criteria. The
  // window then tells so in a box and does not ask about a change of 0 records.
  w.MPRODUCT->setCurrentIndex(w.MPRODUCT->findData(11.0));
  TypeInto(w.PM[kRowCases], "10");
  QTest::mouseClick(w.processButton, Qt::LeftButton);
  EXPECT_TRUE(sink_.questions.empty());
  EXPECT_TRUE(sink_.saw("No Special Stock Prices Will Change - Nothing To Update"));
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(1, "CASES"), 10);
}

TEST_F(SpecialUpdateWindows, OneClientStockUpdateAppliesItsCriteriaOnThePendingList) {
  didodevo::PRICEPEN pp;
  // The rows differ from the Bronze one in one respect each: another item that is not overseas,
  // another client, and the live table instead of the pending one. A criterion that is not applied
  // changes one of them and fails the test.
  const uint32_t floatRow = AddRow(pp, {{"CLIENTREF", 2.0}, {"PRODUCTREF", 10.0}, {"BLOCK", 10.0}, {"PACK", 4.0}});
  const uint32_t bronze = AddRow(pp, {{"CLIENTREF", 2.0}, {"PRODUCTREF", 11.0}, {"BLOCK", 10.0}});
  const uint32_t otherClient = AddRow(pp, {{"CLIENTREF", 1.0}, {"PRODUCTREF", 11.0}, {"BLOCK", 10.0}});
  didodevo::SPECIALPRICE live;
  const uint32_t liveRow = AddRow(live, {{"CLIENTREF", 2.0}, {"PRODUCTREF", 11.0}, {"BLOCK", 10.0}});
  didodevo::SPECIALPRICEP view;
  // The list has to stand on a row of the client first: the window takes its client from there, as
  // the check for client 2 shows.
  ASSERT_TRUE(view.goTo(bronze));
  Heard heard(view);
  QWidget* opened = OpenClientSpecialStockUpdate(nullptr, view);
  auto* w = qobject_cast<GSPUPDATE*>(opened);
  ASSERT_NE(w, nullptr);
  QPointer<QWidget> alive(w);
  EXPECT_EQ(w->objectName(), "GSPUPDATEC");
  EXPECT_EQ(w->client(), 2) << "the marked client: its own list updates it";
  EXPECT_EQ(w->table(), SpecialTable::kStockPending);
  // Overseas stock only: the Bronze row alone.
  w->OSONLY->setChecked(true);
  TypeInto(w->DM[kRowSheets], "1");
  QTest::mouseClick(w->processButton, Qt::LeftButton);
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text,
            "The pending special stock prices of 1 record of client 2 will be changed. Continue?");
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::PRICEPEN>(bronze, "BLOCK"), 11) << "\"Sheets:\" is BLOCK";
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::PRICEPEN>(floatRow, "BLOCK"), 10) << "not overseas";
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::PRICEPEN>(floatRow, "PACK"), 4);
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::PRICEPEN>(otherClient, "BLOCK"), 10) << "another client";
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALPRICE>(liveRow, "BLOCK"), 10) << "the live prices";
  EXPECT_EQ(view.recNo(), bronze) << "the list's row stays";
  EXPECT_DOUBLE_EQ(view.fieldGet("BLOCK").number(), 11) << "the list's row read again";
  EXPECT_NE(std::find(heard.codes.begin(), heard.codes.end(), xbase::kNotifyFileChange), heard.codes.end())
      << "the list is told to re-read";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive);
}

TEST_F(SpecialUpdateWindows, ServiceChoicesAndGlobalRun) {
  didodevo::SERVICE s;
  // The two services differ in both pricing and station, so the pricing filter chosen below leaves
  // the second one out.
  AddRow(s, {{"SERVICEREF", 1.0}, {"TYPE", std::string("Polish")}, {"PRICING", 2.0}, {"STATIONREF", 7.0}});
  AddRow(s, {{"SERVICEREF", 2.0}, {"TYPE", std::string("Hole")}, {"PRICING", 1.0}, {"STATIONREF", 9.0}});
  didodevo::SPECIALSERVICE ss;
  // Holds one case per column: ordinary prices in the three groups, a 0 and a -1. The last two are
  // no prices to raise, and a percentage must leave them as they are; -1 with 10 % would otherwise
  // turn into -1.10.
  const uint32_t area = AddRow(ss, {{"CLIENTREF", 1.0},
                                    {"SERVICEREF", 1.0},
                                    {"AN11", 12.34},
                                    {"AN12", 0.0},
                                    {"AN13", -1.0},
                                    {"LAM11", 9.10},
                                    {"TOUGH15", 6.15}});
  const uint32_t each = AddRow(ss, {{"CLIENTREF", 1.0}, {"SERVICEREF", 2.0}, {"AN11", 10.0}});
  const uint32_t marked = AddRow(ss, {{"CLIENTREF", 2.0}, {"SERVICEREF", 1.0}, {"AN11", 10.0}});
  GSPSERVICE w(nullptr);
  w.show();
  EXPECT_EQ(w.windowTitle(), "Special Prices Services - Global Price Update");
  ASSERT_EQ(w.MPRICING->count(), 8);
  EXPECT_EQ(w.MPRICING->itemText(0), "All Service Pricing");
  EXPECT_EQ(w.MPRICING->itemText(1), "Each");
  EXPECT_EQ(w.MPRICING->itemText(7), "Flat Per Item");
  EXPECT_EQ(w.MPRICING->currentText(), "All Service Pricing");
  ASSERT_EQ(w.MSTATION->count(), 3) << "all, then the servicing stations";
  EXPECT_EQ(w.MSTATION->itemText(1), "Edging");
  EXPECT_EQ(w.MSTATION->itemText(2), "Drilling");
  EXPECT_EQ(w.MSTATION->currentText(), "All Stations");
  TypeInto(w.MANNEAL, "10.125");
  EXPECT_DOUBLE_EQ(Value(w.MANNEAL), 10.125) << "a percentage entry";
  // Chosen by its data, not its position. The services with this pricing have two rows, one of
  // them of client 2, and the question names just that one as left alone; the row dropped by the
  // filter is not mentioned.
  w.MPRICING->setCurrentIndex(w.MPRICING->findData(2.0));
  TypeInto(w.MANNEAL, "10");
  TypeInto(w.MLAM, "9");
  TypeInto(w.MTOUGH, "100");
  w.ROUNDUP->setChecked(true);
  QTest::mouseClick(w.processButton, Qt::LeftButton);
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text,
            "The special service prices of 1 record (all clients) will be changed. 1 record of clients who "
            "suppress increases is left alone. Continue?");
  // 12.34 + 10 % = 13.574, rounded up to 13.60. LAM11 takes the laminated entry: 9.10 + 9 % =
  // 9.919, up to 10.00. TOUGH15 doubles from 6.15 to 12.30, which is already on 10 cents and stays
  // there.
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALSERVICE>(area, "AN11"), 13.60);
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALSERVICE>(area, "AN12"), 0);
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALSERVICE>(area, "AN13"), -1);
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALSERVICE>(area, "LAM11"), 10.00);
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALSERVICE>(area, "TOUGH15"), 12.30);
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALSERVICE>(each, "AN11"), 10) << "priced each, not by area";
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::SPECIALSERVICE>(marked, "AN11"), 10) << "the client suppresses increases";
  EXPECT_TRUE(sink_.saw("1 special price record changed, 0 unchanged."));
}

TEST_F(SpecialUpdateWindows, OneClientServiceUpdateAppliesItsFiltersAndCutsToNoSpecialPrice) {
  didodevo::SERVICE s;
  AddRow(s, {{"SERVICEREF", 1.0}, {"PRICING", 2.0}, {"STATIONREF", 7.0}});
  AddRow(s, {{"SERVICEREF", 2.0}, {"PRICING", 2.0}, {"STATIONREF", 9.0}});
  didodevo::CLISERVP pending;
  const uint32_t edging = AddRow(pending, {{"CLIENTREF", 2.0}, {"SERVICEREF", 1.0}, {"TOUGH12", 5.0}});
  const uint32_t drilling = AddRow(pending, {{"CLIENTREF", 2.0}, {"SERVICEREF", 2.0}, {"TOUGH12", 5.0}});
  // On the heap so that the list can be closed before the window. The window must have taken
  // client and table from it at opening, because the run below happens when the list no longer
  // exists.
  auto view = std::make_unique<didodevo::SPECIALSERVICEP>();
  ASSERT_TRUE(view->goTo(edging));
  auto* w = qobject_cast<GSPSERVICE*>(OpenClientSpecialServiceUpdate(nullptr, *view));
  ASSERT_NE(w, nullptr);
  view.reset();  // the list closes while the update is open
  EXPECT_EQ(w->objectName(), "GSPSERVICEC");
  w->MSTATION->setCurrentIndex(w->MSTATION->findData(9.0));
  TypeInto(w->MTOUGH, "-100");
  QTest::mouseClick(w->processButton, Qt::LeftButton);
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text,
            "The pending special service prices of 1 record of client 2 will be changed. Continue?");
  // 5.00 less 100 % is 0, but -1 is stored, the value that stands for no special price. A stored 0
  // would be a different thing from falling back to the service's price.
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::CLISERVP>(drilling, "TOUGH12"), -1)
      << "cut to nothing: the service's own price";
  EXPECT_DOUBLE_EQ(StoredNumber<didodevo::CLISERVP>(edging, "TOUGH12"), 5) << "another station";
}

TEST_F(SpecialUpdateWindows, ListsOpenOnlyOnTheirOwnTables) {
  didodevo::SPECIALSERVICE services;
  EXPECT_EQ(OpenClientSpecialStockUpdate(nullptr, services), nullptr) << "a service list is no stock list";
  EXPECT_TRUE(sink_.saw("Bulk Update Is Not Available For This List"));
  // The right kind of list this time but with no rows, so there is no client to take from it. The
  // refusal has its own message, and again no window is returned.
  didodevo::SPECIALPRICEI empty;
  EXPECT_EQ(OpenClientSpecialStockUpdate(nullptr, empty), nullptr);
  EXPECT_TRUE(sink_.saw("This Client Has No Special Prices - Nothing To Update"));
}

// With PRICEBOOK_SHOTS set to a folder, the windows are photographed there
// at their own size.
TEST_F(SpecialUpdateWindows, Photographs) {
  const char* folder = std::getenv("PRICEBOOK_SHOTS");
  if (folder == nullptr) GTEST_SKIP() << "PRICEBOOK_SHOTS not set";
  GSPUPDATE stock(nullptr);
  stock.show();
  // Position 2 is Clear Float, after the entry for no item and Bronze. Process is never pressed
  // here, so the entries are for the picture alone.
  stock.MPRODUCT->setCurrentIndex(2);
  TypeInto(stock.PM[kRowCases], "10");
  TypeInto(stock.DM[kRowCases], "0.5");
  TypeInto(stock.PM[kRowToughened], "5.25");
  stock.adjustSize();
  // Lets the pending layout and paint events through after the change of size, so the picture
  // shows the window as it finally stands.
  QCoreApplication::processEvents();
  // Saving does not create the folder; if it is missing, save returns false and the test fails.
  EXPECT_TRUE(stock.grab().save(QString(folder) + "/special-stock-update.png"));
  GSPSERVICE service(nullptr);
  service.show();
  service.MSTATION->setCurrentIndex(1);
  TypeInto(service.MANNEAL, "10");
  TypeInto(service.MTOUGH, "-2.5");
  service.ROUNDUP->setChecked(true);
  service.adjustSize();
  QCoreApplication::processEvents();
  EXPECT_TRUE(service.grab().save(QString(folder) + "/special-service-update.png"));
}

}  // namespace special_price_update_windows_test
}  // namespace didodevo::pricing
