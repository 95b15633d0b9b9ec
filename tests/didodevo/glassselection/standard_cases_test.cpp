// Cases typed from AS 1288's tables as this program was given them: the
// span bands by aspect ratio, the housing wind classes and pressures, every
// bound of Tables 5.2, 5.3 and 7.2 and the value just past it, and the wind
// data of a selection: the sizes it has now, and no pressure read as 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "didodevo/glassselection/selection_tree.h"
#include "didodevo/glassselection/standard_tables.h"
#include "tests/didodevo/glassselection/fixture.h"

namespace standard_cases_test {

using didodevo::glassselection::GlassRow;
using didodevo::glassselection::Row;
using didodevo::glassselection::SelectionTree;
using namespace glassselection_testing;
using Captions = std::vector<std::string>;

::testing::AssertionResult Walk(SelectionTree& tree, const Captions& path, int firstRow = 1) {
  // Captions are clicked on consecutive rows counted from 1. A later firstRow continues a walk
  // already begun: after six captions the next click belongs to row 7.
  for (size_t i = 0; i < path.size(); ++i) {
    const int row = firstRow + static_cast<int>(i);
    if (!tree.click(row, path[i])) return ::testing::AssertionFailure() << "row " << row << " shows no " << path[i];
    // A click can be accepted and still leave a message, so its return value alone does not prove
    // that the step went through. The walk stops at the first such step, leaving the tree where it
    // was refused.
    if (!tree.message().empty()) return ::testing::AssertionFailure() << "refused: " << tree.message();
  }
  return ::testing::AssertionSuccess();
}

// The six captions fill rows 1 to 6 in click order, so index 4 is the topography. Region B, TC 3
// and T2 have to agree with the wind table the tests write, since its one row fills only the T2
// columns.
const Captions kToShielding = {"External",
                               "Other Buildings <= 10m Average Roof Height",
                               "Region B",
                               "Terrain TC 3",
                               "Topography Classification T2",
                               "Shielding Partial"};

// The path is taken by value, so extending kToShielding here leaves the shared constant unchanged
// for the other tests.
Captions Then(Captions path, std::initializer_list<std::string> more) {
  path.insert(path.end(), more);
  return path;
}

// --- span bands

// Annealed rows each carrying a pane in one band only (3 mm in "000", 4 mm
// in "100", 5 in "125", 6 in "150", 8 in "175", 10 in "200", 12 in "250",
// 15 in "300", 19 in "500"), and a 25 mm serviceability row that carries
// every pane.
std::vector<BandSpan> OneBandEach() {
  // The position in this array is also the band's position in BandSpan::span, in the order "000",
  // "100", "125" up to "500". Reordering one without the other would tie a thickness to the wrong
  // band.
  const double thick[9] = {3, 4, 5, 6, 8, 10, 12, 15, 19};
  std::vector<BandSpan> rows;
  for (size_t b = 0; b < 9; ++b) {
    // The empty braces set the other eight spans to zero, so a row can carry the pane in its own
    // band only. The thickness that comes back therefore tells which band was read.
    BandSpan r{thick[b], 1, {}};
    r.span[b] = 99999;
    rows.push_back(r);
  }
  // This row has to stay last, because the serviceability test reads the last row. With a span in
  // each band it never decides which of the thinner rows passes.
  rows.push_back({25, 1, {99999, 99999, 99999, 99999, 99999, 99999, 99999, 99999, 99999}});
  return rows;
}

TEST(SpanBands, TheAspectRatioPicksTheBandThatCarriesThePane) {
  EXPECT_EQ(didodevo::glassselection::BandOf(0), "000");
  EXPECT_EQ(didodevo::glassselection::BandOf(1), "100");
  EXPECT_EQ(didodevo::glassselection::BandOf(1.25), "125");
  EXPECT_EQ(didodevo::glassselection::BandOf(1.2501), "150");
  // A ratio between two bounds goes up to the next one: 2.4 to "250", and 4 to "500" because there
  // is no band between 3 and 5.
  EXPECT_EQ(didodevo::glassselection::BandOf(2.4), "250");
  EXPECT_EQ(didodevo::glassselection::BandOf(4), "500");
  EXPECT_EQ(didodevo::glassselection::BandOf(5), "500");
  EXPECT_EQ(didodevo::glassselection::BandOf(5.01), "000");

  glass_testing::TempFolder folder;
  MakeBandSpanTable(folder.path(), OneBandEach());
  MakeTableA4(folder.path(), {{"B", "TC3", 1.0, 0.5, 3.0, 1.5}});
  // 2084 / 1667 is 1.25015, held as 1.2501 to four places, which is enough to leave band "125".
  // With two supported edges the aspect is 0 whatever the sizes, so 1000 x 1200 reads band "000"
  // and not "125".
  const struct {
    const char* name;
    double height, width;
    const char* support;
    double aspect;
    const char* annealed;
  } cases[] = {
      {"two edges: ratio 0", 1000, 1200, "2 Edge Support", 0, "3.00"},
      {"square: ratio 1", 1000, 1000, "4 Edge Support", 1, "4.00"},
      {"just past 1.25", 1667, 2084, "4 Edge Support", 1.2501, "6.00"},
      {"ratio 2.4", 1000, 2400, "4 Edge Support", 2.4, "12.00"},
      {"ratio 4", 1000, 4000, "4 Edge Support", 4, "19.00"},
      {"past 5: the two-sided band", 1000, 5010, "4 Edge Support", 5.01, "3.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SelectionTree tree(folder.path());
    // The sizes go in before the walk because an external selection computes nothing until both
    // height and width are given.
    tree.setSizes(c.height, c.width);
    ASSERT_TRUE(Walk(tree, Then(kToShielding, {"Windows", c.support})));
    EXPECT_DOUBLE_EQ(tree.aspect(), c.aspect);
    // front() on an empty vector is undefined, so the test has to stop here if no row passed.
    ASSERT_FALSE(tree.windList().empty());
    EXPECT_EQ(tree.windList().front(), (GlassRow{c.annealed, "Annealed Glass", 1}));
    ASSERT_FALSE(tree.glassList().empty());
    // Rows are compared as whole values, and the descriptions differ by list: the glass list has a
    // trailing blank after "Glass" that the wind list does not.
    EXPECT_EQ(tree.glassList().front(), (GlassRow{c.annealed, "Annealed Glass ", 1}));
  }
}

// --- housing wind classes and pressures

TEST(HousingWind, EveryClassOfTheTable) {
  // Rows: terrain and shielding; columns: A T1, A T2, A T3-T5, B ..., C ...
  const struct {
    // Each row holds three regions of three columns, read at r * 3 + column. For region 81,
    // terrain 85, shielding 88 and topography 91 that is 1 * 3 + 1 = 4, the fifth entry, "N3".
    int terrain, shielding;
    const char* classes[9];
  } table[] = {
      {84, 87, {"N1", "N1", "N2", "N2", "N2", "N3", "C1", "C2", "C2"}},
      {84, 88, {"N1", "N2", "N3", "N2", "N3", "N3", "C1", "C2", "C2"}},
      {84, 89, {"N2", "N2", "N3", "N3", "N3", "N4", "C2", "C2", "C3"}},
      {85, 87, {"N1", "N2", "N2", "N2", "N3", "N3", "C1", "C2", "C2"}},
      {85, 88, {"N2", "N3", "N3", "N3", "N3", "N4", "C2", "C2", "C3"}},
      {85, 89, {"N2", "N3", "N3", "N3", "N4", "N4", "C2", "C3", "C3"}},
      {86, 87, {"N2", "N3", "N3", "N3", "N3", "N4", "C2", "C2", "C3"}},
      {86, 88, {"N2", "N3", "N3", "N3", "N4", "N4", "C2", "C3", "C3"}},
      {86, 89, {"N3", "N3", "N4", "N3", "N4", "N5", "C2", "C3", "C4"}},
  };
  const int regions[] = {80, 81, 82};
  for (const auto& row : table) {
    for (int r = 0; r < 3; ++r) {
      // T1, T2, and T3 to T5 (92, 93, 94) all in the third column.
      const std::vector<std::pair<int, int>> topographies = {{90, 0}, {91, 1}, {92, 2}, {93, 2}, {94, 2}};
      for (const auto& [topography, column] : topographies) {
        EXPECT_EQ(didodevo::glassselection::HousingWindClass(regions[r], row.terrain, topography, row.shielding),
                  row.classes[r * 3 + column])
            << "region " << regions[r] << " terrain " << row.terrain << " shielding " << row.shielding << " topography "
            << topography;
      }
    }
  }
  EXPECT_EQ(didodevo::glassselection::HousingWindClass(83, 84, 90, 88), "") << "no table for Region D";
}

TEST(HousingWind, TheTenPressureRowsGeneralAndCorner) {
  // Each factor has the sign of its pressure. A negative pressure can give a negative span, and
  // the negative factor turns that back into a positive limit, so a sign changed in one place
  // needs the same change in the other.
  const struct {
    const char* name;
    double generalS, generalU, cornerS, cornerU;
  } rows[] = {
      {"N1", 0.41, 0.69, -0.61, -1.04},  {"N2", 0.41, 0.96, -0.61, -1.44},  {"N3", 0.61, 1.5, -0.92, -2.25},
      {"N4", 0.91, 2.23, -1.37, -3.35},  {"N5", 1.33, 3.29, -1.99, -4.93},  {"N6", 1.82, 4.44, -2.72, -6.66},
      {"C1", 0.61, -2.03, -0.92, -3.0},  {"C2", 0.91, -3.01, -1.37, -4.47}, {"C3", 1.33, -4.44, -1.99, -6.57},
      {"C4", 1.82, -5.99, -2.72, -8.88},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The first letter settles the ultimate factor: C classes take -1.35 in general areas and -2.0
    // at corners, the others 1 and -1.5. The serviceability factor does not depend on it.
    const bool cyclonic = r.name[0] == 'C';
    const didodevo::glassselection::PressureSet general = didodevo::glassselection::HousingPressures(r.name, false);
    EXPECT_DOUBLE_EQ(general.serviceability, r.generalS);
    EXPECT_DOUBLE_EQ(general.ultimate, r.generalU);
    EXPECT_DOUBLE_EQ(general.serviceabilityFactor, 1);
    EXPECT_DOUBLE_EQ(general.ultimateFactor, cyclonic ? -1.35 : 1);
    const didodevo::glassselection::PressureSet corner = didodevo::glassselection::HousingPressures(r.name, true);
    EXPECT_DOUBLE_EQ(corner.serviceability, r.cornerS);
    EXPECT_DOUBLE_EQ(corner.ultimate, r.cornerU);
    EXPECT_DOUBLE_EQ(corner.serviceabilityFactor, -1.5);
    EXPECT_DOUBLE_EQ(corner.ultimateFactor, cyclonic ? -2.0 : -1.5);
  }
}

// --- table bounds

TEST(HumanImpactTables, Table5p2EveryBoundAndJustPastIt) {
  // A bound belongs to its own thickness. In column 2 an area of 2.1 square metres still gives 6
  // mm, and 2.100001 gives 8 mm.
  const struct {
    const char* thickness;
    double bound[3];
  } table[] = {{"5", {0.3, 1.2, 2.2}}, {"6", {0.9, 2.1, 3.3}}, {"8", {1.8, 3.2, 4.5}},  {"10", {2.7, 4.4, 6}},
               {"12", {4.5, 6.3, 8}},  {"15", {6.3, 8.2, 10}}, {"19", {8.5, 10.3, 12}}, {"25", {12, 13.5, 15}}};
  const Row beyond{"", "Glass Dimensions Are Outside Of Allowable Range For Annealed Glass", 0};
  // Columns are numbered from 1 as the function takes them, hence the column - 1 when reading the
  // array.
  for (int column = 1; column <= 3; ++column) {
    for (size_t i = 0; i < std::size(table); ++i) {
      const double bound = table[i].bound[column - 1];
      SCOPED_TRACE("column " + std::to_string(column) + ", bound " + std::to_string(bound));
      EXPECT_EQ(didodevo::glassselection::Table5p2(column, bound), (Row{table[i].thickness, "Annealed Glass ", 1}));
      // One square millimetre more.
      const Row next = i + 1 < std::size(table) ? Row{table[i + 1].thickness, "Annealed Glass ", 1} : beyond;
      EXPECT_EQ(didodevo::glassselection::Table5p2(column, bound + 1e-6), next);
    }
    // An area of zero is not refused here: it gets the thinnest glass, so a missing size has to be
    // caught before the look-up.
    EXPECT_EQ(didodevo::glassselection::Table5p2(column, 0), (Row{"5", "Annealed Glass ", 1}));
  }
  // Column numbers on either side of 1 to 3 give the out-of-range row, the same answer as an area
  // that is too large.
  EXPECT_EQ(didodevo::glassselection::Table5p2(0, 1), beyond);
  EXPECT_EQ(didodevo::glassselection::Table5p2(4, 1), beyond);
}

TEST(HumanImpactTables, Table5p3EveryBandBoundAndJustPastIt) {
  const char* const tb = "Toughened with Max 2 Vertical But Joints, Max Width 1.2";
  const char* const lb = "Laminated with Max 2 Vertical But Joints, Max Width 1.2";
  // Each band is a complete answer, compared row by row in order, so a new row or a changed order
  // in the function shows up here. From 2800 upwards the annealed and heat strengthened rows are
  // gone.
  const struct {
    double bound;
    std::vector<Row> rows;
  } bands[] = {
      {1200, {{"6", "Annealed", 1}, {"6", "Heat Strengthened", 8}, {"6", "Toughened", 4}, {"6", "Laminated", 2}}},
      {1600, {{"8", "Annealed", 1}, {"8", "Heat Strengthened", 8}, {"6", "Toughened", 4}, {"6", "Laminated", 2}}},
      {2000,
       {{"10", "Annealed", 1},
        {"10", "Heat Strengthened", 8},
        {"6", tb, 4},
        {"8", "Toughened", 4},
        {"6", lb, 2},
        {"8", "Laminated", 2}}},
      {2500,
       {{"10", "Annealed with Max 1 Vertical But Joints, Max Width 1.0", 1},
        {"10", "Heat Strengthened with Max 1 Vertical But Joints, Max Width 1.0", 8},
        {"8", tb, 4},
        {"10", "Toughened", 4},
        {"8", lb, 2},
        {"10", "Laminated", 2}}},
      {2800, {{"10", tb, 4}, {"12", "Toughened", 4}, {"10", lb, 2}, {"12", "Laminated", 2}}},
      {3200, {{"12", tb, 4}, {"15", "Toughened", 4}, {"12", lb, 2}, {"16", "Laminated", 2}}},
      {3600, {{"15", tb, 4}, {"19", "Toughened", 4}, {"16", lb, 2}, {"20", "Laminated", 2}}},
  };
  const std::vector<Row> beyond = {{"", "Glass Dimensions Are Outside Of Allowable Range", 0}};
  for (size_t i = 0; i < std::size(bands); ++i) {
    SCOPED_TRACE("height " + std::to_string(bands[i].bound));
    EXPECT_EQ(didodevo::glassselection::Table5p3(bands[i].bound), bands[i].rows);
    // One millimetre past a bound has to bring the whole list of the next band: 1200 gives
    // annealed 6 mm and 1201 gives 8 mm. Past 3600 a single row without thickness or code remains.
    EXPECT_EQ(didodevo::glassselection::Table5p3(bands[i].bound + 1),
              i + 1 < std::size(bands) ? bands[i + 1].rows : beyond);
  }
}

TEST(BalustradeTables, Table7p2EveryBoundAndOneMillimetrePast) {
  struct Kind {
    const char* description;
    int code;
    const char* beyond;
    std::vector<const char*> thickness;
  };
  // The order of the kinds is the order of the rows Table7p2 returns, since the checks below pick
  // row k for kind k.
  const Kind kinds[] = {
      {"Laminated", 2, "Glass Dimensions Are Outside Of Allowable Range For Laminated", {"8", "10", "12"}},
      {"Toughened",
       4,
       "Glass Dimensions Are Outside Of Allowable Range For Toughened",
       {"6", "8", "10", "12", "15", "19"}},
      {"Laminated Toughened",
       1024,
       "Glass Dimensions Are Outside Of Allowable Range For Laminated Toughened",
       {"8", "10", "12", "16", "20"}},
  };
  // Bounds per load, per kind; 0 where the bound is not held (1.5 kN/m, 19 mm toughened).
  const struct {
    double load;
    // Each list runs parallel to its kind's thickness list, so the two must keep the same length
    // and order.
    std::vector<double> bounds[3];
  } loads[] = {
      {0.35, {{1210, 1490, 1770}, {1420, 1860, 2210, 2550, 2990, 3520}, {1840, 2200, 2530, 3130, 3720}}},
      {0.75, {{820, 1020, 1200}, {1240, 1540, 1830, 2100, 2470, 2910}, {1430, 1810, 2090, 2590, 3080}}},
      {1.5, {{580, 720, 850}, {870, 1160, 1460, 1760, 2080, 0}, {1140, 1440, 1750, 2180, 2590}}},
      {3.0, {{410, 510, 600}, {690, 910, 1130, 1330, 1620, 1960}, {910, 1140, 1350, 1720, 2110}}},
      {0.6, {{180, 270, 400}, {540, 930, 1630, 2170, 2690, 3350}, {900, 1590, 2150, 2860, 3600}}},
  };
  // This row means that the bound is not held, which is a different answer from being out of
  // range: a thicker glass may still do.
  const Row refer{"", "Refer To AS 1288 Table 7.2", 0};
  for (const auto& l : loads) {
    for (size_t k = 0; k < 3; ++k) {
      const Kind& kind = kinds[k];
      const std::vector<double>& bounds = l.bounds[k];
      for (size_t i = 0; i < bounds.size(); ++i) {
        // A 0 marks a gap and is no bound to test. The gap is still checked from the step before
        // it, as the row expected next.
        if (bounds[i] == 0) continue;
        SCOPED_TRACE(std::string(kind.description) + " at " + std::to_string(l.load) + " kN/m, bound " +
                     std::to_string(bounds[i]));
        EXPECT_EQ(didodevo::glassselection::Table7p2(bounds[i], l.load).at(k),
                  (Row{kind.thickness[i], kind.description, kind.code}));
        // Past a bound there are three outcomes. Toughened at 1.5 kN/m goes from 15 mm at 2080 to
        // the referral at 2081, because the 19 mm bound is a gap; at 3.0 kN/m it is 19 mm at 1960
        // and out of range at 1961.
        Row next{"", kind.beyond, 0};
        if (i + 1 < bounds.size())
          next = bounds[i + 1] == 0 ? refer : Row{kind.thickness[i + 1], kind.description, kind.code};
        EXPECT_EQ(didodevo::glassselection::Table7p2(bounds[i] + 1, l.load).at(k), next);
      }
    }
  }
  EXPECT_EQ(didodevo::glassselection::Table7p2(500, 2.0).at(1), (Row{"6", "Toughened", 4}))
      << "any other load: the last section";
}

// --- the wind data of a selection

class WindOfTheSizes : public ::testing::Test {
 protected:
  // The tables have to be in the folder before a tree is walked over it. The framework builds a
  // new fixture for each test, so each one starts with its own folder and files.
  void SetUp() override {
    MakeSpanTable(folder.path(), StandardSpans());
    MakeTableA4(folder.path(), {{"B", "TC3", 1.0, 0.5, 3.0, 1.5}});
  }
  // The same path walked afresh with the final sizes.
  SelectionTree Fresh(double height, double width, const Captions& path) {
    SelectionTree tree(folder.path());
    tree.setSizes(height, width);
    // This has to be EXPECT_TRUE: ASSERT_TRUE returns without a value, which does not compile in a
    // function that returns a tree. A failed walk is therefore reported and the tree still handed
    // back.
    EXPECT_TRUE(Walk(tree, path));
    return tree;
  }
  glass_testing::TempFolder folder;
};

TEST_F(WindOfTheSizes, SizesChangedAfterTheWindStepCountAsAFreshWalk) {
  const Captions windows = Then(kToShielding, {"Windows", "4 Edge Support"});
  const SelectionTree fresh = Fresh(2000, 2400, windows);
  // 2400 wide: heat strengthened 6 mm and the 10 mm serviceability row span it.
  EXPECT_EQ(fresh.windList(),
            (std::vector<GlassRow>{{"6.00", "Heat Strengthened Glass", 8}, {"10.00", "Annealed Glass", 1}}));
  EXPECT_EQ(fresh.glassList(),
            (std::vector<GlassRow>{{"10.00", "Annealed Glass ", 1}, {"10.00", "Mirrored Glass ", 256}}));
  // Sized 1000 x 1200 at the shielding, changed before the last rows.
  SelectionTree changed(folder.path());
  changed.setSizes(1000, 1200);
  ASSERT_TRUE(Walk(changed, kToShielding));
  // The change comes after the six wind steps, so whatever was worked out from 1000 x 1200 at the
  // shielding must not survive into the results.
  changed.setSizes(2000, 2400);
  ASSERT_TRUE(Walk(changed, {"Windows", "4 Edge Support"}, 7));
  EXPECT_EQ(changed.windList(), fresh.windList());
  EXPECT_EQ(changed.glassList(), fresh.glassList());
  // Sizes are in millimetres and the area in square metres: 2.0 x 2.4 = 4.8.
  EXPECT_DOUBLE_EQ(changed.area(), 4.8);
}

TEST_F(WindOfTheSizes, AResultShownFollowsTheSizesAndTheAngle) {
  const struct {
    const char* name;
    Captions path;
  } cases[] = {
      {"four edges", Then(kToShielding, {"Windows", "4 Edge Support"})},
      {"two edges", Then(kToShielding, {"Windows", "2 Edge Support"})},
      {"a door to Table 5.1", Then(kToShielding, {"Door", "Fully Framed"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SelectionTree tree = Fresh(1000, 1200, c.path);
    ASSERT_TRUE(tree.resultsShown());
    // The return value says whether anything changed. The lists are worked out again at once, with
    // no further click.
    EXPECT_TRUE(tree.setSizes(2000, 2400));
    const SelectionTree fresh = Fresh(2000, 2400, c.path);
    EXPECT_TRUE(tree.resultsShown());
    EXPECT_EQ(tree.windList(), fresh.windList());
    EXPECT_EQ(tree.glassList(), fresh.glassList());
    EXPECT_EQ(tree.note(), fresh.note());
    EXPECT_FALSE(tree.setSizes(2000, 2400)) << "the same sizes change nothing";
    // A size taken away leaves nothing allowed.
    tree.setSizes(2000, 0);
    // The result stays on display with an empty list, and the note carries the reason. Old glass
    // left in the list would look like an answer for the new size.
    EXPECT_TRUE(tree.resultsShown());
    EXPECT_TRUE(tree.glassList().empty());
    EXPECT_EQ(tree.note(), "External Selection Will Not Compute Unless Height And Width Are Supplied.");
  }
  // Internal glazing: the table look-up follows the new area.
  glass_testing::TempFolder bare;
  // No tables are written to this folder, so the internal and overhead results below rest on
  // neither span nor wind files.
  SelectionTree internal(bare.path());
  // 2100 x 1000 is 2.1 square metres, exactly the 6 mm bound in column 2 of Table 5.2. One more
  // millimetre of height makes it 2.101 and moves the answer to 8 mm.
  internal.setSizes(2100, 1000);
  ASSERT_TRUE(Walk(internal, {"Internal", "Shop Fronts", "Fully Framed"}));
  EXPECT_EQ(internal.glassList(), (std::vector<GlassRow>{{"6", "Annealed Glass ", 1}}));
  internal.setSizes(2101, 1000);
  EXPECT_EQ(internal.glassList(), (std::vector<GlassRow>{{"8", "Annealed Glass ", 1}}));
  // The overhead tables follow the angle.
  SelectionTree overhead(bare.path());
  overhead.setSizes(750, 250);
  overhead.setAngle(30);
  ASSERT_TRUE(
      Walk(overhead, {"Internal", "Overhead Glazing", "Highest Part < 3.0m Above Floor", "Four (4) Edge Support"}));
  // A copy is needed, because the next call changes the tree's own list.
  const std::vector<GlassRow> steep = overhead.glassList();
  EXPECT_TRUE(overhead.setAngle(20));
  SelectionTree flat(bare.path());
  flat.setSizes(750, 250);
  flat.setAngle(20);
  ASSERT_TRUE(Walk(flat, {"Internal", "Overhead Glazing", "Highest Part < 3.0m Above Floor", "Four (4) Edge Support"}));
  EXPECT_EQ(overhead.glassList(), flat.glassList());
  // Without this check the comparison above would also pass if the angle had no effect on either
  // tree.
  EXPECT_NE(overhead.glassList(), steep);
}

TEST_F(WindOfTheSizes, ABlankPressureIsMissingDataNotZeroKilopascals) {
  // The wind table's row for B / TC3 fills its T2 columns only.
  SelectionTree tree(folder.path());
  tree.setSizes(1000, 1200);
  Captions path = kToShielding;
  // Index 4 is the topography caption. The rest of the path stays the same, so the wind table's
  // row is still found and only its T1 cells are blank.
  path[4] = "Topography Classification T1";
  // The walk succeeds, since missing wind data is no refusal: it ends the selection with a note
  // and leaves message() empty.
  ASSERT_TRUE(Walk(tree, path));
  EXPECT_TRUE(tree.resultsShown());
  EXPECT_NE(tree.note().find("Wind Data Missing"), std::string::npos) << tree.note();
  EXPECT_NE(tree.note().find("UPS1"), std::string::npos) << tree.note();
  EXPECT_TRUE(tree.glassList().empty());
  EXPECT_TRUE(tree.windList().empty());
  // Row 7 would offer the kind of glazing. With no captions there the selection cannot go on
  // without a pressure.
  EXPECT_TRUE(tree.captions(7).empty());
  // wind() reads 0 here too, so the value alone cannot tell missing data from a calm site; the
  // note has to.
  EXPECT_DOUBLE_EQ(tree.wind(), 0);
}

TEST_F(WindOfTheSizes, ShopFrontsFullyFramedUseTheEnteredAreaAboveTheirOwn) {
  // The larger of the two areas is used. 4.6 is just past the 8 mm bound of 4.5 in column 3 and so
  // needs 10 mm, while 10 lies exactly on the 15 mm bound.
  const Captions path = Then(kToShielding, {"Shop Fronts And Partitions", "Fully Framed"});
  // Both returns must have the same type for the lambda to compile, hence the std::string around
  // "none". That text also makes a list without annealed glass fail with a readable value.
  auto annealed = [](const SelectionTree& t) {
    for (const GlassRow& g : t.glassList())
      if (g.code == 1) return g.thickness;
    return std::string("none");
  };
  // 10 m2: column 3 of Table 5.2 gives 15 mm.
  EXPECT_EQ(annealed(Fresh(2500, 4000, path)), "15");
  // 1 m2 is taken as the shop front's 4.6 m2: 10 mm, above the wind's 4 mm.
  EXPECT_EQ(annealed(Fresh(1000, 1000, path)), "10");
}

TEST(ProperNoteUnits, MillimetresAndJointStandardsStayAsWritten) {
  // Words get a capital first letter, but the unit is set to "mm" however it was typed, and the
  // standard's name keeps its capitals and slash.
  EXPECT_EQ(didodevo::glassselection::ProperNote("use 5 MM glass"), "Use 5 mm Glass");
  EXPECT_EQ(didodevo::glassselection::ProperNote("to AS/NZS 1170.2"), "To AS/NZS 1170.2");
  EXPECT_EQ(didodevo::glassselection::ProperNote("Mm and mM"), "mm And mm");
}

TEST(OverheadTables, Table6p1ByTheSlopeBandAndTheUnit) {
  using didodevo::glassselection::Table6p1;
  // Bands include their upper bound, so 71 and 75 share one while 70 belongs to the band below.
  // The unit figures are typed separately because they are not always double: 0.29 against 0.15 at
  // 75 degrees.
  const struct {
    const char* name;
    double angle;
    bool unit;
    double first, second;  // NaN: a band this program does not hold
  } cases[] = {
      {"flat, single glass", 0, false, 0.57, 0.13},
      {"flat, unit", 0, true, 1.14, 0.26},
      {"75 degrees, single glass", 75, false, 0.15, 0.03},
      {"75 degrees, unit", 75, true, 0.29, 0.07},
      {"71 degrees is in the band up to 75", 71, false, 0.15, 0.03},
      {"above 75", 76, false, 0, 0},
      {"above 75, unit", 89, true, 0, 0},
      {"5 degrees belongs to the band up to 5: not held", 5, false, didodevo::glassselection::kUnknown,
       didodevo::glassselection::kUnknown},
      {"70 degrees: not held", 70, true, didodevo::glassselection::kUnknown, didodevo::glassselection::kUnknown},
  };
  for (const auto& c : cases) {
    const didodevo::glassselection::Pair6p1 p = Table6p1(c.angle, c.unit);
    // NaN equals nothing, itself included, so these cases need isnan and would fail an equality
    // check. The zeros above 75 degrees are real answers and are compared as numbers.
    if (std::isnan(c.first)) {
      EXPECT_TRUE(std::isnan(p.first) && std::isnan(p.second)) << c.name;
    } else {
      EXPECT_DOUBLE_EQ(p.first, c.first) << c.name;
      EXPECT_DOUBLE_EQ(p.second, c.second) << c.name;
    }
  }
}

}  // namespace standard_cases_test
