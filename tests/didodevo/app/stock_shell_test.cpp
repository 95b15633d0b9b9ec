// The stock windows in the running program, as a new user meets them: the
// Sheets list from its menu symbol, a first item added from it through the
// details window and found in the list by typing its name, and a stock
// take entered from Stock Take > Enter Stock Take.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QScreen>
#include <cstdlib>
#include <tuple>

#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/windows/service_link_lists.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/production/windows/tag_stock_usage.h"
#include "didodevo/stock/windows/stock_attributes.h"
#include "didodevo/stock/windows/stock_components.h"
#include "didodevo/stock/windows/stock_details.h"
#include "didodevo/stock/windows/stock_list.h"
#include "didodevo/stock/stock_movements.h"
#include "didodevo/stock/stock_pages.h"
#include "didodevo/reports/windows/stock_sales_top.h"
#include "didodevo/reports/windows/stock_size_use_report.h"
#include "didodevo/stock/windows/stock_sizes.h"
#include "didodevo/stock/windows/stock_take.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"

namespace {

using shelltest::ProgramShell;

// Adds nothing to ProgramShell. Start() is called in each test instead of in a SetUp, because some
// tests choose the edition or the window size first.
class StockShell : public ProgramShell {};

TEST_F(StockShell, AFirstStockItemIsEnteredAndFound) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(Shell().runCommand("SHOWSTOCKS"), gui::Answered::kCreated);
  auto* list = qobject_cast<didodevo::stock::STOCKLISTS*>(Shell().activeChildWindow());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Stock List - Sheets");
  // The command goes to the active list, which opens an empty details window. An answer of kNone
  // would mean that nothing took it.
  ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
  auto* details = qobject_cast<didodevo::stock::STOCKDETAILS*>(Shell().activeChildWindow());
  ASSERT_NE(details, nullptr);
  details->ShowPage(didodevo::stock::kAttributesPage);
  auto* page = qobject_cast<didodevo::stock::STOCKATTRIBUTES*>(details->pageOfId(didodevo::stock::kAttributesPage));
  ASSERT_NE(page, nullptr);
  page->mPRODUCT->setFocus();
  QTest::keyClicks(page->mPRODUCT, "Clear Float");
  ASSERT_TRUE(details->ApplyButton());
  // The first item on a new folder gets reference 1, and the window shows it once Apply has saved
  // the row.
  EXPECT_EQ(details->mREFERENCE->text(), "1");
  details->close();
  QApplication::processEvents();
  // The list was opened before the item existed, so it is refreshed before the search.
  list->oGrid->refresh();
  // Part of the name in small letters has to find "Clear Float". A failed search would leave the
  // table at its end, which the next line rules out.
  list->LocateName("clear");
  ASSERT_FALSE(list->stock()->eof());
  // No thickness was entered, so the displayed name has no "6.00mm" in front of it.
  EXPECT_EQ(list->stock()->STOCKDISPLAY(), "Clear Float");
  EXPECT_TRUE(sink_.boxes.empty());
}

