// Stock as the store man meets it: a sheet size counted at the stock take,
// two sheets broken, the handles counted again, and the sheet's stock item
// kept from deletion while its size names it. Each step is a row: what the
// store man does and what the size, the handles and the movements then
// show.
//
// The folder has a history: two sheets of the size were on hand before the
// count and ten handles.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/stock/stock_movements.h"
#include "didodevo/stock/stock_use.h"
#include "tests/didodevo/stock/stock_fixture.h"

namespace didodevo::stock {
namespace stock_scenario_test {

using namespace stock_testing;

struct Figures {
  double sheets;      // size 11 (1200 x 800) on hand
  double handles;     // the whole item on hand
  int movements;      // movements on file
  double lastMove;    // the last movement's type
  std::string inUse;  // what keeps the sheet's stock item from deletion
};

class StockScenario : public ::testing::Test {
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
  Figures Now() {
    Figures f{};
    didodevo::STOCKSIZE s;
    EXPECT_TRUE(s.setOrder("ITEMCODE") && s.seek(runtime::Value(11.0)));
    f.sheets = Num(s, "QUANTITY");
    didodevo::STOCKLOOKUP handles;
    EXPECT_TRUE(handles.seek(runtime::Value(4.0)));
    f.handles = Num(handles, "QUANTITY");
    didodevo::STORE store;
    (void)store.setOrder(0);
    for (bool more = store.goTop(); more && !store.eof(); more = store.skip(1)) {
      if (store.table().deleted()) continue;
      ++f.movements;
      f.lastMove = Num(store, "MOVETYPE");
    }
    f.inUse = StockInUse(3).what;
    return f;
  }

  StockFolder data_;
  windows_testing::RecordingSink sink_;
};

TEST_F(StockScenario, CountBreakRecountKeep) {
  const struct {
    const char* step;
    std::function<void()> act;
    Figures after;
  } steps[] = {
      {"count seven sheets of the size at the stock take",
       [] {
         std::vector<StockTakeLine> lines{{3, "", 1200, 800, 7, false, 11}};
         ASSERT_EQ(SaveStockTake(lines, didodevo::kMoveTake, 0, runtime::Date::Today()), 1);
         EXPECT_TRUE(lines[0].saved);
       },
       {7, 10, 1, didodevo::kMoveTake, "Stock Sizes"}},
      {"two sheets are broken", [] { ASSERT_TRUE(RecordBreakage(11, 2)); }, {5, 10, 2, 16, "Stock Sizes"}},
      {"six handles are counted",
       [] { ASSERT_TRUE(AdjustItemQuantity(4, 6)); },
       {5, 6, 3, didodevo::kMoveTake, "Stock Sizes"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    if (HasFatalFailure()) return;
    const Figures f = Now();
    EXPECT_EQ(f.sheets, s.after.sheets);
    EXPECT_EQ(f.handles, s.after.handles);
    EXPECT_EQ(f.movements, s.after.movements);
    EXPECT_EQ(f.lastMove, s.after.lastMove);
    EXPECT_EQ(f.inUse, s.after.inUse);
  }
  EXPECT_EQ(StockInUseMessage("Clear Float", StockInUse(3)), "Clear Float Is In Use - Cannot Delete! - Stock Sizes");
  EXPECT_TRUE(sink_.boxes.empty()) << sink_.boxes.front().text;
}

}  // namespace stock_scenario_test
}  // namespace didodevo::stock
