// The movement and level pages of the stock item and stock size windows:
// the tabs by type, the movement columns by type, a breakage of a size
// recorded whole (more than in stock leaves the size at 0), none without
// a size or a quantity, and the daily levels with their stock-take column.
#include "didodevo/stock/windows/stock_movement_pages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "didodevo/stock/windows/conversion_window.h"
#include "didodevo/stock/windows/stock_details.h"
#include "didodevo/stock/stock_movements.h"
#include "didodevo/stock/stock_pages.h"
#include "didodevo/stock/windows/stock_sizes.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/paths.h"
#include "tests/didodevo/stock/stock_fixture.h"

namespace didodevo::stock {
namespace stock_movement_pages_test {

using namespace stock_testing;

// These tests check the movement and level pages inside the item window and the size window,
// together with the ledger calls beneath them. SetUp puts 4 of size 11 in stock through
// AdjustSizeQuantity, which leaves one stock-take movement, so a STORE count of 1 means that
// nothing more was recorded. Tests reach a size through the item's sizes page, open its window and
// turn to a page with PageOf. Results are read both from the pages and from newly opened tables,
// since a page could show a figure that was never stored.
QStringList Captions(peldll::BBROWSERCOLOR& g) {
  QStringList captions;
  // Grid columns are numbered from 1, so the last one is the count itself.
  for (int i = 1; i <= g.openColumnCount(); ++i) captions << g.getOpenColumn(i)->caption();
  return captions;
}

// Takes the common base class, so it serves the size window here and any other tabbed window.
QStringList Tabs(peldll::TabDataWindow& w) {
  QStringList tabs;
  for (int i = 0; i < w.oTabControl->count(); ++i) tabs << w.oTabControl->tabText(i);
  return tabs;
}

// Counts what the server lets through in its current order and scope. It leaves the server past
// the last row, so a caller that wants to read a row must call goTop first.
int Rows(xbase::DataServer& s) {
  int n = 0;
  for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) ++n;
  return n;
}

class StockMovementPages : public ::testing::Test {
 protected:
  // Item 3 is a sheet with two sizes and item 4 a type 2 item without any. Size 11 comes first,
  // which is why moving the sizes to the top lands on it.
  void SetUp() override {
    data_.AddStock({{"PRODUCTREF", 3.0},
                    {"TYPE", 1.0},
                    {"PRODTYPE", 1.0},
                    {"PRODUCT", std::string("Clear Float")},
                    {"THICK", 6.0},
                    {"PURCHASE", 20.0}});
    data_.AddStock({{"PRODUCTREF", 4.0}, {"TYPE", 2.0}, {"PRODUCT", std::string("Silicone")}, {"PURCHASE", 9.0}});
    data_.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 3.0}, {"ITEMCODE", 11.0}, {"HEIGHT", 1200.0}, {"WIDTH", 800.0}});
    data_.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 3.0}, {"ITEMCODE", 12.0}, {"HEIGHT", 2440.0}, {"WIDTH", 1830.0}});
    didodevo::USERS users;
    AddRow(users, {{"PAY_NO", 5.0}, {"USERID", std::string("anne")}});
    // The pay number is shared by the whole process, so the old one is kept for TearDown.
    payNo_ = pel3dll::SetPayno();
    // Set before any stock is moved, because a movement carries the current pay number; 5 is the
    // user row added above, shown as anne.
    pel3dll::SetPayno(5);
    // Four of the first size in stock, through the ledger.
    ASSERT_TRUE(AdjustSizeQuantity(3, 11, 4));
    // Made after the rows exist, and checked to stand on a row, since the windows open on whatever
    // item it points to: here item 3.
    stock_ = std::make_shared<didodevo::ISTOCKS>(1);
    ASSERT_TRUE(stock_->goTop() && !stock_->eof());
  }
  // Puts the earlier pay number back for the tests that follow. With 0 there is nothing to restore
  // and the call is skipped.
  void TearDown() override {
    if (payNo_ != 0) pel3dll::SetPayno(payNo_);
  }
  double SizeQuantity(double itemCode) {
    didodevo::STOCKSIZE sizes;
    // The order is set before the seek because a seek searches the active order. A new STOCKSIZE
    // each time reads the stored quantity, not the one a page holds.
    EXPECT_TRUE(sizes.setOrder("ITEMCODE") && sizes.seek(runtime::Value(itemCode)));
    return Num(sizes, "QUANTITY");
  }
  // The size window of the item's first size, from its sizes page.
  STOCKITEMDETAILS* SizeWindow(STOCKDETAILS& w) {
    // The sizes list belongs to a page of the item window, so that page is shown before it is
    // looked up.
    w.ShowPage(kSizesPage);
    auto* list = qobject_cast<STOCKSIZELIST*>(w.pageOfId(kSizesPage));
    if (!list) return nullptr;
    // Moves to size 11, since the details open on the row the list stands on.
    list->sizes()->goTop();
    return list->SHOWDETAILS(kBreakagesPage, false);
  }
  template <class Page>
  Page* PageOf(peldll::TabDataWindow& w, int page) {
    // SelectTab takes no argument and goes by SETTAB, so the number has to be set first. The
    // result is null when the window has no such page or it is of another class than asked for.
    w.SETTAB = page;
    w.SelectTab();
    return qobject_cast<Page*>(w.pageOfId(page));
  }

  StockFolder data_;
  windows_testing::RecordingSink sink_;
  // Shared with the details windows, which take it as their starting point.
  std::shared_ptr<didodevo::ISTOCKS> stock_;
  int64_t payNo_ = 0;
};