// A stock item with movements, opened from its list: its Stock Take page
// shows the take on its first row, dated, with no blank row above it.
TEST_F(StockShell, TheMovementPagesOfAnItemFromItsListShowTheFirstMovement) {
  // The edition must be set before Start(), which brings the program up with it.
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  {
    // The row is written straight into the table, then committed and unlocked so that the
    // program's own table objects can read and lock it. The block ends the test's table object
    // before any window opens.
    didodevo::STOCK stock;
    ASSERT_TRUE(stock.table().append());
    for (const auto& [column, value] : std::initializer_list<std::pair<const char*, runtime::Value>>{
             {"PRODUCTREF", 1.0}, {"TYPE", 2.0}, {"PRODUCT", std::string("Silicone")}, {"PURCHASE", 9.0}})
      ASSERT_TRUE(stock.fieldPut(column, value)) << column;
    ASSERT_TRUE(stock.table().commit().ok());
    stock.table().unlock();
  }
  // Sets item 1 to a quantity of 6 through the stock code. This makes the one movement that the
  // page has to show.
  ASSERT_TRUE(didodevo::stock::AdjustItemQuantity(1, 6));
  ASSERT_EQ(Shell().runCommand("SHOWSTOCKU"), gui::Answered::kCreated);
  // Opens the list's current row, which can only be Silicone as the table holds nothing else.
  ASSERT_NE(Shell().runCommand("VIEWFORM"), gui::Answered::kNone);
  auto* details = qobject_cast<didodevo::stock::STOCKDETAILS*>(Shell().activeChildWindow());
  ASSERT_NE(details, nullptr);
  details->ShowPage(didodevo::stock::kStockTakePage);
  shelltest::Settle(3);
  auto* page = details->pageOfId(didodevo::stock::kStockTakePage);
  ASSERT_NE(page, nullptr);
  auto* view = page->findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  // Exactly one row: a blank line above the movement would make it two.
  ASSERT_EQ(view->model()->rowCount(), 1) << "the one take";
  QStringList first;
  // All cells of the first row are gathered, so the checks do not depend on column positions. The
  // list's contains() compares whole cells, so "6" has to stand in a cell by itself and not inside
  // the date.
  for (int c = 0; c < view->model()->columnCount(); ++c)
    first << view->model()->index(0, c).data().toString().trimmed();
  EXPECT_TRUE(first.contains(QString::fromStdString(runtime::DTOC(runtime::Date::Today()))))
      << first.join("|").toStdString();
  EXPECT_TRUE(first.contains("6")) << first.join("|").toStdString();
}

// The full edition on the setup tool's folder: every tab of a sheet item
// and of a units item opens its page without a message.
TEST_F(StockShell, EveryTabOfTheFullEditionOpensOnANewFolder) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  // The number beside each command is used only to pick a fitting product name, 1 for sheets and 2
  // for units.
  const std::pair<const char*, int> lists[] = {{"SHOWSTOCKS", 1}, {"SHOWSTOCKU", 2}};
  for (const auto& [symbol, type] : lists) {
    ASSERT_EQ(Shell().runCommand(symbol), gui::Answered::kCreated) << symbol;
    auto* list = qobject_cast<didodevo::stock::STOCKLISTS*>(Shell().activeChildWindow());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
    auto* details = qobject_cast<didodevo::stock::STOCKDETAILS*>(Shell().activeChildWindow());
    ASSERT_NE(details, nullptr);
    auto* page = qobject_cast<didodevo::stock::STOCKATTRIBUTES*>(details->pageOfId(didodevo::stock::kAttributesPage));
    ASSERT_NE(page, nullptr);
    QTest::keyClicks(page->mPRODUCT, type == 1 ? "Clear Float" : "Silicone");
    ASSERT_TRUE(details->ApplyButton()) << symbol;
    for (int i = 0; i < details->oTabControl->count(); ++i) {
      // Changing the tab makes the window show that page, and the events are run before the page
      // is asked for. A null current page means the tab has nothing behind it.
      details->oTabControl->setCurrentIndex(i);
      QApplication::processEvents();
      EXPECT_NE(details->currentPage(), nullptr) << symbol << " " << details->oTabControl->tabText(i).toStdString();
    }
    // A minimum number of tabs, so that the loop above cannot pass by having had little to visit.
    EXPECT_GE(details->oTabControl->count(), 8) << symbol;
    ASSERT_TRUE(details->ApplyButton()) << symbol << ": saved again with every page made";
    // Both windows are closed before the second list opens, so the active window in the next round
    // belongs to that round.
    details->close();
    list->close();
    QApplication::processEvents();
  }
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// A sheet item added in the full edition: after its first Apply the window
// shows its "Stock Sizes" tab, which opens the sizes list, and the page the
// user was on stays with what was typed.
TEST_F(StockShell, ANewSheetItemShowsItsSizesAfterTheFirstApply) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  ASSERT_EQ(Shell().runCommand("SHOWSTOCKS"), gui::Answered::kCreated);
  ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
  auto* details = qobject_cast<didodevo::stock::STOCKDETAILS*>(Shell().activeChildWindow());
  ASSERT_NE(details, nullptr);
  auto* page = qobject_cast<didodevo::stock::STOCKATTRIBUTES*>(details->pageOfId(didodevo::stock::kAttributesPage));
  ASSERT_NE(page, nullptr);
  QTest::keyClicks(page->mPRODUCT, "Clear Float");
  // Product type 1 is sold as sheets and has sizes. Without this choice the item would give no
  // reason for a sizes tab.
  didodevo::stock::ComboChoose(page->mPRODTYPE, 1);
  // A real click on the button, followed by the event loop, takes the same route as a user's
  // Apply.
  QTest::mouseClick(details->applyButton(), Qt::LeftButton);
  QApplication::processEvents();
  // ACTION is false once the new item has been saved. The first message is printed if it was not.
  EXPECT_FALSE(details->ACTION) << (sink_.texts().empty() ? "" : sink_.texts().front());
  QTabBar* bar = details->oTabControl->tabBar();
  EXPECT_EQ(bar->tabText(bar->currentIndex()), "Attributes");
  // The same page object must still be there. A page built anew would have another address and
  // could have lost what was typed.
  EXPECT_EQ(details->pageOfId(didodevo::stock::kAttributesPage), page);
  EXPECT_EQ(page->mPRODUCT->text(), "Clear Float");
  // The tab is found by its caption, since its position depends on which tabs the item offers. The
  // value -1 stays when there is none and fails the assertion below.
  int sizes = -1;
  for (int i = 0; i < bar->count(); ++i) {
    if (bar->tabText(i) == "Stock Sizes") sizes = i;
  }
  ASSERT_GE(sizes, 0) << "the sizes tab is offered";
  // Clicks the middle of the tab on the bar itself, so the page opens through the bar's own
  // handling and not through ShowPage.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(sizes).center());
  QApplication::processEvents();
  EXPECT_NE(qobject_cast<didodevo::stock::STOCKSIZELIST*>(details->currentPage()), nullptr);
  EXPECT_EQ(bar->tabText(bar->currentIndex()), "Stock Sizes");
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
  details->close();
}

