// Money's one owner: cents, the largest value of a receiving column read
// from its table's description, and the client's price level.
#include "didodevo/data/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "tests/didodevo/data/data_folder_fixture.h"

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

// One rule says whether a value fits a numeric column: as the column writes
// it, rounded to its decimals, with a minus sign taking a place; the largest
// value it takes is the column's ColumnMax.
TEST(Money, AValueFitsItsColumnAsTheColumnWritesIt) {
  struct Case {
    const char* name;
    double value;
    int width, decimals;
    bool fits;
  };
  const Case cases[] = {
      {"the largest N 8.3", 9999.999, 8, 3, true},
      {"one step past it", 10000, 8, 3, false},
      {"a minus sign takes a place", -999.999, 8, 3, true},
      {"so the negative range is narrower", -1000, 8, 3, false},
      {"the largest N 10.2", 9999999.99, 10, 2, true},
      {"rounded up past the width", 9999999.995, 10, 2, false},
      {"rounded down within it", 9999999.994, 10, 2, true},
      {"a whole column", 9999, 4, 0, true},
      {"a whole column, too wide", 10000, 4, 0, false},
      {"a whole column rounds its value", 9999.4, 4, 0, true},
      {"zero always fits", 0, 1, 0, true},
      {"no width holds nothing", 0, 0, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(didodevo::FitsColumn(c.value, c.width, c.decimals), c.fits) << c.name;
  for (const auto& [width, decimals] : {std::pair{4, 0}, {7, 2}, {8, 3}, {10, 2}, {12, 2}}) {
    const double most = ColumnMax(width, decimals);
    EXPECT_TRUE(didodevo::FitsColumn(most, width, decimals)) << width << "." << decimals;
    EXPECT_FALSE(didodevo::FitsColumn(most + std::pow(10.0, -decimals), width, decimals)) << width << "." << decimals;
  }
}

TEST(Money, AValueFitsAnOpenTablesColumnByItsOwnWidth) {
  didodevo::testing::DataFolder folder;
  folder.Create(didodevo::SPECIALPRICE::Description());
  didodevo::SPECIALPRICE prices;
  ASSERT_TRUE(prices.isOpen());
  EXPECT_TRUE(didodevo::FitsColumn(prices, "SHEETS", 9999.99)) << "N 7.2";
  EXPECT_FALSE(didodevo::FitsColumn(prices, "sheets", 10000));
  EXPECT_FALSE(didodevo::FitsColumn(prices, "NOSUCH", 0)) << "no column takes nothing";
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