// Type 1 works with sizes and cutting; type 2 has Levels and Quantity in their place; type 6 has
// Components and Template and no purchase-order tabs.
TEST_F(StockMovementPages, TheTabsFollowTheType) {
  const struct {
    int type, soldAs;
    QStringList tabs;
  } cases[] = {
      {1,
       1,
       {"Attributes", "Breakages", "P.O. - On Order", "P.O. - Received", "Pricing", "Processing Markups", "Re Batches",
        "Stations And Production Streams", "Stock Movement In", "Stock Movement Out", "Stock Sizes", "Stock Take",
        "Usage - Items Cut", "Usage - Items To Be Cut"}},
      {2,
       0,
       {"Attributes", "Breakages", "Levels", "P.O. - On Order", "P.O. - Received", "Pricing", "Processing Markups",
        "Quantity", "Stations And Production Streams", "Stock Movement In", "Stock Movement Out", "Stock Take"}},
      {6,
       0,
       {"Attributes", "Components", "Pricing", "Stations And Production Streams", "Stock Movement Out", "Template"}},
  };
  for (const auto& c : cases) {
    auto tabs = StockTabs(c.type, c.soldAs, true);
    // Sorted by caption so that the comparison does not depend on the order StockTabs returns. The
    // comparison is by character code, which puts "P.O." before "Pricing" because a full stop
    // comes before the letter r.
    std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.caption < b.caption; });
    QStringList captions;
    for (const auto& t : tabs) captions << QString::fromStdString(t.caption);
    EXPECT_EQ(captions, c.tabs) << "type " << c.type;
  }
}

TEST_F(StockMovementPages, TheMovementColumnsFollowTheType) {
  const QStringList head{"Date", "Time", "Quantity"};
  const QStringList tail{"User", "Item Code", "Sq M Rate", "Order"};
  // Type 0 shows all three measures, and type 2 none even with sizes on. The last case repeats
  // type 1 with sizes off, which drops the Height and Width it showed in the first.
  const struct {
    int type;
    bool sizes;
    QStringList sizeColumns;
  } cases[] = {{1, true, {"Height", "Width"}},
               {5, true, {"Height", "Width"}},
               {4, true, {"Length"}},
               {0, true, {"Height", "Width", "Length"}},
               {2, true, {}},
               {1, false, {}}};
  for (const auto& c : cases) {
    // The key is the reference padded on the left to four characters. The same item serves all
    // cases, so the columns can differ through the type and the sizes flag alone.
    STOCKIN page(nullptr, MovementsOf("STOCKIN", "   3"), c.type, c.sizes);
    EXPECT_EQ(Captions(*page.oGrid), head + c.sizeColumns + tail) << "type " << c.type << " sizes " << c.sizes;
  }
}

