// The global stock and service price windows through the real windows: the
// entries each setting closes, the question with the count before a run,
// the run and its account, and a declined question changing nothing.
#include "didodevo/pricing/windows/price_book_windows.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>

#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/windows/price_book_run.h"
#include "didodevo/pricing/windows/run_progress.h"
#include "peldll/tables/row_lock.h"
#include "peldll/tables/tables.h"
#include "quillet/quillet_edit.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/didodevo/pricing/run_beside.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::pricing {
namespace price_book_windows_test {

using didodevo::testing::AddRow;
using didodevo::testing::Cells;

// Selecting the old text first makes the typed text replace it instead of joining it. Real key
// events are sent, so the edit's own key handling takes part, which a plain setText would pass by.
void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Each test works on tables of its own in folder_. Rows 1 to 3 are of type 1 and row 4 is of type
// 4, all bought at 20, so a run over sheets should count three rows and leave the fourth as the
// control.
class GlobalPriceWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_testing::App();
    didodevo::ForgetStockLists();
    folder_.Create(didodevo::STOCK::Description());
    folder_.Create(didodevo::GCP::Description());
    folder_.Create(didodevo::SERVICE::Description());
    folder_.Create(peldll::Tables::Description());
    {
      didodevo::GCP gcp;
      // These modes decide which entries the windows open. In the checks below "2" goes with
      // percentages (cutting, toughened) and "1" with dollars (blocks); changing a value here
      // moves the open and closed entries in EachSettingClosesItsOwnEntries.
      AddRow(gcp, {{"STOCKXTOU", std::string("2")},
                   {"STOCKPROL", true},
                   {"STOCKXCUT", std::string("2")},
                   {"STOCKXMAN", std::string("2")},
                   {"STOCKXBLO", std::string("1")}});
    }
    stock_ = std::make_unique<didodevo::STOCK>();
    // The reference equals the row's position, so a reference of 1 to 4 names the same row in
    // every check.
    for (int i = 1; i <= 4; ++i) {
      AddRow(*stock_, {{"PRODUCTREF", 1.0 * i},
                       {"TYPE", i <= 3 ? 1.0 : 4.0},
                       {"PRODUCT", std::string("Float ") + std::to_string(i)},
                       {"PURCHASE", 20.0}});
    }
  }
  void TearDown() override { didodevo::ForgetStockLists(); }
  // A lookup opened for this call reads the price, so the answer comes from the table and not from
  // a row that the window or stock_ holds. A reference that isn't found fails the test but doesn't
  // stop it.
  double Purchase(double ref) {
    didodevo::STOCKLOOKUP s;
    EXPECT_TRUE(s.seek(runtime::Value(ref)));
    return s.fieldGet("PURCHASE").number();
  }

  // Declared first and so destroyed last: stock_, the last member, closes its table while the
  // folder still exists.
  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::STOCK> stock_;
};

