// An item's size against the sizes its stock is kept in.
#include "didodevo/orders/size_checks.h"

#include <gtest/gtest.h>

namespace didodevo::orders::items {
namespace {

// Runs each cut size through both checks against the same stock list, so a row states whether the
// piece fits some size and whether it equals one. A 3000 x 2000 piece fits only the 3660 x 2440
// sheet and matches neither.
TEST(SizeChecks, FitsAndMatchesEitherWayRound) {
  const std::vector<StockSize> sheets = {{2440, 1830}, {3660, 2440}};
  const std::vector<StockSize> lengths = {{5800, 0}, {6500, 0}};
  struct Case {
    const char* name;
    int length, width;
    const std::vector<StockSize>* sizes;
    bool fits, matches;
  } const cases[] = {
      {"fits the second size", 3000, 2000, &sheets, true, false},
      {"fits turned", 2000, 3000, &sheets, true, false},
      {"fits none", 3700, 1000, &sheets, false, false},
      {"exactly the first size", 2440, 1830, &sheets, true, true},
      {"the first size turned", 1830, 2440, &sheets, true, true},
      {"length stock of a kept length", 6500, 0, &lengths, true, true},
      {"length stock too long", 6600, 0, &lengths, false, false},
      {"a width of 0 compares the lengths only", 3660, 0, &sheets, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MAXIMUMSIZECHECK(c.length, c.width, *c.sizes), c.fits) << c.name;
    EXPECT_EQ(STOCKSIZECHECK(c.length, c.width, *c.sizes), c.matches) << c.name;
  }
  // With no sizes listed the two answers part: nothing limits the piece, so 9999 x 9999 fits, but
  // there is nothing for it to match.
  EXPECT_TRUE(MAXIMUMSIZECHECK(9999, 9999, {}));
  EXPECT_FALSE(STOCKSIZECHECK(2440, 1830, {}));
}

}  // namespace
}  // namespace didodevo::orders::items
