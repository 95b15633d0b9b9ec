// The sizes of a stock item through the real windows: the "Stock Sizes"
// tab by type and sold-as unit, sizes added (Apply adding once, then
// editing), a quantity change posted as a movement through the ledger and
// kept by the next posting, a held size leaving no movement behind, and no
// movement without a size.
#include "didodevo/stock/windows/stock_sizes.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <QTest>

#include "didodevo/stock/windows/stock_details.h"
#include "didodevo/stock/stock_movements.h"
#include "didodevo/stock/stock_pages.h"
#include "tests/didodevo/stock/stock_fixture.h"

namespace didodevo::stock {
namespace stock_sizes_test {

using namespace stock_testing;

// Counts the records not marked deleted by walking the file itself, past the windows and their
// tables. An empty file gives 0, since goTop then finds no record to start from.
int Live(const std::string& path) {
  xbase::Table t;
  EXPECT_TRUE(t.open(path).ok()) << path;
  int n = 0;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) n += t.deleted() ? 0 : 1;
  return n;
}

// Two items, one of type 1 sold as 1 and one of type 4 sold as 3, both without sizes, so the first
// size added gets item code 1. Members are destroyed in reverse order: data_ comes first and goes
// last, after stock_ and sizes_ have let go of their tables.
class StockSizes : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.AddStock({{"PRODUCTREF", 3.0},
                    {"TYPE", 1.0},
                    {"PRODTYPE", 1.0},
                    {"PRODUCT", std::string("Clear Float")},
                    {"THICK", 6.0}});
    data_.AddStock({{"PRODUCTREF", 5.0}, {"TYPE", 4.0}, {"PRODTYPE", 3.0}, {"PRODUCT", std::string("Channel")}});
    stock_ = std::make_shared<didodevo::STOCKLOOKUP>();
    ASSERT_TRUE(stock_->seek(runtime::Value(3.0)));
  }
  // Gives null when the page is missing or of another class, so a caller checks the result before
  // using it.
  STOCKSIZELIST* SizesPage(STOCKDETAILS& w) {
    w.ShowPage(kSizesPage);
    return qobject_cast<STOCKSIZELIST*>(w.pageOfId(kSizesPage));
  }
  // Adds a size of the item through the size window; its window.
  STOCKITEMDETAILS* AddSize(STOCKSIZELIST& list, int height, int width, int quantity) {
    STOCKITEMDETAILS* w = list.SHOWDETAILS(1, true);
    // ACTION is true while the window is adding a size. A successful Apply turns it false, and
    // from then on the same window edits that size.
    EXPECT_TRUE(w->ACTION);
    STOCKITEMFORM* f = w->form();
    f->mHEIGHT->setValue(runtime::Value(static_cast<double>(height)));
    f->mWIDTH->setValue(runtime::Value(static_cast<double>(width)));
    f->mQUANTITY->setValue(runtime::Value(static_cast<double>(quantity)));
    EXPECT_TRUE(w->ApplyButton());
    return w;
  }
  std::string Path(const char* file) { return data_.folder().path() + file; }
  // Opens the table anew at each call, so the values come from the file as it is now. The call
  // also destroys the table of the call before, so a reference returned earlier must not be used
  // after it.
  didodevo::STOCKSIZE& Size(double itemCode) {
    sizes_ = std::make_unique<didodevo::STOCKSIZE>();
    EXPECT_TRUE(sizes_->setOrder("ITEMCODE"));
    EXPECT_TRUE(sizes_->seek(runtime::Value(itemCode))) << itemCode;
    return *sizes_;
  }

  StockFolder data_;
  windows_testing::RecordingSink sink_;
  std::shared_ptr<didodevo::STOCKLOOKUP> stock_;
  std::unique_ptr<didodevo::STOCKSIZE> sizes_;
};

TEST_F(StockSizes, TheSizesTabByTypeAndSoldAs) {
  // The type alone does not decide: type 1 has the tab when sold as 1 and loses it when sold as 2.
  const struct {
    int type, soldAs;
    bool sizes;
  } cases[] = {{1, 1, true}, {4, 3, true}, {5, 1, true}, {1, 2, false}, {2, 2, false}, {3, 1, false}, {6, 1, false}};
  for (const auto& c : cases) {
    bool has = false;
    // The whole list is searched, since the place of the tab among the others is of no concern
    // here.
    for (const peldll::TabEntry& t : StockTabs(c.type, c.soldAs, true)) has |= t.id == kSizesPage;
    EXPECT_EQ(has, c.sizes) << "type " << c.type << " sold as " << c.soldAs;
  }
  EXPECT_EQ(StockTabs(1, 1, false).size(), 1u) << "the selection edition: Attributes only";
}