TEST_F(GlobalPriceWindows, EachSettingClosesItsOwnEntries) {
  // The second argument is the stock type that the rows' TYPE field holds: 1 gives the sheets
  // window, 5 the toughened one.
  GLOBALSTOCK sheets(nullptr, 1);
  EXPECT_EQ(sheets.windowTitle(), "Global Stock Price Update - Sheets");
  EXPECT_FALSE(sheets.panel(StockKind::kToughened)->isEnabled()) << "no toughened prices for sheets";
  EXPECT_TRUE(sheets.panel(StockKind::kIguToughened)->isEnabled());
  // STOCKPROL derives cut to size (and IGU annealed) from level 2.
  EXPECT_TRUE(sheets.percentEntry(StockKind::kCutToSize, 2)->isEnabled());
  // Level 2 is where the derived prices start from, so it stays open while level 3, which follows
  // from it, is closed.
  EXPECT_FALSE(sheets.percentEntry(StockKind::kCutToSize, 3)->isEnabled());
  EXPECT_FALSE(sheets.dollarEntry(StockKind::kIguAnnealed, 1)->isEnabled());
  // Blocks in dollar mode keep every entry; sheets have no flag.
  EXPECT_TRUE(sheets.dollarEntry(StockKind::kBlocks, 5)->isEnabled());
  EXPECT_TRUE(sheets.dollarEntry(StockKind::kSheets, 5)->isEnabled());
  EXPECT_FALSE(sheets.PD[0]->isEnabled()) << "cutting by percentage";
  EXPECT_TRUE(sheets.PD[1]->isEnabled());
  EXPECT_FALSE(sheets.MD[0]->isEnabled());
  EXPECT_FALSE(sheets.MD[1]->isEnabled());
  EXPECT_TRUE(sheets.MP[1]->isEnabled());
  EXPECT_TRUE(sheets.moveUnitPrices->isChecked());
  // The fourth stock row has type 4 and is left out of the list, which is why four stock rows
  // still give four entries with the blank one.
  EXPECT_EQ(sheets.MPRODUCT->count(), 4) << "a blank row and the three sheets";
  EXPECT_EQ(sheets.levelLabel(StockKind::kBlocks, 1)->text(), "Add To Tables 1");

  // The fixture has no row of type 5, so what is open or closed here follows from the type and the
  // settings, not from the stock on file.
  GLOBALSTOCK tough(nullptr, 5);
  EXPECT_FALSE(tough.panel(StockKind::kCutToSize)->isEnabled());
  EXPECT_FALSE(tough.panel(StockKind::kBlocks)->isEnabled());
  EXPECT_FALSE(tough.panel(StockKind::kSheets)->isEnabled());
  EXPECT_TRUE(tough.panel(StockKind::kToughened)->isEnabled());
  EXPECT_TRUE(tough.percentEntry(StockKind::kToughened, 2)->isEnabled());
  EXPECT_FALSE(tough.dollarEntry(StockKind::kToughened, 2)->isEnabled()) << "toughened by percentage";
  EXPECT_FALSE(tough.dollarEntry(StockKind::kIguToughened, 4)->isEnabled());
}

TEST_F(GlobalPriceWindows, ProcessAsksWithTheCountRunsAndTells) {
  // The window must be on the heap, because WA_DeleteOnClose makes Qt delete it when it closes.
  // The QPointer turns null at that moment and so shows whether it happened.
  auto* w = new GLOBALSTOCK(nullptr, 1);
  w->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<GLOBALSTOCK> alive(w);
  w->show();
  TypeInto(w->PURD, "2.5");
  // The sink answers the question in the user's place, so no message box waits for a click. The
  // first press is declined and the second accepted.
  sink_.answer = false;
  QTest::mouseClick(w->processButton, Qt::LeftButton);
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text, "The prices of 3 stock items will be recalculated. Continue?");
  EXPECT_DOUBLE_EQ(Purchase(1), 20) << "declined: nothing changed";
  // This has to stop the test if it fails, since the next press goes through w, which would then
  // point to a deleted window.
  ASSERT_TRUE(alive);

  sink_.answer = true;
  // The 2.5 typed before the declined press is still in the entry, so this run gives 20 + 2.5 =
  // 22.5 without typing it again.
  QTest::mouseClick(w->processButton, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(Purchase(1), 22.5);
  EXPECT_DOUBLE_EQ(Purchase(3), 22.5);
  EXPECT_DOUBLE_EQ(Purchase(4), 20) << "lengths are another type";
  EXPECT_TRUE(sink_.saw("3 stock items changed, 0 unchanged."));
  // Closing only posts the deletion as an event. No event loop runs in the test, so it has to be
  // delivered by hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive) << "the window closes after a run";
}

