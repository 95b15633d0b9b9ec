// The stock take window through the real window: lines by item code, a
// save posting one movement a line (the size ends at the count saved
// last), the take times, whole items, unknown sizes kept unsaved, and
// Cancel asking while a line is unsaved.
#include "didodevo/stock/stock_take.h"

#include <gtest/gtest.h>

#include "didodevo/data/stock/stock_level.h"
#include "peldll/app/decision.h"
#include "tests/didodevo/stock/stock_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace stock {
namespace {

using namespace stock_testing;

int Live(const std::string& path) {
  xbase::Table t;
  EXPECT_TRUE(t.open(path).ok()) << path;
  int n = 0;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) n += t.deleted() ? 0 : 1;
  return n;
}

class StockTake : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.AddStock({{"PRODUCTREF", 3.0},
                    {"TYPE", 1.0},
                    {"PRODUCT", std::string("Clear Float")},
                    {"THICK", 6.0},
                    {"PURCHASE", 9.0}});
    data_.AddStock({{"PRODUCTREF", 4.0}, {"TYPE", 2.0}, {"PRODUCT", std::string("Handle")}, {"QUANTITY", 10.0}});
    didodevo::STOCKSIZE sizes;
    AddRow(sizes, {{"PRODUCTREF", 3.0}, {"ITEMCODE", 11.0}, {"HEIGHT", 1200.0}, {"WIDTH", 800.0}, {"QUANTITY", 2.0}});
  }
  double SizeQuantity() {
    didodevo::STOCKSIZE s;
    EXPECT_TRUE(s.setOrder("ITEMCODE"));
    EXPECT_TRUE(s.seek(runtime::Value(11.0)));
    return Num(s, "QUANTITY");
  }
  std::string Path(const char* f) { return data_.folder().path() + f; }

  StockFolder data_;
  windows_testing::RecordingSink sink_;
};

TEST_F(StockTake, ATakeIsPostedOneMovementALine) {
  STOCKTAKE w(nullptr);
  EXPECT_EQ(w.windowTitle(), "Stock Take");
  w.itemCode->setValue(runtime::Value(11.0));
  w.quantity->setValue(runtime::Value(7.0));
  w.ADDRECORD();
  ASSERT_TRUE(w.AddItem(11, 5));
  ASSERT_EQ(w.lines().size(), 2u);
  EXPECT_EQ(w.lines()[0].stock, "6.00mm Clear Float");
  EXPECT_EQ(w.lines()[0].height, 1200);
  EXPECT_EQ(w.SAVEDATA(), 2);
  EXPECT_EQ(Live(Path("Store.dbf")), 2);
  EXPECT_EQ(SizeQuantity(), 5) << "the count saved last, not the sum";
  didodevo::STORE store;
  store.goTop();
  EXPECT_EQ(Num(store, "MOVETYPE"), didodevo::kMoveTake);
  EXPECT_EQ(Num(store, "STOCKRATE"), 9);
  EXPECT_TRUE(w.lines()[1].saved);
  // Saved lines are not written again.
  EXPECT_EQ(w.SAVEDATA(), 0);
  EXPECT_EQ(Live(Path("Store.dbf")), 2);
}

TEST_F(StockTake, TheTakeTimes) {
  const runtime::Date today = runtime::Date::Today();
  const struct {
    runtime::Date date;
    bool lateTime;
  } cases[] = {{today, false}, {today.addDays(-1), true}};
  for (const auto& c : cases) {
    std::vector<StockTakeLine> lines{{3, "", 0, 0, 4, false, 11}};
    ASSERT_EQ(SaveStockTake(lines, didodevo::kMoveTake, 0, c.date), 1);
    didodevo::STORE store;
    ASSERT_TRUE(store.goTo(store.recCount()));  // the one just written
    EXPECT_EQ(store.fieldGet("MOVEDATE").date(), c.date);
    EXPECT_EQ(runtime::Trim(store.fieldGet("MOVETIME").text()) == "23:59:00", c.lateTime);
  }
}

TEST_F(StockTake, WholeItemsAndUnknownSizes) {
  std::vector<StockTakeLine> lines{{4, "", 0, 0, 6, false, 0}, {3, "", 0, 0, 1, false, 99}, {0, "", 0, 0, 1, false, 0}};
  EXPECT_EQ(SaveStockTake(lines, didodevo::kMoveTake, 0, runtime::Date::Today()), 1);
  EXPECT_TRUE(lines[0].saved);
  EXPECT_FALSE(lines[1].saved);
  EXPECT_FALSE(lines[2].saved) << "a line without a stock reference is skipped";
  EXPECT_TRUE(sink_.saw("Stock Item 99 Not Found"));
  didodevo::STOCKLOOKUP s;
  ASSERT_TRUE(s.seek(runtime::Value(4.0)));
  EXPECT_EQ(Num(s, "QUANTITY"), 6);
  // Cutting usage takes a whole item's quantity off.
  std::vector<StockTakeLine> cut{{4, "", 0, 0, 2, false, 0}};
  EXPECT_EQ(SaveStockTake(cut, didodevo::kMoveCut, 5, runtime::Date::Today()), 1);
  ASSERT_TRUE(s.seek(runtime::Value(4.0)));
  EXPECT_EQ(Num(s, "QUANTITY"), 4);
}

TEST_F(StockTake, AnUnknownItemCodeAddsNoLine) {
  STOCKTAKE w(nullptr);
  EXPECT_FALSE(w.AddItem(55, 1));
  EXPECT_TRUE(sink_.saw("Item Code : 55 Not Found"));
  EXPECT_TRUE(w.lines().empty());
}

TEST_F(StockTake, CancelAsksWhileALineIsUnsaved) {
  STOCKTAKE w(nullptr);
  w.show();
  ASSERT_TRUE(w.AddItem(11, 3));
  {
    guitest::GuiScript script;
    script.On<peldll::Decision>([](peldll::Decision* d) { d->done(0); });
    EXPECT_FALSE(w.CANCELBUTTON());
    EXPECT_TRUE(script.Done()) << script.failure();
  }
  EXPECT_TRUE(w.isVisible());
  w.SAVEDATA();
  EXPECT_TRUE(w.CANCELBUTTON()) << "every line saved: no question";
}

}  // namespace
}  // namespace stock