// A breakage of 10 on a size with 4 in stock: the movement keeps the 10 at
// the item's purchase price, the day's ledger row breaks 10, the size ends
// at 0; it shows on the breakages and movement-out pages of the size and
// of the item.
TEST_F(StockMovementPages, ABreakageOfMoreThanInStockIsRecordedAndTheSizeEndsAtZero) {
  STOCKDETAILS details(nullptr, stock_, false, kAttributesPage, 1);
  STOCKITEMDETAILS* size = SizeWindow(details);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(Tabs(*size), (QStringList{"Attributes", "Breakages", "Levels", "Order Items", "P.O. - On Order",
                                      "P.O. - Received", "Stock Movement In", "Stock Movement Out", "Stock Take"}));
  auto* breakages = PageOf<STOCKBREAK>(*size, kBreakagesPage);
  ASSERT_NE(breakages, nullptr);
  // The page knows its size, which lets the form record a breakage without asking for one.
  EXPECT_EQ(breakages->itemCode(), 11);
  breakages->ADDRECORD();
  STOCKBREAKFORM* form = breakages->lastForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Stock Breakages Form");
  // More than the 4 in stock, so the quantity entered and the quantity left can be told apart.
  form->mQTY->setValue(runtime::Value(10.0));
  EXPECT_TRUE(form->SAVEBUTTON());
  QApplication::processEvents();
  // processEvents outside a running event loop leaves deferred deletions waiting, so they are sent
  // by hand. After this the form pointer must not be used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(breakages->lastForm(), nullptr) << "the dialog closes";

  // 4 less 10 would be -6; the stored quantity stops at 0.
  EXPECT_EQ(SizeQuantity(11), 0);
  didodevo::STORE store;
  // The table also holds the stock take from SetUp; through this order the first row is the
  // breakage.
  ASSERT_TRUE(store.setOrder("ITEMBREAK") && store.goTop() && !store.eof());
  // The movement keeps 10 although 4 were there, so the loss stays on record in full.
  EXPECT_EQ(Num(store, "QUANTITY"), 10) << "as entered";
  EXPECT_EQ(Num(store, "STOCKRATE"), 20);
  EXPECT_EQ(Num(store, "PAY_NO"), 5);
  EXPECT_EQ(store.fieldGet("MOVEDATE").date(), runtime::Date::Today());
  didodevo::STOCKLVL levels;
  double broken = 0;
  // Adds up the whole ledger, so the check holds whichever row the breakage was booked on.
  for (bool more = levels.goTop(); more && !levels.eof(); more = levels.skip(1)) broken += Num(levels, "STOCKBREAK");
  EXPECT_EQ(broken, 10);

  EXPECT_EQ(Rows(breakages->moves()), 1);
  auto* out = PageOf<STOCKOUT>(*size, kMoveOutPage);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(Rows(out->moves()), 1);
  // Rows has left the server at its end, and the column below reads the current row.
  out->moves().goTop();
  // The movement stores pay number 5; the column turns it into the user's name.
  EXPECT_EQ(out->oGrid->getColumn("SHOWUSERID")->value(out->moves()).text(), "anne");
  // The item window's own pages, reached for the first time after the save, list the movement of
  // its size as well.
  auto* itemBreakages = PageOf<STOCKBREAK>(details, kBreakagesPage);
  auto* itemOut = PageOf<STOCKOUT>(details, kMoveOutPage);
  ASSERT_TRUE(itemBreakages && itemOut);
  EXPECT_EQ(Rows(itemBreakages->moves()), 1);
  EXPECT_EQ(Rows(itemOut->moves()), 1);
  auto* takes = PageOf<STOCKTAKELIST>(details, kStockTakePage);
  ASSERT_NE(takes, nullptr);
  EXPECT_EQ(Rows(takes->moves()), 1) << "the take that put the 4 in stock";
  size->close();
}

// The sizes page's "Stock Item Details" lines open the size window on
// their page; one the window lacks opens it on its first tab.
TEST_F(StockMovementPages, TheSizeLinesOpenTheSizeWindowOnTheirPage) {
  STOCKDETAILS details(nullptr, stock_, false, kSizesPage, 1);
  details.ShowPage(kSizesPage);
  auto* list = qobject_cast<STOCKSIZELIST*>(details.pageOfId(kSizesPage));
  ASSERT_NE(list, nullptr);
  // The lines act on the current size, so the list is put on a row first.
  list->sizes()->goTop();
  // Pointers to the menu commands let one loop run them all. The size window has no tab for
  // re-batches, so that line ends on Attributes, its first tab.
  const struct {
    void (STOCKSIZELIST::*line)();
    const char* name;
    QString tab;
  } cases[] = {{&STOCKSIZELIST::SHOWSTOCKMOVEIN, "in", "Stock Movement In"},
               {&STOCKSIZELIST::SHOWSTOCKMOVEOUT, "out", "Stock Movement Out"},
               {&STOCKSIZELIST::SHOWSTOCKTAKE, "take", "Stock Take"},
               {&STOCKSIZELIST::SHOWBREAKAGES, "breakages", "Breakages"},
               {&STOCKSIZELIST::SHOWSTOCKLEVEL, "levels", "Levels"},
               {&STOCKSIZELIST::SHOWREBATCH, "re-batches", "Attributes"}};
  for (const auto& c : cases) {
    (list->*c.line)();
    STOCKITEMDETAILS* w = list->lastDetails();
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_EQ(w->oTabControl->tabText(w->oTabControl->currentIndex()), c.tab) << c.name;
    // Closed before the next line is run, so lastDetails is not confused with a window left open.
    w->close();
  }
}

