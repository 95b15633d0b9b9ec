// The selection data: glass type bits and weights of the stock, the span
// curve and its aspect-ratio bands. Expected values are worked out by hand
// from the rules: 2.5 kg/m2 per millimetre of the thickness band, and
// span = K1 * (p + K2)^K3 + K4 rounded down.
#include <gtest/gtest.h>

#include "peldll/tables/corvan_glass_stock.h"
#include "peldll/tables/span1288.h"
#include "table_fixture.h"

namespace peldll {
namespace {

using runtime::Value;
using testing::TableFolders;

// A stock table with one row per (GTYPEN, THICK) given, without its index.
void MakeStock(const TableFolders& f, const std::vector<std::pair<double, double>>& rows) {
  xbase::TableSpec spec = CGStock::Description().Spec();
  spec.indexes.clear();
  xbase::Table t;
  ASSERT_TRUE(xbase::Table::Create(f.data + "cgstock.dbf", spec).ok());
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  ASSERT_TRUE(t.open(f.data + "cgstock.dbf", exclusive).ok());
  int ref = 0;
  for (const auto& [bits, thick] : rows) {
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.fieldPut("PRODUCTREF", ++ref));
    ASSERT_TRUE(t.fieldPut("GTYPEN", bits));
    ASSERT_TRUE(t.fieldPut("THICK", thick));
  }
  ASSERT_TRUE(t.commit().ok());
}

TEST(CorvanGlassStock, EachTestReadsItsOwnBit) {
  struct Case {
    double bits;
    uint32_t expectTrue;  // the tests answering true, as their bits
  };
  const Case cases[] = {
      {5, kAnnealed | kToughened}, {4096, kLaminatedD}, {8191, 8191}, {0, 0}, {16, kWired}, {8192, 0}};
  TableFolders f;
  std::vector<std::pair<double, double>> rows;
  for (const Case& c : cases) rows.emplace_back(c.bits, 6);
  MakeStock(f, rows);
  CorvanGlassStock t;
  ASSERT_TRUE(t.isOpen());
  using Test = bool (CorvanGlassStock::*)();
  const std::pair<uint32_t, Test> tests[] = {
      {kAnnealed, &CorvanGlassStock::ShowAnnealed},
      {kLaminated, &CorvanGlassStock::ShowLaminated},
      {kToughened, &CorvanGlassStock::ShowToughened},
      {kHeatStrengthened, &CorvanGlassStock::ShowHeatStrengthened},
      {kWired, &CorvanGlassStock::ShowWired},
      {kPatterned, &CorvanGlassStock::ShowPatterned},
      {kObscure, &CorvanGlassStock::ShowObscure},
      {kLowEnergy, &CorvanGlassStock::ShowLowEnergy},
      {kMirror, &CorvanGlassStock::ShowMirror},
      {kVBMirror, &CorvanGlassStock::ShowVBMirror},
      {kToughenedLam, &CorvanGlassStock::ShowToughenedLam},
      {kHeatStrengthenedLam, &CorvanGlassStock::ShowHeatStrengthenedLam},
      {kLaminatedD, &CorvanGlassStock::ShowLaminatedD},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(t.GTYPEN(), c.bits);
    for (const auto& [bit, test] : tests) {
      EXPECT_EQ((t.*test)(), (c.expectTrue & bit) != 0) << "GTYPEN " << c.bits << ", bit " << bit;
    }
    t.skip();
  }
  ASSERT_TRUE(t.eof());
  for (const auto& [bit, test] : tests) EXPECT_FALSE((t.*test)()) << "at end of file every test is false";
}

TEST(CorvanGlassStock, WeightsOfAPaneAndOfASquareMetre) {
  struct Case {
    const char* rule;
    double thick;
    double width;
    double height;
    double pane;
    double metre;
  };
  const Case cases[] = {
      {"6 mm: 15 kg/m2, 1000 x 500 is 0.5 m2", 6, 1000, 500, 7.5, 15},
      {"900 x 600 is 0.54 m2", 6, 900, 600, 8.1, 15},
      {"a zero width weighs nothing", 6, 0, 2000, 0, 15},
      {"a zero height weighs nothing", 6, 1500, 0, 0, 15},
      {"10.38 laminated is in the 10.76 band", 10.38, 1000, 1000, 25, 25},
      {"sizes are whole millimetres", 6, 1000.9, 500.7, 7.5, 15},
      {"one negative size gives a negative weight", 6, -1000, 500, -7.5, 15},
      {"two negative sizes a positive one", 6, -1000, -500, 7.5, 15},
      {"4 mm, 0.123456 m2 rounds to 4 decimals", 4, 123456, 1, 1.2346, 10},
  };
  TableFolders f;
  std::vector<std::pair<double, double>> rows;
  for (const Case& c : cases) rows.emplace_back(1, c.thick);
  MakeStock(f, rows);
  CorvanGlassStock t;
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(t.WeightActual(c.width, c.height), c.pane) << c.rule;
    EXPECT_DOUBLE_EQ(t.WeightMetre(), c.metre) << c.rule;
    t.skip();
  }
  EXPECT_DOUBLE_EQ(t.WeightMetre(), 5) << "no row: THICK reads 0, the thinnest band";
}

