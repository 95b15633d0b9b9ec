// Glass selection as a glazier meets it in the AS 1288 wizard: the pane's
// sizes typed, an external window of a building in region B walked to its
// shielding, the window and its edges chosen, and the pane made larger
// once the result shows. Each step is a row: what the glazier does and what
// the wizard then shows.
//
// The folder has a history: its glass stock holds a clear float that can
// be toughened, a laminate and a mirror, so the result suggests stock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "didodevo/glassselection/selection_tree.h"
#include "tests/didodevo/glassselection/fixture.h"

namespace selection_scenario_test {

using didodevo::glassselection::SelectionTree;
using namespace glassselection_testing;

struct Figures {
  double area, wind;       // square metres, kPa
  std::string firstWind;   // the wind list's first row: thickness and glass
  std::string note;        // the result's note (empty: no result yet)
  size_t glassRows;        // rows of the allowable glass list
  std::string firstStock;  // the first stock suggested, with its weight in kg
};

class SelectionScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeSpanTable(folder_.path(), StandardSpans());
    // Region B, TC3: partial shielding 1 kPa, none 3 kPa (topography T2).
    MakeTableA4(folder_.path(), {{"B", "TC3", 1.0, 0.5, 3.0, 1.5}});
    MakeStock(folder_.path(), {{1, "clear float", 4, 1 | 4}, {2, "grey laminate", 6.38, 2}, {3, "mirror", 4, 256}});
  }
  Figures Now(const SelectionTree& tree) const {
    Figures f{tree.area(), tree.wind(), "", tree.note(), tree.glassList().size(), ""};
    if (!tree.windList().empty()) f.firstWind = tree.windList()[0].thickness + " " + tree.windList()[0].description;
    if (!tree.suggestedStock().empty()) {
      const auto& s = tree.suggestedStock()[0];
      f.firstStock = s.name + " " + std::to_string(static_cast<int>(s.weight + 0.5));
    }
    return f;
  }
  // Clicks the captions one row after another from row.
  void Walk(SelectionTree& tree, int row, const std::vector<std::string>& captions) {
    for (const std::string& caption : captions) {
      ASSERT_TRUE(tree.click(row, caption)) << "row " << row << " shows no " << caption;
      ASSERT_EQ(tree.message(), "") << caption;
      ++row;
    }
  }
  glass_testing::TempFolder folder_;
};

TEST_F(SelectionScenario, AnExternalWindowInRegionB) {
  SelectionTree tree(folder_.path());
  const struct {
    const char* step;
    std::function<void()> act;
    Figures after;
  } steps[] = {
      {"type the pane's sizes, 1000 x 1200", [&] { tree.setSizes(1000, 1200); }, {1.2, 0, "", "", 0, ""}},
      {"external, other buildings, region B, terrain 3, topography T2, partly shielded",
       [&] {
         Walk(tree, 1,
              {"External", "Other Buildings <= 10m Average Roof Height", "Region B", "Terrain TC 3",
               "Topography Classification T2", "Shielding Partial"});
       },
       {1.2, 1.0, "4.00 Annealed Glass", "", 0, ""}},
      {"a window supported on its four edges",
       [&] {
         Walk(tree, 7, {"Windows", "4 Edge Support"});
       },
       // 1.2 m2 of 4 mm at 10 kg a square metre.
       {1.2, 1.0, "4.00 Annealed Glass", "Use Ordinary Annealed Glass", 4, "Clear Float Toughened 12"}},
      {"make the pane 1500 x 1800: the result is worked out again",
       [&] { tree.setSizes(1500, 1800); },
       // The wind now asks 6 mm of annealed glass, and no stock is that thick.
       {2.7, 1.0, "6.00 Annealed Glass", "Use Ordinary Annealed Glass", 2, ""}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    if (HasFatalFailure()) return;
    const Figures f = Now(tree);
    EXPECT_DOUBLE_EQ(f.area, s.after.area);
    EXPECT_DOUBLE_EQ(f.wind, s.after.wind);
    EXPECT_EQ(f.firstWind, s.after.firstWind);
    EXPECT_EQ(f.note, s.after.note);
    EXPECT_EQ(f.glassRows, s.after.glassRows);
    EXPECT_EQ(f.firstStock, s.after.firstStock);
  }
}

}  // namespace selection_scenario_test