TEST_F(StockMovementPages, NoBreakageWithoutASizeOrAQuantity) {
  // The item's breakages page stands for all its sizes and so has none to book against; ADDRECORD
  // answers with a message and makes no form.
  STOCKDETAILS details(nullptr, stock_, false, kAttributesPage, 1);
  auto* itemBreakages = PageOf<STOCKBREAK>(details, kBreakagesPage);
  ASSERT_NE(itemBreakages, nullptr);
  itemBreakages->ADDRECORD();
  EXPECT_EQ(itemBreakages->lastForm(), nullptr) << "the item's page records no breakage";
  EXPECT_TRUE(sink_.saw("Breakages Are Recorded On A Stock Size - Open The Size From The Stock Sizes Tab"));

  STOCKITEMDETAILS* size = SizeWindow(details);
  auto* breakages = PageOf<STOCKBREAK>(*size, kBreakagesPage);
  breakages->ADDRECORD();
  ASSERT_NE(breakages->lastForm(), nullptr);
  // Saving 0 counts as accepted and closes the matter without a movement, unlike an error, which
  // would return false.
  EXPECT_TRUE(breakages->lastForm()->SAVEBUTTON()) << "a quantity of 0 records nothing";
  EXPECT_EQ(Rows(breakages->moves()), 0);
  EXPECT_EQ(SizeQuantity(11), 4);
  // Item code 0 means no size, so the call is refused even with a valid quantity of 2.
  EXPECT_FALSE(RecordBreakage(0, 2)) << "a breakage is always of a size";
  didodevo::STORE store;
  EXPECT_EQ(Rows(store), 1) << "the first stock take only";
  size->close();
}

TEST_F(StockMovementPages, AHeldSizeKeepsItsQuantityAndGetsNoMovement) {
  didodevo::STOCKSIZE held;
  // Holds the row of size 11 through a second object, as another user would.
  ASSERT_TRUE(held.setOrder("ITEMCODE") && held.seek(runtime::Value(11.0)));
  ASSERT_TRUE(peldll::LockRow(held.table()));
  // The size is needed for the new quantity, so without its lock nothing at all is written: a
  // movement without the matching quantity would leave the two tables in disagreement.
  EXPECT_FALSE(RecordBreakage(11, 2));
  ASSERT_TRUE(peldll::Release(held.table()));
  didodevo::STORE store;
  EXPECT_EQ(Rows(store), 1);
  EXPECT_EQ(SizeQuantity(11), 4);
}

// The level page of a whole item: both groups; the counted quantity only
// on stock-take rows, 0 included.
TEST_F(StockMovementPages, LevelsShowTheCountOnStockTakeRowsOnly) {
  didodevo::STOCKLVL rows;
  // A stock take that counted nothing: its 0 is a real result and has to be shown.
  AddRow(rows, {{"PRODUCTREF", 4.0},
                {"ITEMCODE", 0.0},
                {"LEVELDATE", runtime::Date::Today()},
                {"MOVETYPE", 4.0},
                {"STOCKTAKE", 0.0}});
  // An outgoing movement with a 7 stored in the stock-take column; the page must leave that cell
  // blank.
  AddRow(rows, {{"PRODUCTREF", 4.0},
                {"ITEMCODE", 0.0},
                {"LEVELDATE", runtime::Date::Today()},
                {"MOVETYPE", 2.0},
                {"STOCKTAKE", 7.0},
                {"STOCKOUT", 3.0}});
  // A row of item 3, there to prove that the page of item 4 filters by item.
  AddRow(rows, {{"PRODUCTREF", 3.0}, {"ITEMCODE", 11.0}, {"LEVELDATE", runtime::Date::Today()}, {"MOVETYPE", 1.0}});
  // Item 4 is the sole item of type 2, so this object stands on it.
  auto units = std::make_shared<didodevo::ISTOCKS>(2);
  ASSERT_TRUE(units->goTop() && !units->eof());
  STOCKDETAILS details(nullptr, units, false, kAttributesPage, 2);
  auto* levels = PageOf<STOCKLEVELS>(details, kLevelsPage);
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(Captions(*levels->oGrid),
            (QStringList{"Date", "Type", "Opening Bal.", "Balance", "Rate $", "In", "Out", "Cut", "Breakages",
                         "Stock Take", "Time", "In", "Out", "Cut", "Breakages"}));
  // In, Out, Cut and Breakages each appear twice among the captions; the group caption is what
  // tells the day's movement from the one after the count.
  EXPECT_EQ(levels->oGrid->getColumn("STOCKIN")->groupCaption(), "Daily Movement");
  EXPECT_EQ(levels->oGrid->getColumn("POSTIN")->groupCaption(), "Post Stock Take");
  grid::GridColumn* take = levels->oGrid->getColumn("STOCKTAKE");
  QStringList shown;
  for (bool more = levels->levels().goTop(); more && !levels->levels().eof(); more = levels->levels().skip(1)) {
    // Goes through the column's own display text, where the blank is decided; reading the field
    // would give 7 for the outgoing row.
    shown << take->display(take->value(levels->levels())).trimmed() + "/" +
                 QString::fromStdString(levels->levels().SHOWMOVETYPE());
  }
  // Sorted because the order of two rows of the same day is not part of the check. The slash comes
  // before the digit 0, so "/Out" is first.
  shown.sort();
  EXPECT_EQ(shown, (QStringList{"/Out", "0/Stock Take"})) << "the other item's row is not listed";
}

