// The span check and its thickness functions on hand-made rows, and the
// housing wind classes, pressures and shielding check.
#include "didodevo/glassselection/span_check.h"

#include <gtest/gtest.h>

#include <cmath>

#include "didodevo/glassselection/standard_tables.h"

namespace {

using namespace didodevo::glassselection;

// Gives all bands the same four factors, so the band picked by the aspect ratio cannot change a
// result in these tests.
SpanRow Row(double thick, int type, double k1, double k2, double k3, double k4) {
  SpanRow r;
  r.thick = thick;
  r.gtypen = type;
  for (auto& band : r.k) band = {k1, k2, k3, k4};
  return r;
}

TEST(SpanBands, TheAspectRatioPicksTheBand) {
  // Each band takes in its upper bound: 1.25 stays in "125" and 1.2501 moves up to "150". Both 0
  // and a ratio past 5 fall to "000", while a negative ratio lands in "100".
  const struct {
    double ar;
    const char* band;
  } cases[] = {{0, "000"}, {5.01, "000"}, {5, "500"},  {1.25, "125"}, {1.2501, "150"},
               {1, "100"}, {0.5, "100"},  {-1, "100"}, {3, "300"},    {2.0001, "250"}};
  for (const auto& c : cases) EXPECT_EQ(BandOf(c.ar), c.band) << c.ar;
}

TEST(SpanGet, TheCurveKeepsTheSignOfItsBaseAndRoundsDown) {
  // -2.03 kPa with K2 = 1: w = -1.03, the signed power.
  EXPECT_DOUBLE_EQ(*SpanGet(Row(6, 1, 1000, 1, 1, 0), -2.03, "100"), std::floor(-1030.0));
  // With K1 = 0 the pressure term vanishes and K4 alone is rounded. Rounding goes down, not toward
  // zero, so -3.2 becomes -4.
  EXPECT_DOUBLE_EQ(*SpanGet(Row(6, 1, 0, 0, 1, 812.9), 1, "000"), 812);
  EXPECT_DOUBLE_EQ(*SpanGet(Row(6, 1, 0, 0, 1, -3.2), 1, "000"), -4);
  // p + K2 = 0 with a negative exponent has no value (no division by zero).
  EXPECT_FALSE(SpanGet(Row(6, 1, 100, -1, -0.5, 0), 1, "100").has_value());
  EXPECT_FALSE(SpanGet(Row(6, 1, 100, 0, 1, 0), 1, "999").has_value());
}

TEST(MinimumThickness, LaminatedWiredAndFloatLists) {
  // A minimum of 0 means that the type and nominal are not listed, as for type 2 at 25 mm. A
  // minimum can also exceed its nominal: type 2 at 4 mm gives 4.6.
  const struct {
    int type;
    double nominal, minimum;
  } cases[] = {{2, 4, 4.6}, {2, 24, 23.4}, {2, 25, 0}, {1, 16, 18}, {4, 30, 0}, {16, 5, 0}, {16, 6, 5}, {8, 3, 2.8}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(MinimumThickness(c.type, c.nominal), c.minimum) << c.type << " " << c.nominal;
}

TEST(SpanCheck, UltimateSpanIsStrictAndServiceabilityReadsTheLastRow) {
  // K1 = 0 fixes the span at K4 = 1000 for any pressure, and 800 / 9.7 = 82.5 is well under 200,
  // so the first two checks turn on the ultimate test alone.
  const SpanRow row = Row(6, 1, 0, 0, 1, 1000);
  const SpanRow last = Row(10, 1, 0, 0, 1, 200);  // ratio limit 200 against 9.7 mm
  EXPECT_FALSE(SpanCheck(row, last, 1, 1, 1, 800, 1000, 1, 1, 1)) << "size 2 equal to the span fails";
  EXPECT_TRUE(SpanCheck(row, last, 1, 1, 1, 800, 999, 1, 1, 1));
  // The serviceability test uses the shorter side whichever argument holds it.
  EXPECT_TRUE(SpanCheck(row, last, 1, 1, 1, 1940, 999, 1, 1, 1)) << "999 / 9.7 passes where 1940 / 9.7 = 200 would not";
  EXPECT_FALSE(SpanCheck(row, Row(10, 1, 0, 0, 1, 100), 1, 1, 1, 2000, 999, 1, 1, 1)) << "999 / 9.7 = 103 >= 100";
  // A negative factor turns a negative span into a limit: -1000 x -1.35.
  const SpanRow negative = Row(6, 1, 1000, 1, 1, 0);  // -2.03 kPa gives -1030
  // The product 1390.5 is cut to 1390 before the strict comparison, so 1389 passes and 1390 fails
  // although it is below 1390.5.
  EXPECT_TRUE(SpanCheck(negative, last, -2.03, 0.61, 1, 800, 1389, -1.35, 1, 1)) << "limit 1390.5 made whole";
  EXPECT_FALSE(SpanCheck(negative, last, -2.03, 0.61, 1, 800, 1390, -1.35, 1, 1));
  // No minimum thickness for the last row's type and nominal: not passed.
  EXPECT_FALSE(SpanCheck(row, Row(30, 1, 0, 0, 1, 5000), 1, 1, 1, 800, 900, 1, 1, 4));
  // A row of its own serves both tests.
  EXPECT_TRUE(SpanCheck(row, row, 1, 1, 1, 50, 900, 1, 1, 1));
}

TEST(WindLoadingSpanCheck, FirstPassingRowPerTypeInRecordOrder) {
  // The 4 mm row spans only 500 and fails; 6 mm then takes the annealed place, so the 8 mm row is
  // passed over. Type 2048 is reported as laminated under code 2.
  const std::vector<SpanRow> rows = {Row(4, 1, 0, 0, 1, 500), Row(6, 1, 0, 0, 1, 2000), Row(8, 1, 0, 0, 1, 3000),
                                     Row(6.38, 2048, 0, 0, 1, 2000), Row(10, 4, 0, 0, 1, 9000)};
  const std::vector<WindRow> list = WindLoadingSpanCheck(rows, 1, 1, 1, 1, 1.2, 1000, 1200);
  EXPECT_EQ(list, (std::vector<WindRow>{
                      {"6.00", "Annealed Glass", 1}, {"6.38", "Laminated Glass", 2}, {"10.00", "Toughened Glass", 4}}));
  EXPECT_TRUE(WindLoadingSpanCheck({}, 1, 1, 1, 1, 1, 1000, 1000).empty());
}

TEST(HousingWind, ClassesPressuresAndFactors) {
  // The arguments run region, terrain, topography, shielding. All are plain integers, so a swapped
  // pair still compiles.
  EXPECT_EQ(HousingWindClass(80, 84, 90, 87), "N1");
  EXPECT_EQ(HousingWindClass(82, 86, 92, 89), "C4");
  EXPECT_EQ(HousingWindClass(81, 85, 91, 88), "N3");
  EXPECT_EQ(HousingWindClass(80, 86, 94, 89), HousingWindClass(80, 86, 92, 89)) << "T5 as T3";
  EXPECT_EQ(HousingWindClass(83, 84, 90, 88), "") << "no class table for Region D";
  const PressureSet n1 = HousingPressures("N1", false);
  EXPECT_EQ((std::array{n1.serviceability, n1.ultimate, n1.serviceabilityFactor, n1.ultimateFactor}),
            (std::array{0.41, 0.69, 1.0, 1.0}));
  const PressureSet c1 = HousingPressures("C1", false);
  EXPECT_EQ((std::array{c1.serviceability, c1.ultimate, c1.serviceabilityFactor, c1.ultimateFactor}),
            (std::array{0.61, -2.03, 1.0, -1.35}));
  const PressureSet c4 = HousingPressures("C4", true);
  EXPECT_EQ((std::array{c4.serviceability, c4.ultimate, c4.serviceabilityFactor, c4.ultimateFactor}),
            (std::array{-2.72, -8.88, -1.5, -2.0}));
  // An unknown class gets zero pressures but still carries the corner factor -2.0, so the factors
  // alone do not reveal it.
  const PressureSet unknown = HousingPressures("X9", true);
  EXPECT_EQ((std::array{unknown.serviceability, unknown.ultimate, unknown.ultimateFactor}),
            (std::array{0.0, 0.0, -2.0}));
  EXPECT_EQ(HousingGust("N1").ultimate, 34);
  EXPECT_EQ(HousingGust("C4").ultimate, 86);
}

TEST(ShieldCheck, RegionsCAndDRestrictByTopographyAndTerrain) {
  // The order here is shielding, region, terrain, topography, unlike HousingWindClass, where
  // shielding comes last.
  EXPECT_TRUE(ShieldCheck(89, 80, 86, 94));
  EXPECT_FALSE(ShieldCheck(88, 82, 86, 94));
  EXPECT_TRUE(ShieldCheck(87, 82, 86, 94));
  EXPECT_FALSE(ShieldCheck(89, 82, 85, 94));
  EXPECT_TRUE(ShieldCheck(88, 82, 85, 94));
  for (int s : {87, 88, 89}) EXPECT_FALSE(ShieldCheck(s, 83, 84, 94));
  EXPECT_FALSE(ShieldCheck(87, 83, 86, 93));
  EXPECT_TRUE(ShieldCheck(89, 83, 106, 93));
  EXPECT_FALSE(ShieldCheck(88, 83, 85, 92));
}

TEST(StockFits, ToughenedLaminatedBitsMatchEachOther) {
  // The codes are bit sets: 12288 is 8192 + 4096 and 5 is 4 + 1. One shared bit is enough, and
  // 1024 and 8192 also match each other without sharing one. An empty set fits nothing here.
  EXPECT_TRUE(StockFits(8192, 1024));
  EXPECT_TRUE(StockFits(1024, 12288));
  EXPECT_TRUE(StockFits(5, 4));
  EXPECT_FALSE(StockFits(2, 1024));
  EXPECT_FALSE(StockFits(4, 0));
}

TEST(Climb, UnknownRungsReferInsteadOfGuessing) {
  const std::vector<Rung> ladder = {{1.0, "3"}, {kUnknown, "4"}, {13.0, "15"}, {kUnknown, "19"}};
  EXPECT_EQ(Climb(ladder, 1.0).thickness, "3");
  // 1.5 is past the first rung and the next bound is unknown, so the climb stops there; going on
  // to 13.0 would answer "15" although "4" might do. Only a ladder with known bounds can answer
  // kBeyond.
  EXPECT_EQ(Climb(ladder, 1.5).kind, LadderAnswer::kRefer);
  EXPECT_EQ(Climb(ladder, 14).kind, LadderAnswer::kRefer);
  EXPECT_EQ(Climb({{1.0, "3"}, {2.0, "4"}}, 2.5).kind, LadderAnswer::kBeyond);
}

TEST(SpanAllowable, TheSpanFormulaWithoutRoundingDownOrTheSignedPower) {
  // Unlike SpanGet, a case without a value gives 0 here, not an empty result, and -32.9 becomes
  // -32 where rounding down would give -33.
  const struct {
    double k1, k2, k3, k4, pressure;
    long span;
  } cases[] = {
      {1000, 0, 1, 0, 1.5, 1500},    // 1000 * 1.5
      {100, 1, 2, 12.9, 2, 912},     // 100 * 3^2 + 12.9: made whole toward zero
      {-10, 0, 1, 0, 3.29, -32},     // a negative result toward zero, not down
      {500, -1, 0.5, 0, 5, 1000},    // 500 * 4^0.5
      {500, -3, 0.5, 0, 1, 0},       // a negative base with a fractional power has no value
      {1000, 0.5, -1, 0, 1.5, 500},  // 1000 / 2
  };
  for (const auto& c : cases)
    EXPECT_EQ(didodevo::glassselection::SpanAllowable(c.k1, c.k2, c.k3, c.k4, c.pressure), c.span)
        << c.k1 << " * (" << c.pressure << " + " << c.k2 << ")^" << c.k3 << " + " << c.k4;
}

}  // namespace