TEST_F(StockShell, EnterStockTakeOpensTheStockTake) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(Shell().runCommand("STOCKTAKEADD"), gui::Answered::kCreated);
  auto* take = qobject_cast<didodevo::stock::STOCKTAKE*>(Shell().activeChildWindow());
  ASSERT_NE(take, nullptr);
  EXPECT_EQ(take->windowTitle(), "Stock Take");
  // The answer is true when the window may close. Here nothing has been entered, so no question is
  // put to the user.
  EXPECT_TRUE(take->CANCELBUTTON()) << "no lines: it closes without asking";
}

// Enter Stock Take opens the size scanning on top of the take: a scanned
// size becomes a line, an unknown code is told, and Save posts the count
// to the size through the ledger; closing the take closes the scanning.
TEST_F(StockShell, TheStockTakeScansItsSizesAndPostsTheCount) {
  ASSERT_TRUE(Start());
  {
    didodevo::STOCK s;
    // The steps are chained with &&, so the first one to fail stops the rest and fails the
    // assertion. Commit comes before unlock, so the row is complete when others may lock it.
    ASSERT_TRUE(s.table().append() && s.fieldPut("PRODUCTREF", 3.0) && s.fieldPut("TYPE", 1.0) &&
                s.fieldPut("PRODUCT", "Clear Float") && s.fieldPut("PURCHASE", 20.0) && s.table().commit().ok() &&
                s.table().unlock());
    didodevo::STOCKSIZE z;
    // ITEMCODE 11 is the code scanned below. QUANTITY is left out, so the 4 found at the end can
    // only come from the stock take.
    ASSERT_TRUE(z.table().append() && z.fieldPut("PRODUCTREF", 3.0) && z.fieldPut("ITEMCODE", 11.0) &&
                z.fieldPut("HEIGHT", 2440.0) && z.fieldPut("WIDTH", 1830.0) && z.table().commit().ok() &&
                z.table().unlock());
  }
  ASSERT_EQ(Shell().runCommand("STOCKTAKEADD"), gui::Answered::kCreated);
  // A QPointer turns null when its object is deleted, so it can still be tested after the window
  // has closed.
  QPointer<didodevo::stock::STOCKTAKE> take = qobject_cast<didodevo::stock::STOCKTAKE*>(Shell().activeChildWindow());
  ASSERT_NE(take, nullptr);
  QApplication::processEvents();
  QPointer<didodevo::production::PRODUCTIONITEMSTOCKUSAGE> scan;
  // The scanning is a window of its own and not a child in the shell's area, so it is looked for
  // among the top-level widgets. Hidden ones are ignored.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* d = qobject_cast<didodevo::production::PRODUCTIONITEMSTOCKUSAGE*>(w); d && d->isVisible()) scan = d;
  }
  ASSERT_NE(scan, nullptr) << "the scanning opens with the take";
  EXPECT_EQ(scan->windowTitle(), "Stock Size Usage");
  // The quantity goes in first, because Return in the code field is what enters the line.
  const auto enter = [&](const char* code, const char* qty) {
    scan->MQTY()->setText(qty);
    scan->MDELREF()->setFocus();
    QTest::keyClicks(scan->MDELREF(), code);
    QTest::keyClick(scan->MDELREF(), Qt::Key_Return);
  };
  enter("11", "4");
  enter("999", "1");
  // The whole list is compared: code 999 gives this one message and code 11 gives none.
  EXPECT_EQ(sink_.texts(), std::vector<std::string>{"Item Code : 999 Not Found"});
  // The unknown code must not leave a line behind, so there is one line after two scans.
  ASSERT_EQ(take->lines().size(), 1u);
  EXPECT_EQ(take->lines()[0].quantity, 4);
  EXPECT_EQ(take->lines()[0].itemCode, 11);
  EXPECT_EQ(take->SAVEDATA(), 1);
  // Saved lines are marked, and this is what lets the take close below without asking.
  EXPECT_TRUE(take->lines()[0].saved);
  {
    // Fresh table objects read the size and the movement, so the result is checked in the tables
    // and not in the window's own lines.
    didodevo::STOCKSIZE z;
    ASSERT_TRUE(z.setOrder("ITEMCODE") && z.seek(runtime::Value(11.0)));
    EXPECT_EQ(z.fieldGet("QUANTITY").number(), 4);
    didodevo::STORE moves;
    ASSERT_TRUE(moves.goTop() && !moves.eof());
    // The two fours differ in meaning: the first is the movement type of a stock take, the second
    // is the quantity that was counted.
    EXPECT_EQ(moves.fieldGet("MOVETYPE").number(), 4);
    EXPECT_EQ(moves.fieldGet("QUANTITY").number(), 4);
  }
  EXPECT_TRUE(take->CANCELBUTTON()) << "every line saved";
  QApplication::processEvents();
  // processEvents does not carry out deletions requested with deleteLater when it is called
  // outside an event loop, so they are sent here by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Either outcome counts as closed: the scanning window is deleted, or it still exists but is
  // hidden.
  EXPECT_TRUE(scan.isNull() || !scan->isVisible()) << "the scanning goes with the take";
}