TEST_F(StockSizes, TwoSizesAddedEachOnceWithTheirQuantityThroughTheLedger) {
  STOCKDETAILS details(nullptr, stock_, false, kSizesPage, 1);
  STOCKSIZELIST* list = SizesPage(details);
  ASSERT_NE(list, nullptr);
  // The first Apply writes the size and posts its quantity of 10 as a movement. The later checks
  // expect one of each, so neither may be repeated when the width is changed.
  STOCKITEMDETAILS* first = AddSize(*list, 1200, 800, 10);
  EXPECT_FALSE(first->ACTION) << "the window now edits the size it added";
  EXPECT_EQ(first->mITEMCODE->text(), "1");
  EXPECT_EQ(first->mSIZE->text(), "1200 x 800");
  // A second Apply edits the same size.
  first->form()->mWIDTH->setValue(runtime::Value(900.0));
  ASSERT_TRUE(first->ApplyButton());
  EXPECT_EQ(Live(Path("PRODUCT2.dbf")), 1);
  // A quantity of 0 adds the size without a movement, which is why one record is expected in the
  // movements and one in the ledger for two sizes.
  AddSize(*list, 2440, 1830, 0);
  EXPECT_EQ(Live(Path("PRODUCT2.dbf")), 2);

  // All reads through one come before Size(2), which destroys the table it refers to.
  didodevo::STOCKSIZE& one = Size(1);
  EXPECT_EQ(Num(one, "PRODUCTREF"), 3);
  EXPECT_EQ(Num(one, "WIDTH"), 900);
  EXPECT_EQ(Num(one, "QUANTITY"), 10);
  didodevo::STOCKSIZE& two = Size(2);
  EXPECT_EQ(Num(two, "PRODUCTREF"), 3);
  EXPECT_EQ(Num(two, "QUANTITY"), 0);
  // The quantity came as one stock take of the first size, in the ledger.
  EXPECT_EQ(Live(Path("Store.dbf")), 1);
  didodevo::STORE store;
  store.goTop();
  EXPECT_EQ(Num(store, "MOVETYPE"), didodevo::kMoveTake);
  EXPECT_EQ(Num(store, "QUANTITY"), 10);
  EXPECT_EQ(Num(store, "ITEMCODE"), 1);
  EXPECT_EQ(Live(Path("Stocklvl.dbf")), 1);
  // The list was opened before the sizes were added, so it is refreshed before its records are
  // counted.
  list->oGrid->refresh();
  EXPECT_EQ(list->sizes()->recCount(), 2u);
}