TEST_F(GlobalPriceWindows, OneItemAndAClosedEntry) {
  GLOBALSTOCK w(nullptr, 1);
  // The entries carry the product reference as a number, so the item is found by reference 2 and
  // not by its place in the list.
  w.MPRODUCT->setCurrentIndex(w.MPRODUCT->findData(2.0));
  // setValue gets past the closed state that would keep a user out, so the entry really holds 7
  // while Entries() still reports no change.
  w.PD[0]->setValue(runtime::Value(7.0));  // closed: counts as empty
  EXPECT_FALSE(w.Entries().any());
  // With nothing entered, the press ends in the message before any question is asked; the one
  // question counted further down therefore belongs to the second press.
  QTest::mouseClick(w.processButton, Qt::LeftButton);
  EXPECT_TRUE(sink_.questions.empty());
  EXPECT_TRUE(sink_.saw("No Change Has Been Entered - Nothing To Update"));
  // Ten percent on 20 gives 22 for the chosen item. Item 1 is a sheet too and stays at 20, so the
  // choice of product narrows the run and not only the count in the question.
  TypeInto(w.PURP, "10");
  QTest::mouseClick(w.processButton, Qt::LeftButton);
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text, "The prices of 1 stock item will be recalculated. Continue?");
  EXPECT_DOUBLE_EQ(Purchase(2), 22);
  EXPECT_DOUBLE_EQ(Purchase(1), 20);
}

TEST_F(GlobalPriceWindows, ServicePricesByFilterAndPercentage) {
  didodevo::SERVICE s;
  AddRow(s,
         {{"TYPE", std::string("Polish")}, {"SERVICEREF", 1.0}, {"PRICING", 2.0}, {"AN11", 10.0}, {"TOUGH11", 10.0}});
  // This row has the other pricing kind and is the control: the filter on 2 must leave its AN11 at
  // 10.
  AddRow(s, {{"TYPE", std::string("Hole")}, {"SERVICEREF", 2.0}, {"PRICING", 1.0}, {"AN11", 10.0}});
  GLOBALSERVICEPRICE w(nullptr);
  w.show();
  EXPECT_EQ(w.MPRICING->itemText(0), "All Service Pricing");
  w.MPRICING->setCurrentIndex(w.MPRICING->findData(2.0));
  // The percentage for annealed reaches the AN fields only: AN11 goes from 10 to 11, while TOUGH11
  // in the same row stays at 10.
  TypeInto(w.MANNEAL, "10");
  QTest::mouseClick(w.processButton, Qt::LeftButton);
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text, "The prices of 1 service will be changed. Continue?");
  didodevo::SERVICE check;
  // goTo takes the record number, not SERVICEREF; the two agree here because the rows were added
  // in that order to an empty table.
  ASSERT_TRUE(check.goTo(1));
  EXPECT_DOUBLE_EQ(check.fieldGet("AN11").number(), 11);
  EXPECT_DOUBLE_EQ(check.fieldGet("TOUGH11").number(), 10);
  ASSERT_TRUE(check.goTo(2));
  EXPECT_DOUBLE_EQ(check.fieldGet("AN11").number(), 10);
  EXPECT_TRUE(sink_.saw("1 service changed, 0 unchanged."));
}