// A made-up item's components from the Stock menu: the item entered, its
// Components page, Add from the menu line opening "Component Details" in
// the shell, and a component saved with the item's reference.
TEST_F(StockShell, AComponentIsAddedToAManufacturedItemFromTheMenu) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  ASSERT_EQ(Shell().runCommand("SHOWSTOCKM"), gui::Answered::kCreated);
  ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
  auto* details = qobject_cast<didodevo::stock::STOCKDETAILS*>(Shell().activeChildWindow());
  ASSERT_NE(details, nullptr);
  auto* page = qobject_cast<didodevo::stock::STOCKATTRIBUTES*>(details->pageOfId(didodevo::stock::kAttributesPage));
  ASSERT_NE(page, nullptr);
  QTest::keyClicks(page->mPRODUCT, "Shower Screen");
  // The item is saved before its components are added, because a component carries the item's
  // reference.
  ASSERT_TRUE(details->ApplyButton());
  details->ShowPage(didodevo::stock::kComponentsPage);
  auto* components = qobject_cast<didodevo::stock::STOCKCOMPONENTS*>(details->currentPage());
  ASSERT_NE(components, nullptr);
  // The command is taken by the Components page but opens no services list while there is no
  // component to open it for.
  EXPECT_NE(Shell().runCommand("COMPSERVICE"), gui::Answered::kNone);
  EXPECT_EQ(components->lastServices(), nullptr) << "no component yet";
  // The same command that added the item from the list now adds a component, because the
  // Components page is the active one.
  ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
  auto* form = qobject_cast<didodevo::stock::COMPONENTFORM*>(Shell().activeChildWindow());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Component Details");
  QTest::keyClicks(form->MPIECES, "2");
  ASSERT_TRUE(form->SAVEBUTTON());
  QApplication::processEvents();
  // The form has saved its row, so the page's table is moved to the top before it is read.
  components->components().goTop();
  ASSERT_FALSE(components->components().eof());
  EXPECT_EQ(components->components().fieldGet("PIECES").number(), 2);
  // The component is tied to its item by PRODUCTREF, which must equal the reference shown in the
  // details window.
  EXPECT_EQ(components->components().fieldGet("PRODUCTREF").number(), details->mREFERENCE->text().toDouble());
  // A component gets a DELREF of its own on saving. Its services are attached by that number, so
  // zero would not do.
  EXPECT_GT(components->components().fieldGet("DELREF").number(), 0);
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// A component's service form holds the component and its row in tables of
// its own: the services list closed while the form is open, the form still
// saves onto the component it was opened for.
TEST_F(StockShell, AComponentsServiceFormSavesAfterItsListClosed) {
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start());
  {
    // A service to choose from: the form picks it below by its SERVICEREF, 30.
    didodevo::SERVICE services;
    ASSERT_TRUE(services.table().append());
    ASSERT_TRUE(services.fieldPut("SERVICEREF", runtime::Value(30.0)) &&
                services.fieldPut("TYPE", runtime::Value(std::string("DRILL HOLE"))) &&
                services.fieldPut("PRICING", runtime::Value(1.0)));
    ASSERT_TRUE(services.table().commit().ok());
    services.table().unlock();
  }
  ASSERT_EQ(Shell().runCommand("SHOWSTOCKM"), gui::Answered::kCreated);
  ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
  auto* details = qobject_cast<didodevo::stock::STOCKDETAILS*>(Shell().activeChildWindow());
  ASSERT_NE(details, nullptr);
  auto* attributes =
      qobject_cast<didodevo::stock::STOCKATTRIBUTES*>(details->pageOfId(didodevo::stock::kAttributesPage));
  ASSERT_NE(attributes, nullptr);
  QTest::keyClicks(attributes->mPRODUCT, "Shower Screen");
  ASSERT_TRUE(details->ApplyButton());
  details->ShowPage(didodevo::stock::kComponentsPage);
  auto* components = qobject_cast<didodevo::stock::STOCKCOMPONENTS*>(details->currentPage());
  ASSERT_NE(components, nullptr);
  components->ADDRECORD();
  ASSERT_NE(components->lastForm(), nullptr);
  QTest::keyClicks(components->lastForm()->MPIECES, "2");
  ASSERT_TRUE(components->lastForm()->SAVEBUTTON());
  QApplication::processEvents();
  components->components().goTop();
  ASSERT_FALSE(components->components().eof());
  // Kept now, because the saved service row must carry this number after the list is gone.
  const double delref = components->components().fieldGet("DELREF").number();
  components->COMPSERVICE();
  // Both the list and its form are watched through QPointers, so the test can tell a deleted
  // window from a closed one without touching a dangling pointer.
  QPointer<didodevo::pricing::SERVICELINKLISTSTOCK> list =
      qobject_cast<didodevo::pricing::SERVICELINKLISTSTOCK*>(components->lastServices());
  ASSERT_FALSE(list.isNull());
  list->AddRecord();
  QPointer<didodevo::pricing::SERVICELINKFORMSTOCK> form = list->lastForm();
  ASSERT_FALSE(form.isNull());
  list->close();
  // Several rounds are run because handling one deletion can post further events. The deferred
  // deletions are sent by hand, as processEvents alone would leave them waiting.
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The list object must really be gone. If it were only hidden, the save below would not show
  // that the form manages without it.
  ASSERT_TRUE(list.isNull());
  ASSERT_FALSE(form.isNull()) << "the form stays open";
  form->ChooseService(30);
  EXPECT_TRUE(form->SaveButton()) << (sink_.boxes.empty() ? std::string() : sink_.boxes.back().text);
  didodevo::DELSERVSTOCK rows;
  std::vector<double> saved;
  // A deleted row may still be met while walking the table, so it is tested for and left out.
  for (bool more = rows.goTop(); more && !rows.eof(); more = rows.skip(1))
    if (!rows.deleted()) saved.push_back(rows.fieldGet("DELREF").number());
  // One row and no more, attached to the component the form was opened for.
  EXPECT_EQ(saved, (std::vector<double>{delref}));
  // Saving may already have closed and deleted the form, in which case the pointer is null.
  if (form) form->close();
}