// An item with movements shows them from its first row: the take that put
// the 4 in stock is the page's first row, dated, with nothing blank above it.
TEST_F(StockMovementPages, AMovementPageShowsItsFirstRowFilled) {
  STOCKDETAILS details(nullptr, stock_, false, kAttributesPage, 1);
  details.resize(900, 560);
  details.show();
  auto* takes = PageOf<STOCKTAKELIST>(details, kStockTakePage);
  ASSERT_NE(takes, nullptr);
  // Repeated rounds of events and short waits, about 100 ms together, let the grid finish work it
  // has put off until after showing.
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    QTest::qWait(20);
  }
  // Looks at the table view inside the grid, since the test is about the cells on screen and not
  // the rows in the server.
  auto* view = takes->oGrid->findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->model()->rowCount(), 1);
  // The first row's cell under a caption, as the grid shows it.
  const auto cell = [&](const QString& caption) {
    // Finds the column by its caption, so moving columns does not break the test. A caption that
    // is missing comes back as a text the failure message will show.
    for (int c = 0; c < view->model()->columnCount(); ++c) {
      if (view->model()->headerData(c, Qt::Horizontal).toString() == caption)
        return view->model()->index(0, c).data().toString().trimmed();
    }
    return QString("no column ") + caption;
  };
  EXPECT_EQ(cell("Date"), QString::fromStdString(runtime::DTOC(runtime::Date::Today())));
  EXPECT_EQ(cell("Quantity"), "4");
}

// The size window on its Breakages page with the breakage form
// (GLASS_SCREENSHOT_DIR names the folder; skipped without it).
TEST_F(StockMovementPages, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  const QString at = QString::fromLatin1(dir) + "/";
  // Gives the breakages page a row to show in the picture.
  ASSERT_TRUE(RecordBreakage(11, 1));
  STOCKDETAILS details(nullptr, stock_, false, kAttributesPage, 1);
  STOCKITEMDETAILS* size = SizeWindow(details);
  ASSERT_NE(size, nullptr);
  size->resize(900, 520);
  size->show();
  auto* breakages = PageOf<STOCKBREAK>(*size, kBreakagesPage);
  ASSERT_NE(breakages, nullptr);
  QApplication::processEvents();
  // Time for the windows to settle and paint before they are grabbed.
  QTest::qWait(200);
  EXPECT_TRUE(size->grab().save(at + "stock-size-breakages.png"));
  breakages->ADDRECORD();
  ASSERT_NE(breakages->lastForm(), nullptr);
  QApplication::processEvents();
  QTest::qWait(200);
  EXPECT_TRUE(breakages->lastForm()->grab().save(at + "stock-breakage-form.png"));
  // The form is dismissed before the size window that opened it is closed.
  breakages->lastForm()->CANCELBUTTON();
  size->close();
  details.resize(900, 560);
  details.show();
  for (const auto& [page, file] :
       {std::pair{kProcessingPage, "stock-processing.png"}, std::pair{kStationsPage, "stock-stations.png"}}) {
    details.ShowPage(page);
    QApplication::processEvents();
    QTest::qWait(200);
    EXPECT_TRUE(details.grab().save(at + file));
  }
  // The conversion window is handed no stock object, unlike the windows above, so the shared data
  // path is set before it is built.
  pel3dll::SetDataPath(data_.folder().path());
  GREINDEX conversion(nullptr);
  conversion.show();
  QApplication::processEvents();
  QTest::qWait(200);
  EXPECT_TRUE(conversion.grab().save(at + "stock-universal-conversion.png"));
}

}  // namespace stock_movement_pages_test
}  // namespace didodevo::stock