// A service update that stopped halfway is offered before the next run:
// Finish runs it to its end with its own percentage, not the one typed;
// No forgets it and the new run goes ahead as asked.
TEST_F(GlobalPriceWindows, AStoppedServiceUpdateIsOfferedBeforeTheNextRun) {
  didodevo::SERVICE s;
  for (int i = 1; i <= 3; ++i) AddRow(s, {{"SERVICEREF", 1.0 * i}, {"PRICING", 2.0}, {"AN11", 10.0}});
  ServicePriceChange ten;
  ten.percent[kServiceAnnealed] = 10;
  // Leaves a run behind that stopped early. The callback is asked before each row, with positions
  // from 1: it agrees at 1 and refuses at 2, so one of three rows is changed. The turn is taken
  // before the record that needs it, and both are let go when the lambda ends, so the window can
  // take the turn afterwards.
  auto stop = [&] {
    const RunTurn turn(kServiceRunName);
    RunProgress record(turn, kServiceRunName, ChangeNumbers(ten));
    (void)RunGlobalServiceUpdate(
        ten, {}, [](int position, int, const std::string&) { return position < 2; }, &record);
  };
  auto an11 = [](uint32_t rec) {
    didodevo::SERVICE check;
    EXPECT_TRUE(check.goTo(rec));
    return check.fieldGet("AN11").number();
  };
  stop();
  ASSERT_DOUBLE_EQ(an11(1), 11);
  // Yes to every question, which here means Finish.
  sink_.answer = true;
  {
    GLOBALSERVICEPRICE w(nullptr);
    TypeInto(w.MANNEAL, "50");
    EXPECT_TRUE(w.PROCESSBUTTON());
  }
  // One question only: after finishing the old run, the press doesn't go on to ask about the 50
  // that was typed.
  ASSERT_EQ(sink_.questions.size(), 1u);
  EXPECT_EQ(sink_.questions[0].text,
            "The Last Service Prices Global Update Was Stopped Before Its End (1 Of 3 Records Changed).  Finish It Now "
            "With Its Own Changes?  (No: The Rest Stays Unchanged)");
  // Row 1 was raised before the stop and must not be raised again: 11, not 12.1. Rows 2 and 3 get
  // the recorded 10 percent, not 50, which would give 15.
  for (uint32_t rec : {1u, 2u, 3u}) EXPECT_DOUBLE_EQ(an11(rec), 11) << rec << ": 10 %, once";
  // A finished run must leave no record, or the next press would offer it again.
  EXPECT_FALSE(RunProgress::Stopped(RunTurn(kServiceRunName), kServiceRunName).has_value());
  // Stopped again, then declined: the new percentage runs over every service.
  stop();
  sink_.questions.clear();
  // Answers are used in order: No to finishing the stopped run, then Yes to the count of the new
  // one.
  sink_.answers = {false, true};
  {
    GLOBALSERVICEPRICE w(nullptr);
    TypeInto(w.MANNEAL, "50");
    EXPECT_TRUE(w.PROCESSBUTTON());
  }
  ASSERT_EQ(sink_.questions.size(), 2u);
  EXPECT_EQ(sink_.questions[1].text, "The prices of 3 services will be changed. Continue?");
  // Declining keeps what the stopped run had already done, so the 50 percent goes on top of it:
  // 12.1 * 1.5 = 18.15 for row 1 and 11 * 1.5 = 16.5 for row 3.
  EXPECT_DOUBLE_EQ(an11(1), 18.15);
  EXPECT_DOUBLE_EQ(an11(3), 16.5);
}