TEST_F(StockShell, TheStockReportsOpenFromTheirMenuLinesAndRun) {
  ASSERT_TRUE(Start());
  const struct {
    // The command that opens the report, its title on opening, and its title after a run. Some
    // reports change the title to name what they ran on, such as "Into Production Date".
    const char* symbol;
    const char* caption;
    const char* afterRun;
  } reports[] = {{"REPSTOCKSIZEUSE", "Stock Sales - Sizes", "Stock Size Usage"},
                 {"REPSTOCKSALESTOPNN", "Stock Sales Top NN", "Stock Sales Top NN Into Production Date"},
                 {"REPSTOCKSALESRATEANALYSIS", "Stock Sales Rate Analysis", "Stock Sales Rate Analysis"},
                 {"REPSTOCKPURCHASE", "Stock Sheet Purchase History - (Into Stock)",
                  "Stock Sheet Purchase History - (Into Stock)"}};
  for (const auto& r : reports) {
    ASSERT_EQ(Shell().runCommand(r.symbol), gui::Answered::kCreated) << r.symbol;
    // The cast goes to the base class the reports share, so one loop can run them all.
    auto* report = qobject_cast<peldll::ReportCentre*>(Shell().activeChildWindow());
    ASSERT_NE(report, nullptr) << r.symbol;
    EXPECT_EQ(report->windowTitle(), r.caption);
    // Run with the window's own starting choices and no seeded rows: a table must still be made,
    // and no message shown.
    report->ProcessButton();
    EXPECT_EQ(report->windowTitle(), r.afterRun);
    EXPECT_NE(report->Table(), nullptr) << r.symbol;
    report->close();
    QApplication::processEvents();
  }
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

}  // namespace

