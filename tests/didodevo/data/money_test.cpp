// Money's one owner: cents, the largest value of a receiving column read
// from its table's description, and the client's price level.
#include "didodevo/data/money.h"

#include <gtest/gtest.h>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"

namespace {

using didodevo::ColumnMax;

TEST(Money, CentsRoundHalfAwayFromZero) {
  EXPECT_DOUBLE_EQ(didodevo::Cents(2.675), 2.68) << "the decimal value, not its binary expansion";
  EXPECT_DOUBLE_EQ(didodevo::Cents(-2.675), -2.68);
  EXPECT_DOUBLE_EQ(didodevo::Cents(1.004), 1.00);
  EXPECT_DOUBLE_EQ(didodevo::Cents(0.005), 0.01);
}

TEST(Money, TheLargestValueComesFromTheColumnsDescription) {
  struct Case {
    const char* name;
    const peldll::TableDesc& table;
    const char* column;
    double most;
  };
  const Case cases[] = {
      {"a stock level amount, N 10.2", didodevo::STOCK::Description(), "CTS1", 9999999.99},
      {"the stock purchase cost, N 12.2", didodevo::STOCK::Description(), "PURCHASE", 999999999.99},
      {"a special stock price, N 7.2", didodevo::SPECIALPRICE::Description(), "SHEETS", 9999.99},
      {"a service price cell, N 7.2", didodevo::SERVICE::Description(), "TOUGH95", 9999.99},
      {"a column name in any case", didodevo::SPECIALPRICE::Description(), "igutough", 9999.99},
      {"no such column holds nothing", didodevo::SPECIALPRICE::Description(), "NOSUCH", 0},
      {"a text column holds no number", didodevo::SPECIALPRICE::Description(), "PRODUCT", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ColumnMax(c.table, c.column), c.most) << c.name;
  EXPECT_DOUBLE_EQ(ColumnMax(8, 3), 9999.999);
  EXPECT_DOUBLE_EQ(ColumnMax(4, 0), 9999);
}

// The client's service (and stock) price level is its column, 2 when the
// column is 0; every reader takes it through this one rule.
TEST(Money, PriceLevelIsTheColumnOrTwoWhenZero) {
  struct Case {
    double column;
    int level;
  };
  const Case cases[] = {{0, 2}, {1, 1}, {2, 2}, {5, 5}, {9, 9}, {10, 10}, {-1, -1}, {3.0, 3}};
  for (const Case& c : cases) EXPECT_EQ(didodevo::PriceLevel(c.column), c.level) << c.column;
}

}  // namespace
