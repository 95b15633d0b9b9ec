// The "Quantity" page of a whole stock item through the real window: the
// tab by type, the six values shown, a changed quantity on hand saved with
// a stock-take movement that records it, a held item leaving no movement.
#include "didodevo/stock/windows/stock_quantity.h"

#include <gtest/gtest.h>

#include "didodevo/stock/windows/stock_details.h"
#include "didodevo/stock/stock_movements.h"
#include "didodevo/stock/stock_pages.h"
#include "tests/didodevo/stock/stock_fixture.h"

namespace didodevo::stock {
namespace stock_quantity_test {

using namespace stock_testing;

// Counts the rows not marked as deleted, stepping through the file directly. An empty table gives
// 0. A file that cannot be opened is reported with its path, but the failure does not stop the
// test.
int Live(const std::string& path) {
  xbase::Table t;
  EXPECT_TRUE(t.open(path).ok()) << path;
  int n = 0;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) n += t.deleted() ? 0 : 1;
  return n;
}

// One whole item of type 2 with a different figure in each of the six quantity columns, so that an
// edit tied to the wrong column shows up. Its purchase price of 4.5 is there for the movement,
// which carries it as its rate.
class StockQuantity : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.AddStock({{"PRODUCTREF", 3.0},
                    {"TYPE", 2.0},
                    {"PRODTYPE", 2.0},
                    {"PRODUCT", std::string("Handle")},
                    {"PURCHASE", 4.5},
                    {"QUANTITY", 12.0},
                    {"ONORDER", 6.0},
                    {"MINQTY", 2.0},
                    {"MAXQTY", 40.0},
                    {"REORDER", 5.0},
                    {"WEEKAVE", 3.0}});
    stock_ = std::make_shared<didodevo::ISTOCKS>(2);
  }
  // SelectTab() takes no argument and goes by SETTAB, so the page number has to be set first. The
  // result is nullptr if the page is of another class.
  STOCKQUANTITY* Page(STOCKDETAILS& w) {
    w.SETTAB = kQuantityPage;
    w.SelectTab();
    return qobject_cast<STOCKQUANTITY*>(w.pageOfId(kQuantityPage));
  }
  // Opens a new lookup on each call, so the answer is what was saved and not what a window or an
  // earlier lookup still holds.
  double Stored(const char* column) {
    didodevo::STOCKLOOKUP s;
    EXPECT_TRUE(s.seek(runtime::Value(3.0)));
    return Num(s, column);
  }

  StockFolder data_;
  windows_testing::RecordingSink sink_;
  std::shared_ptr<didodevo::ISTOCKS> stock_;
};

TEST_F(StockQuantity, ShowsTheSixValues) {
  STOCKDETAILS w(nullptr, stock_, false, kQuantityPage, 2);
  STOCKQUANTITY* q = Page(w);
  ASSERT_NE(q, nullptr);
  const std::pair<quil::quillet*, double> shown[] = {{q->mQUANTITY, 12}, {q->mONORDER, 6}, {q->mMINQTY, 2},
                                                     {q->mMAXQTY, 40},   {q->mREORDER, 5}, {q->mWEEKAVE, 3}};
  for (const auto& [edit, value] : shown) EXPECT_EQ(edit->value().number(), value) << edit->objectName().toStdString();
}

TEST_F(StockQuantity, AChangedQuantityIsSavedWithItsMovement) {
  STOCKDETAILS w(nullptr, stock_, false, kQuantityPage, 2);
  STOCKQUANTITY* q = Page(w);
  // Two edits change, but only the quantity on hand calls for a movement; the new maximum is saved
  // without one, which is why a single row is expected below.
  q->mQUANTITY->setValue(runtime::Value(20.0));
  q->mMAXQTY->setValue(runtime::Value(50.0));
  ASSERT_TRUE(w.ApplyButton());
  EXPECT_EQ(Stored("QUANTITY"), 20);
  EXPECT_EQ(Stored("MAXQTY"), 50);
  // This has to hold before the row is read: with exactly one movement, goTop() can only land on
  // the one just written.
  ASSERT_EQ(Live(data_.folder().path() + "Store.dbf"), 1);
  didodevo::STORE store;
  store.goTop();
  EXPECT_EQ(Num(store, "MOVETYPE"), didodevo::kMoveTake);
  // The movement holds the new count, 20, and not the difference of 8 from the old 12.
  EXPECT_EQ(Num(store, "QUANTITY"), 20);
  EXPECT_EQ(Num(store, "PRODUCTREF"), 3);
  EXPECT_EQ(Num(store, "STOCKRATE"), 4.5);
  // Unchanged: no second movement.
  ASSERT_TRUE(w.ApplyButton());
  EXPECT_EQ(Live(data_.folder().path() + "Store.dbf"), 1);
}

TEST_F(StockQuantity, AHeldItemLeavesNoMovement) {
  didodevo::STOCK held;
  // The row is locked through a table object of its own, standing in for another user who has the
  // item open.
  ASSERT_TRUE(peldll::LockRow(held.table()));
  // The adjustment reports failure, and the checks below show that it stops as a whole: no
  // movement is written and the quantity stays at 12. A movement without its quantity would leave
  // the two disagreeing.
  EXPECT_FALSE(AdjustItemQuantity(3, 30));
  ASSERT_TRUE(peldll::Release(held.table()));
  EXPECT_EQ(Live(data_.folder().path() + "Store.dbf"), 0);
  EXPECT_EQ(Stored("QUANTITY"), 12);
}

TEST_F(StockQuantity, TheTabByTypeAndSoldAs) {
  // Neither figure decides alone: type 1 gets the page when sold as 4 but not as 1, and type 6
  // does not get it even when sold as 4.
  const struct {
    int type, soldAs;
    bool quantity;
  } cases[] = {{2, 2, true}, {3, 2, true}, {1, 4, true}, {1, 1, false}, {6, 4, false}, {7, 2, false}};
  for (const auto& c : cases) {
    bool has = false;
    for (const peldll::TabEntry& t : StockTabs(c.type, c.soldAs, true)) has |= t.id == kQuantityPage;
    EXPECT_EQ(has, c.quantity) << "type " << c.type << " sold as " << c.soldAs;
  }
}

}  // namespace stock_quantity_test
}  // namespace didodevo::stock