namespace {

// GLASS_SCREENSHOT_DIR names the folder (skipped without it): the
// component form and the size usage report in the shell.
// A sheet item's "Usage - Items Cut" page in the production's cutting grid,
// opened from the Stock menu's "Stock Usage - Cut" line.
TEST_F(StockShell, UsagePageScreenshot) {
  // Read before Start(), so that a run without the folder skips at once and does not bring the
  // program up.
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1280, 960));
  Shell().move(0, 0);
  ASSERT_EQ(Shell().runCommand("SHOWSTOCKS"), gui::Answered::kCreated);
  ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
  auto* details = qobject_cast<didodevo::stock::STOCKDETAILS*>(Shell().activeChildWindow());
  ASSERT_NE(details, nullptr);
  auto* page = qobject_cast<didodevo::stock::STOCKATTRIBUTES*>(details->pageOfId(didodevo::stock::kAttributesPage));
  ASSERT_NE(page, nullptr);
  QTest::keyClicks(page->mPRODUCT, "Clear Float");
  ASSERT_TRUE(details->ApplyButton());
  // The saved item's window is closed so that the list is active again, and the menu command then
  // opens the item from there on its usage page.
  details->close();
  QApplication::processEvents();
  ASSERT_NE(Shell().runCommand("SHOWSTOCKCUT"), gui::Answered::kNone);
  auto* opened = qobject_cast<didodevo::stock::STOCKDETAILS*>(Shell().activeChildWindow());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->oTabControl->tabText(opened->oTabControl->currentIndex()), "Usage - Items Cut");
  // The frame around the window in the shell's area is its parent widget. That is what has to be
  // resized for the grid to show more columns.
  if (QWidget* frame = opened->parentWidget()) frame->resize(1200, 520);
  shelltest::Settle();
  EXPECT_TRUE(shelltest::ShellPicture(Shell()).save(QString("%1/stock-usage-cut.png").arg(dir), "PNG"));
}

