/*
 * Feeds literal inputs to the pricing functions and compares the results with worked figures,
 * without opening a table or a window. The larger tests walk a local array of cases and stream the
 * case's name or input into the message, so a failure points at its row. Checks use EXPECT, so one
 * wrong row does not hide the rows after it. Some functions are also tested chained: a discounted
 * amount goes on to the rounding, and an edge code is paired with its complement. The tests share
 * no state and can run in any order.
 */
#include "didodevo/pricing/price_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace didodevo::pricing {
namespace {

// Rows are filled by position, so a field added in the middle shifts the numbers after it, and
// doubles would still compile.
struct PcCase {
  const char* name;
  // Amount first, then the percentage taken off it; a negative percentage adds to the amount.
  double v, p;
  double want;
};

TEST(PriceRules, DiscountFromLevelTwo) {
  // The result is v * (1 - p / 100), floored at 0. So 40 at -150 becomes 40 * 2.5 = 100, while 100
  // at 150 would be -50 and gives 0.
  const PcCase cases[] = {
      {"empty amount", 0, 10, 0},
      {"ten per cent off", 100, 10, 90},
      {"negative percentage is a markup", 100, -25, 125},
      {"over 100 per cent floors at 0", 100, 150, 0},
      {"exactly 100 per cent", 100, 100, 0},
      {"retail -150", 40, -150, 100},
      {"not rounded", 10, 33, 6.7},
      {"negative amount gives 0", -5, 10, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(DBSETPCROUND(c.v, c.p), c.want) << c.name;
  // 47.31 * 0.95 is 44.9445. Rounding to cents would give 44.94, which misses by 0.0045 and fails
  // the 1e-9 tolerance.
  EXPECT_NEAR(DBSETPCROUND(47.31, 5), 44.9445, 1e-9) << "no rounding inside";
}

struct IncCase {
  const char* name;
  double v, p;
  // Picks the step the raised amount goes up to: 2 is 0.10, 3 is 0.20, 4 is 0.50 and 5 is 1.00.
  // Other values, negative ones included, round to the nearest cent instead.
  int code;
  double want;
};

TEST(PriceRules, RaiseAndRoundingCodes) {
  // The percentage is applied before the rounding: 47.31 plus 10 per cent is 52.041, which goes up
  // to 52.10, whereas rounding first would give 47.40 and then 52.14. An amount already on a
  // multiple must stay there, so the step up has to tolerate binary noise. The same holds for
  // 2.675, which is stored slightly below its decimal value yet must give 2.68.
  const IncCase cases[] = {
      {"zero amount", 0, 10, 2, 0},
      {"negative amount", -5, 0, 1, 0},
      {"code 2 on a multiple", 12.30, 0, 2, 12.30},
      {"code 5 raises cents", 12.01, 0, 5, 13.00},
      {"code 5 keeps whole dollars", 12.00, 0, 5, 12.00},
      {"code 4 raises to 50", 12.26, 0, 4, 12.50},
      {"code 1 with ten per cent", 100, 10, 1, 110.00},
      {"code 0 rounds to cents", 33.3333, 0, 0, 33.33},
      {"code 1 rounds to cents", 33.3333, 0, 1, 33.33},
      {"code 2", 12.34, 0, 2, 12.40},
      {"code 3", 12.34, 0, 3, 12.40},
      {"code 3 odd tens", 12.41, 0, 3, 12.60},
      {"code 3 on a multiple", 12.40, 0, 3, 12.40},
      {"code 4", 12.34, 0, 4, 12.50},
      {"code 4 above half", 12.51, 0, 4, 13.00},
      {"code 4 on half", 12.50, 0, 4, 12.50},
      {"code 5", 12.34, 0, 5, 13.00},
      {"code 5 on 142.01", 142.01, 0, 5, 143.00},
      {"code above 5 rounds to cents", 12.34, 0, 9, 12.34},
      {"negative code rounds to cents", 12.345, 0, -1, 12.35},
      {"half cent away from zero", 2.675, 0, 1, 2.68},
      {"percentage then code", 47.31, 10, 2, 52.10},
      {"huge percentage", 10, 1000, 1, 110},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(PERCENTAGEINCREASE(c.v, c.p, c.code), c.want) << c.name;
}

TEST(PriceRules, RippleExampleFromLevelTwo) {
  // Retail -10 %, level 3 5 % off, rounding to ten cents, base 47.31.
  EXPECT_DOUBLE_EQ(PERCENTAGEINCREASE(DBSETPCROUND(47.31, -10), 0, 2), 52.10);
  // The discount hands over 44.9445 unrounded, and code 2 then takes it up to 45.00. The
  // percentage of 0 leaves only the rounding at work.
  EXPECT_DOUBLE_EQ(PERCENTAGEINCREASE(DBSETPCROUND(47.31, 5), 0, 2), 45.00);
}

// The expected value is a / b * c, rounded to dec places, then held between 0 and max. A zero
// divisor gives 0 rather than infinity.
struct CalcCase {
  const char* name;
  double a, b, c;
  // Zero means no rounding at all, not rounding to whole numbers: 2 / 3 * 100 stays 66.666...
  // instead of becoming 67.
  int dec;
  double max;
  double want;
};

TEST(PriceRules, CalcNumericCapsToTheColumnOnly) {
  const double amountMax = ColumnMax(10, 2);
  // The cap depends on the column passed in, not on the size of the amount. 5000 / 100 * 300 is
  // 15000, which is kept under the N 10.2 maximum and cut to 9999.99 under N 7.2. 500 at 300 per
  // cent is 1500 and fits even the narrow column.
  const CalcCase cases[] = {
      {"zero divisor", 100, 0, 10, 2, amountMax, 0},
      {"zero a", 0, 3, 100, 2, amountMax, 0},
      {"zero c", 5, 3, 0, 2, amountMax, 0},
      {"two thirds", 2, 3, 100, 2, amountMax, 66.67},
      {"no decimals keeps fraction", 2, 3, 100, 0, amountMax, 200.0 / 3},
      {"negative floors at 0", -50, 100, 10, 2, amountMax, 0},
      // An amount above 9999.99 is a price, not an overflow.
      {"5 % of 12000 is 600", 12000, 100, 5, 2, amountMax, 600},
      {"25 % of 50000 is 12500", 50000, 100, 25, 2, amountMax, 12500},
      {"300 % of 5000", 5000, 100, 300, 2, amountMax, 15000},
      {"capped at the amount column", 9000000, 100, 200, 2, amountMax, 9999999.99},
      {"capped at a narrow column", 500, 100, 300, 2, ColumnMax(7, 2), 1500},
      {"capped at N 7.2", 5000, 100, 300, 2, ColumnMax(7, 2), 9999.99},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(CALCNUMERIC(c.a, c.b, c.c, c.dec, c.max), c.want) << c.name;
  // Leaves out the cap argument. 12500 lies above the 9999.99 of an N 7.2 column, so a narrower
  // default would show here.
  EXPECT_DOUBLE_EQ(CALCNUMERIC(50000, 100, 25, 2), 12500) << "default cap is the amount column's";
}

TEST(PriceRules, PercentageOfAndMarkupFloor) {
  // 200 / 1 * 100 is 20000, which is more than the percentage column can hold and so is cut to
  // 9999.99.
  EXPECT_DOUBLE_EQ(CALCNUMERIC1002(200, 1), 9999.99) << "percent column cap";
  EXPECT_DOUBLE_EQ(CALCNUMERIC1002(50, 200), 25);
  EXPECT_DOUBLE_EQ(CALCNUMERIC1002(-20, 100), 0);
  EXPECT_DOUBLE_EQ(CALCNUMERIC1002(20, 0), 0);
  EXPECT_DOUBLE_EQ(SETNEGATIVE(5, 8), 0);
  // The plain difference is -6, which a floor on the result alone would turn into 0. The expected
  // 4 comes from raising -10 to 0 before -4 is subtracted.
  EXPECT_DOUBLE_EQ(SETNEGATIVE(-10, -4), 4);
  EXPECT_DOUBLE_EQ(SETNEGATIVE(9, 4), 5);
  EXPECT_DOUBLE_EQ(SETNEGATIVE(4, 4), 0);
  EXPECT_DOUBLE_EQ(WholePercent(12.5), 12);
  // The fraction is cut off towards zero; rounding down would give -13.
  EXPECT_DOUBLE_EQ(WholePercent(-12.5), -12);
  EXPECT_DOUBLE_EQ(WholePercent(12.999), 12);
}

TEST(PriceRules, ColumnMaxima) {
  // The decimal point takes one place of the width: 10 wide with 2 decimals leaves 7 whole digits.
  // With no decimals there is no point, so a width of 4 holds 9999.
  EXPECT_DOUBLE_EQ(ColumnMax(10, 2), 9999999.99);
  EXPECT_DOUBLE_EQ(ColumnMax(8, 3), 9999.999);
  EXPECT_DOUBLE_EQ(ColumnMax(7, 2), 9999.99);
  EXPECT_DOUBLE_EQ(ColumnMax(4, 0), 9999);
}

TEST(PriceRules, ThicknessBands) {
  // Each limit belongs to the band it closes: 7 is still band 1 and 7.001 is band 2. The last two
  // limits are equal, so band 4 ends at 25 and anything thicker is band 5.
  const std::array<double, 5> limits{7, 13, 19, 25, 25};
  const struct {
    double t;
    int band;
  } cases[] = {{0, 1}, {4, 1}, {7, 1}, {7.001, 2}, {13, 2}, {13.5, 3}, {19, 3}, {25, 4}, {25.001, 5}, {100, 5}};
  // The thickness of 100 is above every limit and still gives 5, so the last band is open ended.
  for (const auto& c : cases) EXPECT_EQ(STOCKTHICKGET(c.t, limits), c.band) << c.t;
  EXPECT_EQ(STOCKTHICKGET(50, {7, 13, 19, 25, 99}), 5) << "the fifth limit is not read";
  EXPECT_EQ(BandCode(3), "3");
}

struct EdgeCase {
  int code;
  double length, width;
  // Filled in the order short edges, long edges, units, length allowance, width allowance.
  EdgeWork want;
};

// Units are metres of worked edge: code 6 takes one short and two long edges, 0.8 + 2 * 1.2 = 3.2.
// Codes outside 1 to 8 fall back to all four edges, giving 4.0 like code 8.
TEST(PriceRules, EdgeRuleEveryCode) {
  // 1200 long by 800 wide, 3 mm per edge: a short edge (800) lengthens the
  // length, a long edge (1200) widens the width.
  const EdgeCase cases[] = {
      {1, 1200, 800, {1, 0, 0.8, 3, 0}},
      {2, 1200, 800, {0, 1, 1.2, 0, 3}},
      {3, 1200, 800, {2, 0, 1.6, 6, 0}},
      {4, 1200, 800, {0, 2, 2.4, 0, 6}},
      {5, 1200, 800, {1, 1, 2.0, 3, 3}},
      {6, 1200, 800, {1, 2, 3.2, 3, 6}},
      {7, 1200, 800, {2, 1, 2.8, 6, 3}},
      {8, 1200, 800, {2, 2, 4.0, 6, 6}},
      {0, 1200, 800, {2, 2, 4.0, 6, 6}},
      {9, 1200, 800, {2, 2, 4.0, 6, 6}},
      {-3, 1200, 800, {2, 2, 4.0, 6, 6}},
      // Width the long side: allowances swap dimensions.
      {6, 800, 1200, {1, 2, 3.2, 6, 3}},
      {1, 800, 1200, {1, 0, 0.8, 0, 3}},
      // A square takes the width as the long side.
      {1, 1000, 1000, {1, 0, 1.0, 0, 3}},
      {2, 1000, 1000, {0, 1, 1.0, 3, 0}},
  };
  for (const auto& c : cases) {
    const EdgeWork got = EdgeRule(c.code, c.length, c.width, 3);
    EXPECT_EQ(got.shortEdges, c.want.shortEdges) << c.code << " " << c.length;
    EXPECT_EQ(got.longEdges, c.want.longEdges) << c.code << " " << c.length;
    // Units are sums of fractional metres, so they get a tolerance; the edge counts and allowances
    // are whole numbers here and are compared exactly.
    EXPECT_NEAR(got.units, c.want.units, 1e-12) << c.code << " " << c.length;
    EXPECT_EQ(got.lengthAllowance, c.want.lengthAllowance) << c.code << " " << c.length;
    EXPECT_EQ(got.widthAllowance, c.want.widthAllowance) << c.code << " " << c.length;
  }
  EXPECT_EQ(EdgeRule(8, 1200, 800, 0).lengthAllowance, 0);
}

TEST(PriceRules, ComplementaryEdgesAndToughened) {
  // Indexed by code. Code 8 already works every edge, so 0 is left over, while -1 marks a code
  // that has no complement.
  const int want[] = {-1, 6, 7, 4, 3, 5, 1, 2, 0, -1};
  for (int code = 0; code <= 9; ++code) EXPECT_EQ(ComplementaryEdges(code), want[code]) << code;
  // Processed plus remaining edges always make the whole item.
  for (int code = 1; code <= 7; ++code) {
    // Code 1 works one short edge and its complement 6 works one short and two long, making two of
    // each. Code 8 stays out of this loop because EdgeRule reads its complement 0 as all four
    // edges, and the sums would be 4.
    const EdgeWork a = EdgeRule(code, 1200, 800, 1);
    const EdgeWork b = EdgeRule(ComplementaryEdges(code), 1200, 800, 1);
    EXPECT_EQ(a.shortEdges + b.shortEdges, 2) << code;
    EXPECT_EQ(a.longEdges + b.longEdges, 2) << code;
  }
  // Either argument is enough by itself: a nonzero first value or a true second one.
  EXPECT_TRUE(IsToughenedItem(3, false));
  EXPECT_TRUE(IsToughenedItem(0, true));
  EXPECT_FALSE(IsToughenedItem(0, false));
}

struct CostCase {
  const char* name;
  // Rows name the fields they set; those left out keep the defaults of CostInput, so a change of
  // default can alter the meaning of a row.
  CostInput in;
  // In order: the cost, the units charged, and whether a cost was worked out. When the last is
  // false, the cost that came in is handed back.
  CostResult want;
};

TEST(PriceRules, CostEveryMethod) {
  // Each, area and lineal costs are rate * units * pieces. For area and lineal the minimum lifts
  // the units of one piece: 0.3 becomes 0.5, so 12.5 * 0.5 * 4 = 25. For percentages it is an
  // amount of money: 10 per cent of 250 is 25, raised to 30, with units left at 1. Document kinds
  // 1 and 3 apply a minimum and kind 0 does not.
  const CostCase cases[] = {
      {"each", {.method = kEach, .rate = 5, .units = 3, .pieces = 2, .cost = 7}, {30, 3, true}},
      {"each without units keeps the cost",
       {.method = kEach, .rate = 5, .units = 0, .pieces = 2, .cost = 7},
       {7, 0, false}},
      {"each without rate keeps the cost",
       {.method = kEach, .rate = 0, .units = 3, .pieces = 2, .cost = 7},
       {7, 3, false}},
      {"each without pieces keeps the cost",
       {.method = kEach, .rate = 5, .units = 3, .pieces = 0, .cost = 7},
       {7, 3, false}},
      {"each takes no minimum",
       {.method = kEach, .rate = 5, .units = 1, .pieces = 1, .minimum = 10, .docKind = 1},
       {5, 1, true}},
      {"flat per item", {.method = kFlatPerItem, .rate = 40, .units = 1, .pieces = 1}, {40, 1, true}},
      {"flat takes no minimum",
       {.method = kFlatPerItem, .rate = 40, .units = 1, .pieces = 1, .minimum = 99, .docKind = 1},
       {40, 1, true}},
      {"area raised to the minimum",
       {.method = kArea, .rate = 12.5, .units = 0.3, .pieces = 4, .minimum = 0.5, .docKind = 1},
       {25, 0.5, true}},
      {"area no minimum", {.method = kArea, .rate = 12.5, .units = 0.3, .pieces = 4, .docKind = 1}, {15, 0.3, true}},
      {"area minimum ignored outside orders and quotes",
       {.method = kArea, .rate = 12.5, .units = 0.3, .pieces = 4, .minimum = 0.5, .docKind = 0},
       {15, 0.3, true}},
      {"area minimum on quotes",
       {.method = kArea, .rate = 12.5, .units = 0.3, .pieces = 4, .minimum = 0.5, .docKind = 3},
       {25, 0.5, true}},
      {"area above the minimum",
       {.method = kArea, .rate = 10, .units = 0.8, .pieces = 2, .minimum = 0.5, .docKind = 1},
       {16, 0.8, true}},
      {"lineal raised to the minimum",
       {.method = kLineal, .rate = 2, .units = 1.5, .pieces = 3, .minimum = 2, .docKind = 1},
       {12, 2, true}},
      {"lineal without pieces", {.method = kLineal, .rate = 2, .units = 1.5, .pieces = 0, .cost = 4}, {4, 1.5, false}},
      {"nett percentage to the minimum",
       {.method = kItemPercentageNett, .rate = 10, .units = 1, .minimum = 30, .docKind = 1, .itemNett = 250},
       {30, 1, true}},
      {"nett percentage not an order",
       {.method = kItemPercentageNett, .rate = 10, .units = 1, .minimum = 30, .docKind = 0, .itemNett = 250},
       {25, 1, true}},
      {"gross percentage",
       {.method = kItemPercentageGross, .rate = 12.5, .units = 1, .itemDebit = 333.33, .itemNett = 1},
       {41.67, 1, true}},
      {"order percentage ignores pieces",
       {.method = kOrderPercentage, .rate = 2, .units = 1, .pieces = 0, .orderCost = 1500},
       {30, 1, true}},
      {"negative minimum is none",
       {.method = kItemPercentageNett, .rate = 10, .units = 1, .minimum = -5, .docKind = 1, .itemNett = 100},
       {10, 1, true}},
      {"zero cost box",
       {.method = kEach, .rate = 5, .units = 3, .pieces = 2, .zeroCost = true, .cost = 0},
       {0, 3, false}},
      {"zero cost box keeps a cost it did not make",
       {.method = kEach, .rate = 5, .units = 3, .pieces = 2, .zeroCost = true, .cost = 7.25},
       {7.25, 3, false}},
      {"zero cost box stops a percentage too",
       {.method = kItemPercentageNett, .rate = 10, .units = 1, .itemNett = 100, .zeroCost = true, .cost = 4},
       {4, 1, false}},
      {"unknown method as each", {.method = 9, .rate = 5, .units = 3, .pieces = 2}, {30, 3, true}},
      {"negative rate is a credit", {.method = kEach, .rate = -5, .units = 1, .pieces = 2}, {-10, 1, true}},
  };
  for (const auto& c : cases) {
    const CostResult got = COSTCALCULATE(c.in);
    EXPECT_DOUBLE_EQ(got.cost, c.want.cost) << c.name;
    EXPECT_DOUBLE_EQ(got.units, c.want.units) << c.name;
    // Tells a computed cost from one merely kept, which the amount alone cannot show when the two
    // happen to be equal.
    EXPECT_EQ(got.changed, c.want.changed) << c.name;
  }
}

TEST(PriceRules, StartingUnitsByMethod) {
  // Zero units make COSTCALCULATE keep the cost it is given, so this method costs nothing new
  // until units are filled in.
  EXPECT_EQ(UnitsForMethod(kEach, 4, 0.96).units, 0);
  // One piece although 4 are passed in, so the flat rate is charged once per item and not once per
  // piece.
  EXPECT_EQ(UnitsForMethod(kFlatPerItem, 4, 0.96).pieces, 1);
  EXPECT_EQ(UnitsForMethod(kFlatPerItem, 4, 0.96).units, 1);
  // The third argument becomes the units for one piece, and the piece count is kept to multiply
  // it.
  EXPECT_DOUBLE_EQ(UnitsForMethod(kArea, 4, 0.96).units, 0.96);
  EXPECT_EQ(UnitsForMethod(kArea, 4, 0.96).pieces, 4);
  EXPECT_EQ(UnitsForMethod(kItemPercentageNett, 4, 0.96).units, 1);
  EXPECT_EQ(UnitsForMethod(kLineal, 4, 0.96).units, 0);
}

TEST(PriceRules, ServiceLevelsFromLevelTwo) {
  // The first percentage makes level 1 and the other seven make levels 3 to 9; level 2 is the base
  // price itself and takes none.
  const std::array<double, 8> pc{-150, 10, 20, 0, 100, 150, 33.333, -5};
  const auto levels = DeriveServiceLevels(40, pc);
  // Each level is worked from 40 and not from the level before it: -150 gives 100, 20 gives 32,
  // and 33.333 gives 26.6668, rounded to 26.67. 100 and 150 both end at 0.
  const std::array<double, 9> want{100, 40, 36, 32, 40, 0, 0, 26.67, 42};
  for (int l = 0; l < 9; ++l) EXPECT_DOUBLE_EQ(levels[l], want[l]) << "level " << l + 1;
  // A negative level 2 is no price: nothing turns positive above 100 %.
  for (double v : DeriveServiceLevels(-20, pc)) EXPECT_EQ(v, 0);
  for (double v : DeriveServiceLevels(0, pc)) EXPECT_EQ(v, 0);
}

}  // namespace
}  // namespace didodevo::pricing