// The size window holds its stock item in a table of its own: the stock
// window closed while it is open, a new size still takes the item's
// reference and the window still shows the item.
TEST_F(StockSizes, ASizeWindowKeepsItsStockItemAfterTheStockWindowClosed) {
  // Held by a pointer so that the test can close the stock window while the size window is still
  // open.
  auto details = std::make_unique<STOCKDETAILS>(nullptr, stock_, false, kSizesPage, 1);
  STOCKSIZELIST* list = SizesPage(*details);
  ASSERT_NE(list, nullptr);
  // A QPointer turns null when its widget is deleted, so the check after the reset can tell
  // whether the size window went with the stock window. A plain pointer would be left dangling.
  QPointer<STOCKITEMDETAILS> w = list->SHOWDETAILS(1, true);
  ASSERT_FALSE(w.isNull());
  details.reset();
  // Drops the test's own share of the stock table as well, so the size window cannot go on working
  // through it.
  stock_.reset();
  ASSERT_FALSE(w.isNull()) << "the size window outlives the stock window";
  STOCKITEMFORM* f = w->form();
  f->mHEIGHT->setValue(runtime::Value(1200.0));
  f->mWIDTH->setValue(runtime::Value(800.0));
  EXPECT_TRUE(w->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  EXPECT_EQ(Live(Path("PRODUCT2.dbf")), 1);
  EXPECT_EQ(Num(Size(1), "PRODUCTREF"), 3) << "the item's reference";
  EXPECT_EQ(w->mPRODUCT->text(), "Clear Float");
  // The window has outlived the stock window, so the test deletes it itself.
  delete w.data();
}

TEST_F(StockSizes, AQuantityChangeIsKeptByTheNextPosting) {
  STOCKDETAILS details(nullptr, stock_, false, kSizesPage, 1);
  STOCKSIZELIST* list = SizesPage(details);
  STOCKITEMDETAILS* w = AddSize(*list, 1200, 800, 0);
  // The size was added with 0, so this Apply posts the first movement, a change from 0 to 20.
  w->form()->mQUANTITY->setValue(runtime::Value(20.0));
  ASSERT_TRUE(w->ApplyButton());
  EXPECT_EQ(Num(Size(1), "QUANTITY"), 20);
  // Three go out: the ledger knows the 20, so 17 remain.
  didodevo::Movement out;
  out.productRef = 3;
  out.itemCode = 1;
  out.quantity = 3;
  ASSERT_TRUE(PostSizeMovement(didodevo::kMoveOut, out));
  EXPECT_EQ(Num(Size(1), "QUANTITY"), 17);
  // The form unchanged: nothing more is posted.
  ASSERT_TRUE(w->ApplyButton());
  EXPECT_EQ(Live(Path("Store.dbf")), 2);
}

TEST_F(StockSizes, AHeldSizeLeavesNoMovementBehind) {
  STOCKDETAILS details(nullptr, stock_, false, kSizesPage, 1);
  AddSize(*SizesPage(details), 1200, 800, 5);
  didodevo::STOCKSIZE held;
  // The file holds a single size, so the first record is the one to lock.
  ASSERT_TRUE(held.goTop());
  ASSERT_TRUE(peldll::LockRow(held.table()));
  didodevo::Movement broken;
  broken.productRef = 3;
  broken.itemCode = 1;
  broken.quantity = 2;
  // The posting fails as a whole: no movement is stored and the quantity stays at 5. The same
  // movement succeeds once the lock is released, 5 - 2 = 3, so the lock was the only obstacle.
  EXPECT_FALSE(PostSizeMovement(didodevo::kMoveBreak, broken));
  ASSERT_TRUE(peldll::Release(held.table()));
  EXPECT_EQ(Live(Path("Store.dbf")), 1) << "only the first stock take";
  EXPECT_EQ(Num(Size(1), "QUANTITY"), 5);
  EXPECT_TRUE(PostSizeMovement(didodevo::kMoveBreak, broken));
  EXPECT_EQ(Num(Size(1), "QUANTITY"), 3);
}

TEST_F(StockSizes, NoMovementWithoutASize) {
  // No size has been added, so 77 is as unknown as 0. Both are refused before anything is stored,
  // and the movements file stays empty.
  for (double itemCode : {0.0, 77.0}) {
    didodevo::Movement broken;
    broken.productRef = 3;
    broken.itemCode = itemCode;
    broken.quantity = 1;
    EXPECT_FALSE(PostSizeMovement(didodevo::kMoveBreak, broken)) << itemCode;
  }
  EXPECT_EQ(Live(Path("Store.dbf")), 0);
  EXPECT_TRUE(sink_.saw("Stock Size Not Found - Item Code : 0"));
}

TEST_F(StockSizes, LengthsShowTheLengthOnly) {
  // The shared table is moved to the item of type 4 before the window is built on it, since the
  // set-up left it on item 3.
  ASSERT_TRUE(stock_->seek(runtime::Value(5.0)));
  STOCKDETAILS details(nullptr, stock_, false, kSizesPage, 4);
  STOCKSIZELIST* list = SizesPage(details);
  ASSERT_NE(list, nullptr);
  QStringList captions;
  // Grid columns count from 1. The comparison covers the order as well as the captions, so a
  // column added or moved changes the expected list.
  for (int i = 1; i <= list->oGrid->openColumnCount(); ++i) captions << list->oGrid->getOpenColumn(i)->caption();
  EXPECT_EQ(captions, (QStringList{"Length", "In Stock", "Minimum Vol", "Maximum Vol", "Re Order Point", "Extract",
                                   "Item Code", "Inactive"}));
  STOCKITEMDETAILS* w = list->SHOWDETAILS(1, true);
  // isVisible is false for every child of a window not yet shown. Without this call the length
  // would seem hidden too, and the checks on height and width would prove nothing.
  w->show();
  EXPECT_TRUE(w->form()->mLENGTH->isVisible());
  EXPECT_FALSE(w->form()->mHEIGHT->isVisible());
  EXPECT_FALSE(w->form()->mWIDTH->isVisible());
  w->close();
}

}  // namespace stock_sizes_test
}  // namespace didodevo::stock