// Another workstation presses Process while a run goes on here: it is
// told the update is in use and changes nothing (never offered the live
// run as one that stopped), and the run here raises each row once.
TEST_F(GlobalPriceWindows, AProcessElsewhereWhileARunGoesIsToldItIsInUse) {
  didodevo::SERVICE s;
  for (int i = 1; i <= 3; ++i) AddRow(s, {{"SERVICEREF", 1.0 * i}, {"PRICING", 2.0}, {"AN11", 10.0}});
  auto an11 = [](uint32_t rec) {
    didodevo::SERVICE check;
    EXPECT_TRUE(check.goTo(rec));
    return check.fieldGet("AN11").number();
  };
  // One table-driven check for both windows. The price function takes 1 to 3, a product reference
  // for stock and a record number for services; was and once are the price before the run and
  // after exactly one change.
  struct Case {
    const char* name;
    std::function<bool()> process;  // a window opened, its change typed, Process
    std::function<double(uint32_t)> price;
    double was, once;
    const char* title;
    const char* account;
  };
  const Case cases[] = {
      {"stock, sheets",
       [] {
         GLOBALSTOCK w(nullptr, 1);
         TypeInto(w.PURD, "2.5");
         return w.BUTTONPROCESS();
       },
       [this](uint32_t rec) { return Purchase(rec); }, 20, 22.5, "Stock Prices Global Update",
       "3 stock items changed, 0 unchanged."},
      {"services",
       [] {
         GLOBALSERVICEPRICE w(nullptr);
         TypeInto(w.MANNEAL, "10");
         return w.PROCESSBUTTON();
       },
       an11, 10, 11, "Service Prices Global Update", "3 services changed, 0 unchanged."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sink is shared by both cases, so what the first one left must go before anything is
    // counted.
    sink_.questions.clear();
    sink_.boxes.clear();
    sink_.answer = true;  // every question, the other's Finish too
    // Both start at the value that fails the checks below, so the test can't pass when the second
    // press never took place.
    bool beside = false, besideRan = true;
    // Row 1 leaving its old price is the sign that the run here is under way. Then the same
    // process function is called once more, through a window of its own.
    pricing_testing::WhileARunGoes([&] { return c.price(1) != c.was; }, [&] { besideRan = c.process(); }, &beside);
    EXPECT_TRUE(c.process());
    ASSERT_TRUE(beside) << "the other workstation pressed Process while the run went on";
    EXPECT_FALSE(besideRan);
    EXPECT_TRUE(sink_.saw(RunInUseText(c.title)));
    EXPECT_EQ(sink_.questions.size(), 1u) << "the other is asked nothing";
    // A second run on top would show as 25 instead of 22.5 for stock, or 12.1 instead of 11 for
    // services.
    for (uint32_t rec : {1u, 2u, 3u}) EXPECT_DOUBLE_EQ(c.price(rec), c.once) << rec << ": changed once";
    EXPECT_TRUE(sink_.saw(c.account));
  }
}

// A workstation killed in the middle of its run lets the run's turn go:
// the window opened again offers the run as stopped, and finishing it
// raises each row once.
TEST_F(GlobalPriceWindows, ARunKilledHalfwayIsOfferedAndFinishedEachRowOnce) {
  didodevo::SERVICE s;
  for (int i = 1; i <= 4; ++i) AddRow(s, {{"SERVICEREF", 1.0 * i}, {"PRICING", 2.0}, {"AN11", 10.0}});
  // A real process is needed: SIGKILL ends it without running destructors, so the turn can't be
  // given back by RunTurn's own clean-up.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ServicePriceChange ten;
    ten.percent[kServiceAnnealed] = 10;
    const RunTurn turn(kServiceRunName);
    RunProgress record(turn, kServiceRunName, ChangeNumbers(ten));
    (void)RunGlobalServiceUpdate(
        ten, {},
        [](int position, int, const std::string&) {
          // The callback comes before the row is changed, so dying at position 3 leaves two of the
          // four rows done, the "2 Of 4" in the question.
          if (position == 3) ::raise(SIGKILL);
          return true;
        },
        &record);
    ::_exit(0);
  }
  int status = 0;
  // The child must be gone before the window opens, or its run could still hold the turn.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  sink_.answer = true;
  GLOBALSERVICEPRICE w(nullptr);
  TypeInto(w.MANNEAL, "50");
  EXPECT_TRUE(w.PROCESSBUTTON());
  ASSERT_EQ(sink_.questions.size(), 1u);
  // rfind from position 0 finds the text only at the very start, so this compares the beginning of
  // the question and leaves the rest open.
  EXPECT_EQ(
      sink_.questions[0].text.rfind("The Last Service Prices Global Update Was Stopped Before Its End (2 Of 4", 0), 0u)
      << sink_.questions[0].text;
  didodevo::SERVICE check;
  for (uint32_t rec : {1u, 2u, 3u, 4u}) {
    ASSERT_TRUE(check.goTo(rec));
    EXPECT_DOUBLE_EQ(check.fieldGet("AN11").number(), 11) << rec << ": 10 %, once";
  }
}

// With PRICEBOOK_SHOTS set to a folder, the windows are photographed there
// at their own size.
TEST_F(GlobalPriceWindows, Photographs) {
  const char* folder = std::getenv("PRICEBOOK_SHOTS");
  if (folder == nullptr) GTEST_SKIP() << "PRICEBOOK_SHOTS not set";
  GLOBALSTOCK stock(nullptr, 1);
  stock.show();
  stock.adjustSize();
  // Lets the pending layout and paint events run, so that the picture shows the window at its
  // final size.
  QCoreApplication::processEvents();
  EXPECT_TRUE(stock.grab().save(QString(folder) + "/global-stock-price.png"));
  GLOBALSERVICEPRICE service(nullptr);
  service.show();
  service.adjustSize();
  QCoreApplication::processEvents();
  EXPECT_TRUE(service.grab().save(QString(folder) + "/global-service-price.png"));
}

}  // namespace price_book_windows_test
}  // namespace didodevo::pricing