TEST_F(StockShell, ComponentAndSizeUsageScreenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  edition_ = didodevo::kFullEdition;
  ASSERT_TRUE(Start(1280, 960));
  Shell().move(0, 0);
  // Lets the windows finish drawing, then saves the shell under the given name in the folder. A
  // failed save is reported and the later pictures are still taken.
  auto picture = [&](const char* name) {
    shelltest::Settle();
    EXPECT_TRUE(shelltest::ShellPicture(Shell()).save(QString("%1/%2").arg(dir, name), "PNG"));
  };
  ASSERT_EQ(Shell().runCommand("SHOWSTOCKM"), gui::Answered::kCreated);
  ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
  auto* details = qobject_cast<didodevo::stock::STOCKDETAILS*>(Shell().activeChildWindow());
  ASSERT_NE(details, nullptr);
  auto* page = qobject_cast<didodevo::stock::STOCKATTRIBUTES*>(details->pageOfId(didodevo::stock::kAttributesPage));
  ASSERT_NE(page, nullptr);
  QTest::keyClicks(page->mPRODUCT, "Shower Screen");
  ASSERT_TRUE(details->ApplyButton());
  details->ShowPage(didodevo::stock::kComponentsPage);
  ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
  picture("stock-component-form.png");
  // The active child is the component form, which is closed before the item's window so that the
  // report stands alone in the next picture.
  Shell().activeChildWindow()->close();
  details->close();
  ASSERT_EQ(Shell().runCommand("REPSTOCKSIZEUSE"), gui::Answered::kCreated);
  picture("stock-size-usage.png");
}

}  // namespace

namespace {

// GLASS_SCREENSHOT_DIR names the folder (skipped without it): the shell
// with the Sheets list and the details window of its first item.
TEST_F(StockShell, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  ASSERT_TRUE(Start(1280, 960));
  {
    didodevo::STOCK stock;
    // Two sheets, so the list in the picture has more than one row. Each row is appended, filled,
    // committed and unlocked before the next one.
    for (const auto& [ref, name, thick] : {std::tuple{1.0, "Clear Float", 6.0}, std::tuple{2.0, "Grey Float", 4.0}}) {
      ASSERT_TRUE(stock.table().append());
      ASSERT_TRUE(stock.fieldPut("PRODUCTREF", ref));
      ASSERT_TRUE(stock.fieldPut("TYPE", 1.0));
      // Marks the items as sold in sheets, so that the details window offers their sizes.
      ASSERT_TRUE(stock.fieldPut("PRODTYPE", 1.0));
      ASSERT_TRUE(stock.fieldPut("PRODUCT", std::string(name)));
      ASSERT_TRUE(stock.fieldPut("THICK", thick));
      ASSERT_TRUE(stock.table().commit().ok());
      stock.table().unlock();
    }
  }
  Shell().move(0, 0);
  ASSERT_EQ(Shell().runCommand("SHOWSTOCKS"), gui::Answered::kCreated);
  // Opens the list's current row without moving first, so the picture shows the item the list
  // starts on.
  ASSERT_NE(Shell().runCommand("VIEWFORM"), gui::Answered::kNone);
  shelltest::Settle();
  ASSERT_TRUE(shelltest::ShellPicture(Shell()).save(QString("%1/stock-shell.png").arg(dir), "PNG"));
}

}  // namespace