TEST(CGStock, GtypenWriteNeedsTheRowLock) {
  TableFolders f;
  MakeStock(f, {{1, 6}});
  CGStock t;
  EXPECT_FALSE(t.GTYPEN(5)) << "a shared table changes only under a lock";
  ASSERT_TRUE(t.table().lockRecord());
  EXPECT_TRUE(t.GTYPEN(5));
  t.table().unlock();
  EXPECT_EQ(t.GTYPEN(), 5);
}

TEST(Span1288, AspectRatioBands) {
  struct Case {
    double a;
    double b;
    const char* band;
  };
  const Case cases[] = {
      {1000, 1000, "100"},     {1000, 999, "125"},  {1250, 1000, "125"}, {1000, 1250, "125"}, {12500.4, 10000, "125"},
      {12500.6, 10000, "150"}, {1500, 1000, "150"}, {1750, 1000, "175"}, {2000, 1000, "200"}, {2500, 1000, "250"},
      {3000, 1000, "300"},     {3001, 1000, "500"}, {5000, 1000, "500"}, {5001, 1000, "000"}, {1000, 0, "000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Span1288::BandCode(Span1288::AspectRatio(c.a, c.b)), c.band) << c.a << " x " << c.b;
  }
  EXPECT_EQ(Span1288::BandCode(0), "000") << "glass on two edges";
  EXPECT_DOUBLE_EQ(Span1288::AspectRatio(1000, 3000), 3);
  EXPECT_DOUBLE_EQ(Span1288::AspectRatio(3, 7), 2.3333);
}

TEST(Span1288, SpanCurve) {
  struct Case {
    const char* rule;
    double p, k1, k2, k3, k4;
    double span;
  };
  const Case cases[] = {
      // w = 2: 1000 / sqrt(2) + 100 = 807.106...
      {"power curve", 1.5, 1000, 0.5, -0.5, 100, 807},
      // w = -2: 1000 * -(2^-0.5) + 2000 = 1292.89...
      {"negative w takes the power of |w| negated", 0.5, 1000, -2.5, -0.5, 2000, 1292},
      // w = 0 with a positive power: K4
      {"w of 0", 1, 1000, -1, 2, 1500, 1500},
      // -100 * 2.5 + 3000
      {"straight line", 2.5, -100, 0, 1, 3000, 2750},
      // 1000 * 1.5^-1 = 666.67: rounded down, not to nearest
      {"rounded down", 1.5, 1000, 0, -1, 0, 666},
      // 100 * -(1.5) + 0 = -150
      {"negative span stays negative", -1.5, 100, 0, 1, 0, -150},
  };
  for (const Case& c : cases) EXPECT_EQ(Span1288::SpanCurve(c.p, c.k1, c.k2, c.k3, c.k4), c.span) << c.rule;
}

TEST(Span1288, MaxSpanReadsTheBandsCoefficientsByLowerCaseName) {
  TableFolders f;
  f.Create(Span1288::Description());
  {
    Span1288 t;
    ASSERT_TRUE(t.isOpen());
    EXPECT_TRUE(t.eof()) << "an empty file opens at end of file";
    ASSERT_TRUE(t.table().append());
    ASSERT_TRUE(t.fieldPut("THICK", 6.0));
    ASSERT_TRUE(t.fieldPut("GTYPEN", 1));
    ASSERT_TRUE(t.fieldPut("ASP1150", 1000.0));
    ASSERT_TRUE(t.fieldPut("ASP2150", 0.5));
    ASSERT_TRUE(t.fieldPut("ASP3150", -0.5));
    ASSERT_TRUE(t.fieldPut("ASP4150", 100.0));
    ASSERT_TRUE(t.table().commit().ok());
  }
  Span1288 t;
  ASSERT_FALSE(t.eof());
  EXPECT_EQ(t.fieldGet("asp3150").number(), -0.5);
  EXPECT_EQ(t.MaxSpan(1.5, "150"), 807);
  EXPECT_EQ(t.MaxSpan(1.5, "100"), 0) << "a band without coefficients gives 0";
}

}  // namespace
}  // namespace peldll
