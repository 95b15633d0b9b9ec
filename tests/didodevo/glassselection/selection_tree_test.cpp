// The decision tree through its driver, as the window walks it: paths of
// captions row by row, then the note and the allowable glass list.
#include "didodevo/glassselection/selection_tree.h"

#include <gtest/gtest.h>

#include <tuple>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "didodevo/glassselection/keypad.h"
#include "tests/didodevo/glassselection/fixture.h"

namespace selection_tree_test {

using didodevo::glassselection::GlassRow;
using didodevo::glassselection::SelectionTree;
using namespace glassselection_testing;
using Rows = std::vector<GlassRow>;
using Captions = std::vector<std::string>;

// Clicks the captions one row after another from row 1; names the first
// that the tree did not show.
::testing::AssertionResult Walk(SelectionTree& tree, const Captions& path) {
  // Entry i of the path is clicked in row i + 1, so a path must name an answer for each row from
  // row 1 without a gap. Walking a tree that already has answers starts again at row 1.
  for (size_t i = 0; i < path.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    // A false return means that row does not offer the caption. The failure text then lists what
    // the row does offer, which tells a misspelt caption from a path that turned off earlier.
    if (!tree.click(row, path[i])) {
      std::string shown;
      for (const std::string& c : tree.captions(row)) shown += " [" + c + "]";
      return ::testing::AssertionFailure() << "row " << row << " shows no \"" << path[i] << "\"; it shows" << shown;
    }
    // A click can return true and still be refused, with the reason in message(). Counting that as
    // a failure keeps a later row from being blamed for it; a test that expects a refusal must
    // make that click itself instead of through Walk.
    if (!tree.message().empty()) return ::testing::AssertionFailure() << "refused: " << tree.message();
  }
  return ::testing::AssertionSuccess();
}

// Writes the rows in the brace form used by the expected lists, so that a failing case shows its
// actual rows in a shape that compares directly with the table.
std::string Dump(const Rows& rows) {
  std::string s;
  for (const GlassRow& r : rows)
    s += "{\"" + r.thickness + "\", \"" + r.description + "\", " + std::to_string(r.code) + "} ";
  return s;
}

// Used by several expected lists, with an empty thickness and code 0, which is the form of a row
// that carries a message instead of a glass.
const char* const kReferTable51 = "Refer To AS 1288 Table 5.1";

// One path below "Internal" with the pane it is walked for and the exact result it must give.
struct InternalCase {
  const char* name;
  // Height and width are in millimetres and the angle in degrees. Zero is a legal size here: the
  // door case with 0 x 0 still expects a result, whereas external glazing is refused without both
  // sizes.
  double height, width, angle;
  Captions path;
  // Compared as a whole string, so double blanks and the \r\n between two sentences count.
  std::string note;
  // Compared in order and field by field. Some descriptions end in a blank, as in "Toughened Glass
  // ", and others do not; dropping that blank makes the case fail.
  Rows rows;
};

// Many cases sit in pairs on either side of a limit. 600 x 500 is exactly 0.3 m2 and still gets 5
// mm ordinary glass, while 600 x 501 is 0.3006 m2 and moves to Table 5.1. Likewise 250 x 200 is
// 0.05 m2 and passes as a leadlight, but 250 x 201 gives the refusing note and no rows.
TEST(SelectionTreeInternal, EachPathEndsInItsNoteAndRowsInOrder) {
  // The fields run name, height, width, angle, path, note, rows. A row with a thickness has a
  // glass code other than 0; a row with code 0 has an empty thickness and its description is a
  // message, either that the size is out of range or which table to refer to.
  const InternalCase cases[] = {
      {"roller door, 0.5 m2: Table 5.2 column 1",
       1000,
       500,
       0,
       {"Internal", "Doors", "Fully Framed In Roller Or Sectional Door"},
       "Use Annealed Glass In Accordance With Col 1, Table 5.2.  For Fully Framed Panels With A Thickness >= 10mm, "
       "The Maximum Area Shall Not Exceed 0.5m2.",
       {{"6", "Annealed Glass ", 1}}},
      {"side panel framed, exactly 0.3 m2: 5 mm ordinary glass",
       600,
       500,
       0,
       {"Internal", "Side Panels", "Fully Framed"},
       "Use Minimum 5 mm Annealed Glass",
       {{"5", "Toughened Glass ", 4},
        {"5", "Laminated Glass ", 2},
        {"5", "Annealed Glass ", 1},
        {"5", "Mirrored Glass ", 256}}},
      {"side panel framed, 0.3006 m2: Table 5.1",
       600,
       501,
       0,
       {"Internal", "Side Panels", "Fully Framed"},
       "Use Grade A Safety Glass To Table 5.1.",
       {{"3", "Toughened Glass", 4},
        {"3", "Toughened Laminated Glass", 1024},
        {"5", "Laminated Glass", 2},
        {"5", "Heat Strengthened Laminated Glass", 2048},
        {"3", "Safety Organic Coated Glass", 512}}},
      {"Table 5.3 at 1201 mm takes the 1600 band",
       1201,
       800,
       0,
       {"Internal", "Side Panels", "Not Fully Framed No Exposed Edges"},
       "Use Grade A Safety Glass To Table 5.3",
       {{"8", "Annealed", 1}, {"8", "Heat Strengthened", 8}, {"6", "Toughened", 4}, {"6", "Laminated", 2}}},
      {"Table 5.3 above 3600 mm",
       3601,
       800,
       0,
       {"Internal", "High Risk Of Breakages Or Can Be Mistaken For Doorway", "Not Fully Framed"},
       "Use Grade A Safety Glass To Table 5.3",
       {{"", "Glass Dimensions Are Outside Of Allowable Range", 0}}},
      {"Table 7.2 at 0.35 kN/m, span 1210",
       1210,
       500,
       0,
       {"Internal", "Balustrades", "Design Load <= 0.35 kN/m", "Structural 2 Edge Support"},
       "Use Annealed, Toughened Or Laminated Toughened Glass To Table 7.2",
       {{"8", "Laminated", 2}, {"6", "Toughened", 4}, {"8", "Laminated Toughened", 1024}}},
      {"Table 7.2 at 0.75 kN/m, span 1300",
       600,
       1300,
       0,
       {"Internal", "Balustrades", "Design Load <= 0.75 kN/m", "Structural 3 Edge Support"},
       "Use Annealed, Toughened Or Laminated Toughened Glass To Table 7.2",
       {{"", "Glass Dimensions Are Outside Of Allowable Range For Laminated", 0},
        {"8", "Toughened", 4},
        {"8", "Laminated Toughened", 1024}}},
      {"Table 7.2 point load reads the last row",
       500,
       400,
       0,
       {"Internal", "Balustrades", "Design Point Load 0.60 kN", "Structural 2 Edge Support"},
       "Use Annealed, Toughened Or Laminated Toughened Glass To Table 7.2",
       {{"", "Glass Dimensions Are Outside Of Allowable Range For Laminated", 0},
        {"6", "Toughened", 4},
        {"8", "Laminated Toughened", 1024}}},
      {"Table 7.2 at 3.00 kN/m past every bound",
       2111,
       900,
       0,
       {"Internal", "Balustrades", "Design Load <= 3.00 kN/m", "Structural 2 Edge Support"},
       "Use Annealed, Toughened Or Laminated Toughened Glass To Table 7.2",
       {{"", "Glass Dimensions Are Outside Of Allowable Range For Laminated", 0},
        {"", "Glass Dimensions Are Outside Of Allowable Range For Toughened", 0},
        {"", "Glass Dimensions Are Outside Of Allowable Range For Laminated Toughened", 0}}},
      {"Table 7.2 at 1.50 kN/m past 15 mm toughened: the 19 mm bound is not held",
       2100,
       500,
       0,
       {"Internal", "Balustrades", "Design Load <= 1.50 kN/m", "Structural 2 Edge Support"},
       "Use Annealed, Toughened Or Laminated Toughened Glass To Table 7.2",
       {{"", "Glass Dimensions Are Outside Of Allowable Range For Laminated", 0},
        {"", "Refer To AS 1288 Table 7.2", 0},
        {"16", "Laminated Toughened", 1024}}},
      {"Table 7.1 at 0.35 kN/m, height 1100",
       1100,
       900,
       0,
       {"Internal", "Balustrades", "Design Load <= 0.35 kN/m", "Structural Cantilevered"},
       "Use Toughened Or Laminated Toughened Glass To Table 7.1",
       {{"10", "Toughened", 4}, {"12", "Laminated Toughened", 1024}}},
      {"Table 7.1 at 3.00 kN/m, height 700",
       700,
       900,
       0,
       {"Internal", "Balustrades", "Design Load <= 3.00 kN/m", "Structural Difference Level >= 1000mm"},
       "Use Toughened Or Laminated Toughened Glass To Table 7.1",
       {{"", "Glass Dimensions Are Outside Of Allowable Range For Toughened", 0}, {"20", "Laminated Toughened", 1024}}},
      {"Table 7.1 at 0.75 kN/m is not held: refer",
       900,
       900,
       0,
       {"Internal", "Balustrades", "Design Load <= 0.75 kN/m", "Structural Cantilevered"},
       "Use Toughened Or Laminated Toughened Glass To Table 7.1",
       {{"", "Refer To AS 1288 Table 7.1", 0}}},
      {"Table 7.3 is not held: refer, for the wizard's loads too",
       900,
       900,
       0,
       {"Internal", "Balustrades", "Design Load <= 0.35 kN/m", "Infill 2 Edge"},
       "Use Laminated, Toughened Or Laminated Toughened Glass To Table 7.3",
       {{"", "Refer To AS 1288 Table 7.3", 0}}},
      {"partly framed bathroom panel of 2.2 m2",
       2000,
       1100,
       0,
       {"Internal", "Bathroom Or Spa Room", "Panel <= 2000 mm Above Floor", "Partly Framed"},
       "For One Unframed Edge Or Two Opposite Unframed Edges, Use Grade A Safety Glass To Table 5.4.\r\nGrade A "
       "Toughened Safety Glass With A Minimum Thickness Of 5 mm May Be Used For A Maximum Area Not Exceeding 2.2 m2",
       {{"5", "Grade A Toughened Glass", 4}, {"6", "Toughened Laminated Safety Glass", 1024}}},
      {"frameless bathroom panel of 2.2 m2: Table 5.4 first rung",
       2000,
       1100,
       0,
       {"Internal", "Bathroom Or Spa Room", "Panel <= 2000 mm Above Floor", "Frameless"},
       "Use Grade A Toughened Or Toughened Laminated Safety Glass To Table 5.4.",
       {{"6", "Grade A Toughened Glass", 4}, {"6", "Toughened Laminated Safety Glass", 1024}}},
      {"frameless bathroom panel of 5 m2: the Table 5.4 bound is not held",
       2500,
       2000,
       0,
       {"Internal", "Bathroom Or Spa Room", "Panel <= 2000 mm Above Floor", "Frameless"},
       "Use Grade A Toughened Or Toughened Laminated Safety Glass To Table 5.4.",
       {{"", "Refer To AS 1288 Table 5.4", 0}}},
      {"frameless bathroom panel above 7.5 m2",
       3000,
       2510,
       0,
       {"Internal", "Bathroom Or Spa Room", "Panel <= 2000 mm Above Floor", "Frameless"},
       "Use Grade A Toughened Or Toughened Laminated Safety Glass To Table 5.4.",
       {{"", "Area Too Large To Glaze - Maximum 7.5 sq m", 0}}},
      {"door not fully framed with no size: 8 m2 gives 10 mm",
       0,
       0,
       0,
       {"Internal", "Doors", "Not Fully Framed"},
       "Use Toughened Safety Glass Or Laminated Toughened Safety Glass 10 mm Or Thicker.",
       {{"10", "Toughened Glass", 4}, {"10", "Toughened Laminated Glass", 1024}}},
      {"fully framed door of 1 m2: Table 5.1's given first rungs",
       1000,
       1000,
       0,
       {"Internal", "Doors", "Fully Framed"},
       "Use Grade A Safety Glass Or Grade B Safety Glass To Table 5.1.",
       {{"3", "Toughened Glass", 4},
        {"3", "Toughened Laminated Glass", 1024},
        {"5", "Laminated Glass", 2},
        {"5", "Heat Strengthened Laminated Glass", 2048},
        {"3", "Safety Organic Coated Glass", 512},
        {"6", "Grade B Safety Glass - Wired Glass", 16}}},
      {"fully framed door of 3 m2: Table 5.1 cells not held",
       2000,
       1500,
       0,
       {"Internal", "Doors", "Fully Framed"},
       "Use Grade A Safety Glass Or Grade B Safety Glass To Table 5.1.",
       {{"", kReferTable51, 0}}},
      {"fully framed door of 14 m2: past the given 13 and 16 m2 bounds",
       4000,
       3500,
       0,
       {"Internal", "Doors", "Fully Framed"},
       "Use Grade A Safety Glass Or Grade B Safety Glass To Table 5.1.",
       {{"19", "Toughened Glass", 4}, {"19", "Toughened Laminated Glass", 1024}, {"", kReferTable51, 0}}},
      {"leadlight of 0.05 m2",
       250,
       200,
       0,
       {"Internal", "Doors", "Leadlight"},
       "Use 3mm Or Thicker Individual Annealed Glass Pieces To A Maximum Area Of 0.05m2 Regardless Of Thickness.",
       {{"3", "Toughened Glass ", 4},
        {"3", "Laminated Glass ", 2},
        {"3", "Annealed Glass ", 1},
        {"3", "Mirrored Glass ", 256}}},
      {"leadlight just above 0.05 m2",
       250,
       201,
       0,
       {"Internal", "Doors", "Leadlight"},
       "Glass Area To Large For A Leadlight.  Maximum Allowable Area Per Individual Piece Is 0.05m2 Regardless Of "
       "Thickness.",
       {}},
      {"narrow louvres",
       1500,
       200,
       0,
       {"Internal", "Other Glazing Inc. Schools Aged Care And Residential", "Louvres"},
       "Use Minimum 5 mm Toughened Safety Glass",
       {{"5", "Toughened Glass ", 4},
        {"5", "Laminated Glass ", 2},
        {"5", "Annealed Glass ", 1},
        {"5", "Mirrored Glass ", 256}}},
      {"Table 5.2 column 2 at exactly 2.1 m2",
       2100,
       1000,
       0,
       {"Internal", "Shop Fronts", "Fully Framed"},
       "Use Annealed Glass In Accordance With Col 2, Table 5.2",
       {{"6", "Annealed Glass ", 1}}},
      {"Table 5.2 column 2 raised to 6 mm for a small pane",
       500,
       500,
       0,
       {"Internal", "Shop Fronts", "Other Glazing Including Partially Framed", "Side Edges Only Unframed",
        "Other Glazing"},
       "Glaze To Column 2 Of Table 5.2  Minimum Thickness 6 mm",
       {{"6", "Annealed Glass ", 1}}},
      {"overhead, four edges, 30 degrees, aspect 3: given and missing ladders",
       750,
       250,
       30,
       {"Internal", "Overhead Glazing", "Highest Part < 3.0m Above Floor", "Four (4) Edge Support"},
       "Overhead Glazing As Per AS 1288 Tables 6.2, 6.3, 6.4, 6.5",
       {{"8", "Laminated Glass", 2},
        {"", "Refer To AS 1288 Table 6.3", 0},
        {"", "Refer To AS 1288 Table 6.4", 0},
        {"6", "Toughened Glass", 4100}}},
      {"overhead past 2000 mm: no row from any table",
       2001,
       250,
       30,
       {"Internal", "Overhead Glazing", "Highest Part >= 3.0m Above Floor", "Four (4) Edge Support"},
       "Overhead Glazing As Per AS 1288 Tables 6.2, 6.3, 6.4, 6.5",
       {}},
      {"overhead, two edges below 30 degrees: no Table 6.2 ladder",
       700,
       250,
       20,
       {"Internal", "Overhead Glazing", "Highest Part < 3.0m Above Floor", "Two (2) Edge Support"},
       "Overhead Glazing As Per AS 1288 Tables 6.2, 6.3, 6.4, 6.5",
       {{"", "Refer To AS 1288 Table 6.3", 0},
        {"", "Refer To AS 1288 Table 6.4", 0},
        {"", "Refer To AS 1288 Table 6.5", 0}}},
      {"decorative class ignores the size",
       3000,
       3000,
       0,
       {"Internal", "Doors", "Decorative Panel", "Decorative Panel <= 0.26 sq m"},
       "Use 5 mm Or 6 mm Annealed Glass To A Maximum Width Of 300 mm",
       {{"5", "Toughened Glass ", 4},
        {"5", "Laminated Glass ", 2},
        {"5", "Annealed Glass ", 1},
        {"5", "Mirrored Glass ", 256}}},
  };
  // One empty folder serves all the cases, because the internal paths reach their results without
  // a span table, a wind table or a stock file.
  glass_testing::TempFolder folder;
  for (const InternalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tree for each case keeps answers, sizes and the angle of one case from reaching the
    // next.
    SelectionTree tree(folder.path());
    // Sizes and angle go in before the walk, since the last click works out the result from them.
    tree.setSizes(c.height, c.width);
    tree.setAngle(c.angle);
    // ASSERT leaves the whole test at the first path that cannot be walked, as the note and rows
    // below would then mean nothing. The EXPECT lines after it let the remaining cases run.
    ASSERT_TRUE(Walk(tree, c.path));
    EXPECT_TRUE(tree.resultsShown());
    EXPECT_EQ(tree.note(), c.note);
    EXPECT_EQ(tree.glassList(), c.rows) << Dump(tree.glassList());
    // The wind list belongs to the external steps, so an internal result must leave it empty.
    EXPECT_TRUE(tree.windList().empty());
  }
}

// Follows one tree through a chain of clicks. The order of the statements matters, because each
// expectation depends on the rows left by the clicks before it.
TEST(SelectionTreeRows, RowsAreNumberedWithoutGapsAndFollowThePath) {
  glass_testing::TempFolder folder;
  SelectionTree tree(folder.path());
  // Row 1 is filled as soon as the tree is built; row 2 stays empty until row 1 has an answer.
  EXPECT_EQ(tree.captions(1), (Captions{"External", "Internal", "Exclusions"}));
  EXPECT_TRUE(tree.captions(2).empty());
  ASSERT_TRUE(Walk(tree, {"Internal", "Doors"}));
  EXPECT_EQ(tree.captions(3),
            (Captions{"Fully Framed In Roller Or Sectional Door", "Fire Door", "Wardrobe Door With Mirror", "Leadlight",
                      "Decorative Panel", "Fully Framed", "Not Fully Framed"}));
  // A door reached through another question is the short list.
  ASSERT_TRUE(Walk(tree, {"Internal", "Shop Fronts", "Glass Can Be Mistaken For Doorway"}));
  // Under "Internal" the door question had seven buttons; reached from "Shop Fronts" it has two.
  // The same question can thus show different rows according to the path that led to it.
  EXPECT_EQ(tree.captions(4), (Captions{"Fully Framed", "Not Fully Framed"}));
  // The side-panel row under "Shop Fronts" does not ask the doorway distance again.
  ASSERT_TRUE(tree.click(3, "Panel < 300 mm From Edge Of Doorway"));
  // The first button is enough to tell the variants apart: this one starts with the height above
  // the floor, where the row reached straight from "Side Panels" starts with the doorway distance.
  EXPECT_EQ(tree.captions(4).front(), "Panel > 1200 mm From Floor");
  // Going back to row 2 hides every row below the one it fills; the
  // doorway question comes back with the situations row rebuilt.
  ASSERT_TRUE(tree.click(2, "Side Panels"));
  // Row 4 was filled by the click in row 3 just before. Answering row 2 again must clear it, or a
  // button from the abandoned path could still be clicked.
  EXPECT_TRUE(tree.captions(4).empty());
  // Answering row 1 again rebuilds row 2, and that brings back the full side-panel row of seven
  // buttons, doorway question first.
  ASSERT_TRUE(tree.click(1, "Internal"));
  ASSERT_TRUE(tree.click(2, "Side Panels"));
  EXPECT_EQ(tree.captions(3).front(), "Panel >= 300 mm From Edge Of Doorway");
  EXPECT_EQ(tree.captions(3).size(), 7u);
  EXPECT_TRUE(tree.captions(4).empty());
  // The path holds the answers still in force, so the earlier "Shop Fronts" answers are gone from
  // it.
  EXPECT_EQ(tree.path(), (Captions{"Internal", "Side Panels"}));
  // An information button ends in nothing.
  ASSERT_TRUE(tree.click(3, "Panel >= 300 mm From Edge Of Doorway"));
  // The click is accepted, yet it opens no row, shows no results and leaves the note empty. The
  // sweep over the listed rows allows such an end for buttons whose action is 0.
  EXPECT_TRUE(tree.captions(4).empty());
  EXPECT_FALSE(tree.resultsShown());
  EXPECT_EQ(tree.note(), "");
  EXPECT_FALSE(tree.click(3, "No Such Button"));
}

// The constant rows are data a test lists. Walking every path from row 1
// (a pane of 1000 x 800, wind data for one region), each button that chooses leads on: to a row, a
// result or a message; each listed row is reached and shows only its own
// buttons, and no row holds more buttons than its eight places.
TEST(SelectionTreeRows, EveryListedRowIsReachedAndEveryChoiceLeadsOn) {
  // The folder has no stock file; this test looks at rows and not at suggested stock.
  glass_testing::TempFolder folder;
  // Wind data for region B, TC3: the external steps after the wind step.
  MakeSpanTable(folder.path(), StandardSpans());
  // With one row for region B and TC3, external paths for other buildings elsewhere end in a note
  // on the wind data, which counts as a result and not as a dead end.
  MakeTableA4(folder.path(), {{"B", "TC3", 1.0, 0.5, 3.0, 1.5}});
  const std::vector<didodevo::glassselection::TreeRowDef> listed = SelectionTree::ButtonRows();
  // Guards against an empty or shortened list, with which the loops below would pass without
  // checking much.
  ASSERT_GE(listed.size(), 25u);
  // The captions of each listed row, keyed by the action that opens it. The walk below looks up
  // the action of a clicked button here to learn what the next row may show.
  std::map<int, std::set<std::string>> captionsOf;
  for (const didodevo::glassselection::TreeRowDef& r : listed) {
    EXPECT_LE(r.buttons.size(), 8u) << "action " << r.action;
    // insert reports false for a caption already in the set, so a caption repeated within one
    // action fails, also when two entries of the list share that action.
    for (const didodevo::glassselection::TreeButton& b : r.buttons)
      EXPECT_TRUE(captionsOf[r.action].insert(b.caption).second) << "action " << r.action << ": " << b.caption;
  }
  // Builds a new tree and replays the path from row 1, so no state is carried from one branch to
  // another. The price is that each step down repeats the clicks above it.
  auto at = [&](const Captions& path) {
    auto tree = std::make_unique<SelectionTree>(folder.path());
    tree->setSizes(1000, 800);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
    // returns the tree.
    for (size_t i = 0; i < path.size(); ++i) EXPECT_TRUE(tree->click(static_cast<int>(i) + 1, path[i]));
    return tree;
  };
  std::set<int> reached;
  // Both lists are gathered over the whole walk and checked at the end, so one run names all the
  // offending paths and not just the first.
  std::vector<std::string> deadEnds, strangers;
  // Held in a std::function so that the lambda can call itself by name. It goes depth first: for
  // each button of the next open row it makes the choice, judges what follows, then goes on from
  // there.
  std::function<void(const Captions&)> visit = [&](const Captions& path) {
    // A path of n answers leaves row n + 1 open; the empty path therefore starts at row 1.
    const int row = static_cast<int>(path.size()) + 1;
    for (const didodevo::glassselection::TreeButton& b : at(path)->buttons(row)) {
      // A copy, so that the next button in the loop starts from the same path and not from this
      // button's choice.
      Captions next = path;
      next.push_back(b.caption);
      const auto tree = at(next);
      std::string where;
      for (const std::string& c : next) where += " > " + c;
      std::vector<didodevo::glassselection::TreeButton> below;
      // Row 10 is the last, so there is no row 11 to ask for. A choice in row 10 must therefore
      // end in a result or a message, or it is listed as a dead end.
      if (row < 10) below = tree->buttons(row + 1);
      // A refusal counts as an end too, since the tree then gives its reason in a message.
      const bool ended = tree->resultsShown() || !tree->message().empty();
      // Action 0 marks a button that only informs, and it may lead nowhere. With another action,
      // no result, no message and no row below mean that the choice was lost.
      if (b.action != 0 && !ended && below.empty()) deadEnds.push_back(where);
      // Must come before the recursion: once results are shown the rows repeat the answers given,
      // and walking on would take those for open choices.
      if (ended || below.empty()) continue;
      // The action of a button is also the key of the row it opens. It is recorded only when that
      // row really appeared, which is what the last loop relies on.
      reached.insert(b.action);
      // Rows that are not in the list are skipped here. For a listed one, each button shown must
      // be among its own captions; a row may show fewer than it lists, as the short door row does.
      if (const auto own = captionsOf.find(b.action); own != captionsOf.end())
        for (const didodevo::glassselection::TreeButton& shown : below)
          if (own->second.count(shown.caption) == 0) strangers.push_back(where + ": " + shown.caption);
      // The depth is bounded, since a choice in row 10 leaves the row below empty and returns
      // above.
      visit(next);
    }
  };
  visit({});
  EXPECT_TRUE(deadEnds.empty()) << ::testing::PrintToString(deadEnds);
  EXPECT_TRUE(strangers.empty()) << ::testing::PrintToString(strangers);
  // A set holds an action at most once, so a count of 1 simply means reached. A listed row that no
  // path opens fails here with its action number.
  for (const didodevo::glassselection::TreeRowDef& r : listed)
    EXPECT_EQ(reached.count(r.action), 1u) << "action " << r.action;
}

TEST(SelectionTreeRows, ExclusionsHideTheKeypadUntilTheNextClick) {
  glass_testing::TempFolder folder;
  SelectionTree tree(folder.path());
  ASSERT_TRUE(Walk(tree, {"Exclusions"}));
  // The exclusions fill row 2 like any other answer; only the keypad and the wind display are put
  // away.
  EXPECT_EQ(tree.captions(2).size(), 7u);
  EXPECT_FALSE(tree.keypadShown());
  EXPECT_FALSE(tree.windShown());
  // A choice inside the exclusions is enough to bring the keypad back, without returning to row 1.
  // The explanation then belongs to the button just clicked.
  ASSERT_TRUE(tree.click(2, "Lifts"));
  EXPECT_TRUE(tree.keypadShown());
  EXPECT_EQ(tree.explanation(), "Glazing in Lift Cars and Lift Wells.  See AS 1735.2");
}

// The External choice asks for the pane's size only while one is missing.
TEST(SelectionTreeRows, TheExternalChoiceAsksForTheSizesOnlyWhileOneIsMissing) {
  glass_testing::TempFolder folder;
  // The wind step gives this same sentence as a message when it refuses a choice. Here it is only
  // an explanation: the External click is accepted, and Walk would fail if message() were filled.
  const std::string asked = "External Selection Will Not Compute Unless Height And Width Are Supplied.";
  // One case without a width, one without a height and one with both, so a check of a single size
  // would not pass.
  for (const auto& [height, width, shown] :
       {std::tuple{1000.0, 0.0, true}, std::tuple{0.0, 500.0, true}, std::tuple{1000.0, 500.0, false}}) {
    SCOPED_TRACE(std::to_string(height) + " x " + std::to_string(width));
    SelectionTree tree(folder.path());
    tree.setSizes(height, width);
    ASSERT_TRUE(Walk(tree, {"External"}));
    // With both sizes entered the explanation must be empty, not just different.
    EXPECT_EQ(tree.explanation(), shown ? asked : std::string());
  }
}

TEST(SelectionTreeRows, LeavingTheResultsRebuildsTheRowsOfTheClickedAnswer) {
  glass_testing::TempFolder folder;
  SelectionTree tree(folder.path());
  tree.setSizes(1000, 500);
  // This path ends in row 3, so the tree goes straight from an open choice to the results, and the
  // keypad goes away.
  ASSERT_TRUE(Walk(tree, {"Internal", "Doors", "Fully Framed In Roller Or Sectional Door"}));
  ASSERT_TRUE(tree.resultsShown());
  EXPECT_FALSE(tree.keypadShown());
  // The results view repeats one answer per row.
  EXPECT_EQ(tree.captions(2), (Captions{"Doors"}));
  EXPECT_EQ(tree.captions(3), (Captions{"Fully Framed In Roller Or Sectional Door"}));
  // Clicking an answer that the results view repeats leaves the results. Although "Doors" was
  // already chosen, row 3 must open again with its seven buttons, and the next click there gives a
  // new result.
  ASSERT_TRUE(tree.click(2, "Doors"));
  EXPECT_FALSE(tree.resultsShown());
  EXPECT_TRUE(tree.keypadShown());
  EXPECT_EQ(tree.captions(3).size(), 7u) << "row 3 is open for a new choice";
  ASSERT_TRUE(tree.click(3, "Fully Framed"));
  EXPECT_TRUE(tree.resultsShown());
}

TEST(SelectionTreeRows, ButtonsTakeThePictureOfTheirActionWhereOneExists) {
  glass_testing::TempFolder folder;
  // The content is a word and not an image, so what the test relies on is the file's name and
  // presence.
  folder.write("advfile96.jpg", "picture");
  SelectionTree tree(folder.path());
  // Set before the walk, so that the rows are built with the folder known.
  tree.setPictureFolder(folder.path());
  ASSERT_TRUE(Walk(tree, {"External", "Housing - Window > 1.2m From Corner"}));
  // The one file serves the whole region row: each button in it is expected to carry the same full
  // path.
  for (const didodevo::glassselection::TreeButton& b : tree.buttons(3))
    EXPECT_EQ(b.addFile, folder.file("advfile96.jpg")) << b.caption;
  ASSERT_TRUE(tree.click(3, "Region A"));
  // No picture was written for the terrain buttons, and a button without a file gets an empty
  // string and not a path to nothing.
  for (const didodevo::glassselection::TreeButton& b : tree.buttons(4)) EXPECT_EQ(b.addFile, "") << b.caption;
  ASSERT_TRUE(tree.click(1, "External"));
  EXPECT_EQ(tree.buttons(2).front().addFile, "") << "an information button never has one";
}

// Each case types a string of keys into a new keypad and reads the number afterwards, so clearing
// and the point are tested in the midst of typing as well.
TEST(Keypad, DigitsKeepTheirPlaceAndTheFieldsWidth) {
  // Digits past the width are dropped, not shifted in: with four places "12005" stays 1200. With
  // three decimals "1.5259" goes 1, 1.5, 1.52, 1.525, and the 9 changes nothing. With no decimals
  // the point is ignored, so "1.5" becomes 15.
  const struct {
    const char* name;
    int intDigits, decimals;
    const char* keys;
    double value;
  } cases[] = {
      {"a size takes four digits", 4, 0, "12005", 1200},
      {"C then 7", 4, 0, "12C7", 7},
      {"no point in a whole-number field", 4, 0, "1.5", 15},
      {"tenths after the point", 2, 3, "1.5", 1.5},
      {"a second point changes nothing", 2, 3, "1..5", 1.5},
      {"a digit after the tenths is the hundredths", 2, 3, "1.52", 1.52},
      {"no fourth decimal", 2, 3, "1.5259", 1.525},
      {"two digits before the point", 2, 3, "123", 12},
      {"the angle", 2, 0, "457", 45},
  };
  for (const auto& c : cases) {
    // The two limits differ by field, which is why they are given per keypad and not fixed in it.
    didodevo::glassselection::Keypad k(c.intDigits, c.decimals);
    // In the key string '.' stands for the point key and 'C' for clear; any other character is
    // taken as a digit, so a case may hold nothing else.
    for (const char* p = c.keys; *p; ++p) {
      if (*p == '.')
        k.point();
      else if (*p == 'C')
        k.clear();
      else
        k.digit(*p - '0');
    }
    // Compares within a few units in the last place, because values such as 1.525 have no exact
    // binary form.
    EXPECT_DOUBLE_EQ(k.value(), c.value) << c.name;
  }
}

// The notes and descriptions expected elsewhere in these tests have this capitalised form, so a
// change of the rule changes many expected strings.
TEST(ProperNote, KeepsUnitsStandardNamesAndNumbersAsWritten) {
  // Small words are raised too ("as per" becomes "As Per") and full capitals are lowered ("TABLE"
  // becomes "Table"). "AS" before a standard's number stays, and so do "mm", "m2", "10mm" and
  // "A4".
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Use Minimum 5 mm annealed Glass", "Use Minimum 5 mm Annealed Glass"},
      {"Overhead Glazing as per AS 1288 Tables 6.2", "Overhead Glazing As Per AS 1288 Tables 6.2"},
      {"not exceeding 2.2 m2, 0.05m2 and 10mm", "Not Exceeding 2.2 m2, 0.05m2 And 10mm"},
      {"design load 3.00 kN/m", "Design Load 3.00 kN/M"},
      {"TABLE A4 HOLDS", "Table A4 Holds"},
  };
  for (const auto& c : cases) EXPECT_EQ(didodevo::glassselection::ProperNote(c.in), c.out) << c.in;
}

// --- external glazing on the synthetic span and wind tables

class SelectionTreeExternal : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, with a new folder, so no test sees tables written for
  // another. The single wind row means that only region B with TC3 has a pressure for other
  // buildings.
  void SetUp() override {
    MakeSpanTable(folder.path(), StandardSpans());
    // Region B, TC3: partial shielding 1 kPa, none 3 kPa (topography T2).
    MakeTableA4(folder.path(), {{"B", "TC3", 1.0, 0.5, 3.0, 1.5}});
  }
  // Held by the fixture so that the folder lasts as long as the trees which the test builds on its
  // path.
  glass_testing::TempFolder folder;
};

// Six answers for rows 1 to 6, ending at the shielding, the step that works out the wind. Tests
// copy it and change it by position: entry 2 is the region and the last entry the shielding, so
// inserting an answer here would break them.
const Captions kBuildingPartial = {"External",
                                   "Other Buildings <= 10m Average Roof Height",
                                   "Region B",
                                   "Terrain TC 3",
                                   "Topography Classification T2",
                                   "Shielding Partial"};

// Follows the wind from the table to the thickness. At 1 kPa the annealed 4 mm row spans 1400 -
// 100 = 1300, which is above the pane's 1200, so 4 mm is enough.
TEST_F(SelectionTreeExternal, TheBuildingsPressureComesFromTableA4AndBoundsEveryThickness) {
  SelectionTree tree(folder.path());
  tree.setSizes(1000, 1200);
  ASSERT_TRUE(Walk(tree, kBuildingPartial));
  // Partial shielding reads the UPS2 figure of the wind row, 1.0, and no shielding reads UNS2,
  // 3.0.
  EXPECT_DOUBLE_EQ(tree.wind(), 1.0);
  // One row for each glass with a span that fits. The laminated span row is coded 2048 in the
  // table, yet it appears here under code 2.
  EXPECT_EQ(tree.windList(), (Rows{{"4.00", "Annealed Glass", 1},
                                   {"4.00", "Toughened Glass", 4},
                                   {"6.00", "Heat Strengthened Glass", 8},
                                   {"6.38", "Laminated Glass", 2}}));
  EXPECT_EQ(tree.captions(7).size(), 8u) << "other buildings see all eight situations";
  ASSERT_TRUE(tree.click(7, "Windows"));
  ASSERT_TRUE(tree.click(8, "4 Edge Support"));
  EXPECT_EQ(tree.note(), "Use Ordinary Annealed Glass");
  // The window's list differs from the wind list: heat strengthened glass is not offered, and
  // mirrored glass, which has no wind row of its own, is listed at the 4.00 of annealed glass.
  EXPECT_EQ(tree.glassList(), (Rows{{"4.00", "Toughened Glass ", 4},
                                    {"6.38", "Laminated Glass ", 2},
                                    {"4.00", "Annealed Glass ", 1},
                                    {"4.00", "Mirrored Glass ", 256}}));

  // No shielding: 3 kPa brings the annealed span under the pane.
  SelectionTree none(folder.path());
  // A second tree, so that nothing of the first result remains.
  none.setSizes(1000, 1200);
  Captions path = kBuildingPartial;
  path.back() = "Shielding None";
  ASSERT_TRUE(Walk(none, path));
  EXPECT_DOUBLE_EQ(none.wind(), 3.0);
  // At 3 kPa the 4 mm span falls to 1400 - 300 = 1100, below 1200, and the 6 mm row with its flat
  // 2000 takes over.
  EXPECT_EQ(none.windList().front(), (GlassRow{"6.00", "Annealed Glass", 1}));
}

// Where the result's own table and the wind each ask a thickness, the list shows the one that
// meets both: toughened goes from 3 to 4.00 and laminated from 5 to 6.38.
TEST_F(SelectionTreeExternal, GlassTheWindDataGiveNoThicknessForIsLeftOutAndNamed) {
  SelectionTree tree(folder.path());
  tree.setSizes(1000, 1000);  // 1 m2: Table 5.1 gives 3 mm toughened and 5 mm laminated
  Captions path = kBuildingPartial;
  // The two answers fill rows 7 and 8, directly after the shielding in row 6.
  path.insert(path.end(), {"Door", "Fully Framed"});
  ASSERT_TRUE(Walk(tree, path));
  // Toughened laminated glass takes the 4.00 of toughened glass, and heat strengthened laminated
  // the 6.38 of laminated. Coated and wired glass have no wind thickness to go by, so they do not
  // appear.
  EXPECT_EQ(tree.glassList(), (Rows{{"4.00", "Toughened Glass", 4},
                                    {"4.00", "Toughened Laminated Glass", 1024},
                                    {"6.38", "Laminated Glass", 2},
                                    {"6.38", "Heat Strengthened Laminated Glass", 2048}}))
      << Dump(tree.glassList());
  // The names of the glass left out follow the table's note after a line break, in the order in
  // which the table lists them. Without that sentence the shorter list would give no sign that
  // something was dropped.
  EXPECT_EQ(tree.note(),
            "Use Grade A Safety Glass Or Grade B Safety Glass To Table 5.1.\r\nThe Wind Data Give No Thickness For "
            "Safety Organic Coated Glass, Grade B Safety Glass - Wired Glass.");
}

TEST_F(SelectionTreeExternal, HousingClassesGiveTheirPressuresAndTheExternalDoorRowIsFull) {
  SelectionTree tree(folder.path());
  // A deeper internal door row first: the external door row still offers four buttons.
  tree.setSizes(1000, 1200);
  ASSERT_TRUE(Walk(tree, {"Internal", "Shop Fronts", "Glass Can Be Mistaken For Doorway"}));
  // Starts again at row 1 on the same tree, so the internal door answers must give way entirely to
  // the external ones.
  ASSERT_TRUE(Walk(tree, {"External", "Housing - Window > 1.2m From Corner", "Region A", "Terrain TC 3",
                          "Topography Classification T1", "Shielding Full"}));
  // Housing does not use the wind table: its pressure follows from the class that region, terrain,
  // topography and shielding lead to.
  EXPECT_DOUBLE_EQ(tree.wind(), 0.69) << "Region A, TC3, full shielding, T1 is N1";
  EXPECT_EQ(tree.captions(4), (Captions{"Terrain TC 2", "Terrain TC 2.5", "Terrain TC 3"}));
  // Housing offers six situations, where other buildings see eight.
  EXPECT_EQ(tree.captions(7), (Captions{"Door", "Side Panel", "High Risk Of Breakages Or Can Be Mistaken For Doorway",
                                        "Balustrades", "Overhead Glazing", "Windows"}));
  ASSERT_TRUE(tree.click(7, "Door"));
  EXPECT_EQ(tree.captions(8),
            (Captions{"Fully Framed In Roller Or Sectional Door", "Fire Door", "Fully Framed", "Not Fully Framed"}));
  // Within 1.2 m of a corner the negative factors leave no synthetic row passing.
  SelectionTree corner(folder.path());
  corner.setSizes(1000, 1200);
  ASSERT_TRUE(Walk(corner, {"External", "Housing - Window <= 1.2m From Corner", "Region A", "Terrain TC 3",
                            "Topography Classification T1", "Shielding Full", "Windows", "4 Edge Support"}));
  // The pressure keeps its sign, so a test or caller must not take wind() for a magnitude. An
  // empty glass list here is a result and not a refusal, as Walk would have failed on a message.
  EXPECT_DOUBLE_EQ(corner.wind(), -1.04);
  EXPECT_TRUE(corner.glassList().empty());
}

TEST_F(SelectionTreeExternal, RegionDHousingIsOutOfScopeWithNoThickness) {
  SelectionTree tree(folder.path());
  tree.setSizes(1000, 1200);
  // The walk succeeds although the combination is out of scope: that outcome arrives as a result
  // with a note, and message() stays empty.
  ASSERT_TRUE(Walk(tree, {"External", "Housing - Window > 1.2m From Corner", "Region D", "Terrain TC 3",
                          "Topography Classification T1", "Shielding Partial"}));
  EXPECT_TRUE(tree.resultsShown());
  EXPECT_EQ(tree.note(),
            "The Request Combination Of Region, Topography And Terrain Is Beyond The Scope Of AS 1288.  Please See "
            "AS 1170.2");
  EXPECT_TRUE(tree.glassList().empty());
  // The wind list is empty as well, so no thickness is left over that could be mistaken for a
  // recommendation.
  EXPECT_TRUE(tree.windList().empty());
}

TEST_F(SelectionTreeExternal, ShieldingChoicesFollowTheShieldCheck) {
  SelectionTree tree(folder.path());
  tree.setSizes(1000, 1200);
  // Region D, T5: nothing fits, the out-of-scope note and an empty row 6.
  ASSERT_TRUE(Walk(tree, {"External", "Other Buildings <= 10m Average Roof Height", "Region D", "Terrain TC 3",
                          "Topography Classification T5"}));
  EXPECT_TRUE(tree.resultsShown());
  EXPECT_TRUE(tree.glassList().empty());
  EXPECT_NE(tree.note().find("Beyond The Scope Of AS 1288"), std::string::npos);
  // Region C, TC2, T5 allows full shielding only, which other buildings never see.
  SelectionTree c(folder.path());
  // No sizes are set on this tree or the next. Up to the topography the path does not need them;
  // they are first required at the shielding.
  ASSERT_TRUE(Walk(c, {"External", "Other Buildings <= 10m Average Roof Height", "Region C", "Terrain TC 2",
                       "Topography Classification T5"}));
  EXPECT_TRUE(c.resultsShown());
  SelectionTree house(folder.path());
  ASSERT_TRUE(Walk(house, {"External", "Housing - Window > 1.2m From Corner", "Region C", "Terrain TC 2",
                           "Topography Classification T5"}));
  // The same region, terrain and topography that ended the path for other buildings leave a
  // housing path one button, because housing may choose full shielding.
  EXPECT_EQ(house.captions(6), (Captions{"Shielding Full"}));
}

TEST_F(SelectionTreeExternal, TheWindStepIsRefusedUntilBothSizesAreEntered) {
  SelectionTree tree(folder.path());
  tree.setSizes(1000, 0);
  Captions path = kBuildingPartial;
  // Takes off the shielding, since Walk would report the expected refusal as a failure. The
  // refused click is made by hand below.
  path.pop_back();
  ASSERT_TRUE(Walk(tree, path));
  // True only says that the button was there. Whether the choice was taken has to be read from
  // message().
  ASSERT_TRUE(tree.click(6, "Shielding Partial"));
  EXPECT_EQ(tree.message(), "External Selection Will Not Compute Unless Height And Width Are Supplied.");
  // A refused choice must leave no trace: row 7 is not filled, and the path keeps its five
  // answers, so the same button can be tried again.
  EXPECT_TRUE(tree.captions(7).empty());
  EXPECT_EQ(tree.path().size(), 5u) << "the refused choice is not on the path";
  // Entering the width is enough. The second click on the same button works without walking the
  // path again, and it clears the old message.
  tree.setSizes(1000, 1200);
  ASSERT_TRUE(tree.click(6, "Shielding Partial"));
  EXPECT_EQ(tree.message(), "");
  EXPECT_EQ(tree.captions(7).size(), 8u);
}

TEST_F(SelectionTreeExternal, AChoiceInRowTenGivesItsResult) {
  SelectionTree tree(folder.path());
  tree.setSizes(1000, 1200);
  Captions path = kBuildingPartial;
  // Four answers after the six of the building path fill rows 7 to 10, the deepest a path can go.
  path.insert(path.end(), {"Shop Fronts And Partitions", "Panel Not More Than 300 mm From Edge Of Doorway",
                           "Panel > 1200 mm From Floor", "Fully Framed"});
  ASSERT_TRUE(Walk(tree, path));
  EXPECT_TRUE(tree.resultsShown());
  // The first 38 characters are exactly this sentence. The rest is left open, because a sentence
  // on glass without a wind thickness may follow it.
  EXPECT_EQ(tree.note().substr(0, 38), "Use Grade A Safety Glass To Table 5.1.");
  EXPECT_FALSE(tree.glassList().empty());
}

TEST(SelectionTreeWindData, MissingTablesOrRowsEndInANoteAndNoThickness) {
  // The two flags say which tables are written, and expect is the part of the note that must name
  // what was not found: a table, or the region and terrain without a row.
  const struct {
    const char* name;
    bool span, a4;
    const char* region;
    const char* expect;
  } cases[] = {
      {"no span table", false, true, "Region B", "Span1288"},
      {"no wind table", true, false, "Region B", "TableA4"},
      {"no row for the key", true, true, "Region C", "Region C And Terrain TC3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    glass_testing::TempFolder folder;
    if (c.span) MakeSpanTable(folder.path(), StandardSpans());
    // The row is for region B only, so the third case finds both tables and still has no row for
    // region C.
    if (c.a4) MakeTableA4(folder.path(), {{"B", "TC3", 1.0, 0.5, 3.0, 1.5}});
    SelectionTree tree(folder.path());
    tree.setSizes(1000, 1200);
    Captions path = kBuildingPartial;
    // Entry 2 is the region. The other answers stay, so the three cases differ just in their data.
    path[2] = c.region;
    ASSERT_TRUE(Walk(tree, path));
    EXPECT_TRUE(tree.resultsShown());
    // Searched as a part of the note, which keeps the test free of the exact wording around it.
    EXPECT_NE(tree.note().find("Wind Data Missing"), std::string::npos) << tree.note();
    EXPECT_NE(tree.note().find(c.expect), std::string::npos) << tree.note();
    EXPECT_TRUE(tree.glassList().empty());
    // Without a wind list there is no thickness to check a situation against, so the path has to
    // stop here.
    EXPECT_TRUE(tree.captions(7).empty()) << "no situations without a wind list";
  }
  // Housing needs no Table A4, but the span table.
  glass_testing::TempFolder folder;
  // A tree on an empty folder. The note must name the span table, which housing needs to turn its
  // pressure into a thickness.
  SelectionTree tree(folder.path());
  tree.setSizes(1000, 1200);
  ASSERT_TRUE(Walk(tree, {"External", "Housing - Window > 1.2m From Corner", "Region A", "Terrain TC 3",
                          "Topography Classification T1", "Shielding Full"}));
  EXPECT_NE(tree.note().find("Span1288"), std::string::npos);
}

// Every path of the tree from row 1, one click after another: each row is
// numbered from 1 without gaps and holds at most eight buttons, and every
// result lists only rows with a thickness or message rows (code 0).
struct Sweep {
  int results = 0, rows = 0;
  // Empty while all is well. It holds the whole path to the offending button, so that the test can
  // print it.
  std::string fault;
  void walk(const SelectionTree& tree, int row, const std::string& where) {
    // Once a fault is set, deeper walks return at once. Row 10 is the last row, so the recursion
    // ends there in any case.
    if (!fault.empty() || row > 10) return;
    const std::vector<didodevo::glassselection::TreeButton> shown = tree.buttons(row);
    if (shown.size() > 8) fault = where + ": more than eight buttons";
    // Positions count from 1 in the order shown, so the button at index 0 must have position 1.
    for (size_t i = 0; i < shown.size(); ++i) {
      if (shown[i].position != static_cast<int>(i) + 1) fault = where + ": a gap in row " + std::to_string(row);
    }
    for (const didodevo::glassselection::TreeButton& b : shown) {
      // Each button is clicked on a copy of the tree. The buttons beside it then start from the
      // same state, and the path need not be replayed; this holds only as long as copies of a tree
      // share no answers.
      SelectionTree next = tree;
      const std::string here = where + " > " + b.caption;
      if (!next.click(row, b.caption)) {
        fault = here + ": shown but not clickable";
        return;
      }
      // A refused choice leads nowhere and is not a fault, so it is passed over without being
      // counted.
      if (!next.message().empty()) continue;
      if (next.resultsShown()) {
        ++results;
        if (next.note().empty()) fault = here + ": results without a note";
        for (const GlassRow& g : next.glassList()) {
          // The two checks together keep the rule that a glass row has a thickness and a message
          // row has none.
          if (g.code != 0 && g.thickness.empty()) fault = here + ": " + g.description + " without a thickness";
          if (g.code == 0 && !g.thickness.empty()) fault = here + ": a message row with a thickness";
        }
        // A result is a leaf: the rows now repeat the answers, and walking them would go round on
        // the same path.
        continue;
      }
      ++rows;
      // After an information button the next row is empty, and this call returns without doing
      // anything.
      walk(next, row + 1, here);
    }
  }
};

TEST(SelectionTreeSweep, EveryPathEndsSoundlyInternalAndExternal) {
  glass_testing::TempFolder folder;
  MakeSpanTable(folder.path(), StandardSpans());
  // Four regions by four terrains give 16 rows with equal pressures, so the paths differ by the
  // tree's rules and not by the figures.
  std::vector<A4> a4;
  for (const char* region : {"A", "B", "C", "D"}) {
    for (const char* terrain : {"TC1", "TC2", "TC3", "TC4"}) a4.push_back({region, terrain, 1.0, 0.5, 2.0, 1.0});
  }
  MakeTableA4(folder.path(), a4);
  // Panes of 1.2 m2 and 5 m2, to reach both the ordinary answers and those for glass that is too
  // large.
  for (const auto& size : {std::pair{1000.0, 1200.0}, std::pair{2500.0, 2000.0}}) {
    SelectionTree tree(folder.path());
    tree.setSizes(size.first, size.second);
    // The overhead paths depend on the angle, so the sweep needs one; 35 lies above the 30 degrees
    // at which their tables change.
    tree.setAngle(35);
    Sweep sweep;
    sweep.walk(tree, 1, "");
    EXPECT_EQ(sweep.fault, "") << size.first << " x " << size.second;
    // A sweep that stopped early would also have no fault, so the count shows that it went through
    // the tree.
    EXPECT_GT(sweep.results, 1000) << "the sweep reached the results";
  }
}

TEST(SelectionTreeStock, ItemsFitByGlassTypeAndThicknessOnceInStockOrder) {
  glass_testing::TempFolder folder;
  // Six items, of which three fit the 5 mm result: the first two laminates fail on thickness alone
  // (6.38 and 8), and the 12 mm one is kept for the second walk.
  MakeStock(folder.path(), {{1, "clear float", 6.38, 2},
                            {2, "grey laminate", 8, 2},
                            {3, "thin laminate", 5, 2},
                            {4, "CLEAR", 5, 1 | 4},
                            {5, "toughened lam", 12, 8192},
                            {6, "mirror", 5, 256}});
  SelectionTree tree(folder.path());
  tree.setSizes(1200, 2400);
  // 5 mm ordinary glass: toughened, laminated, annealed and mirrored rows.
  ASSERT_TRUE(Walk(tree, {"Internal", "Doors", "Decorative Panel", "Decorative Panel <= 0.26 sq m"}));
  // Tells that the stock file was read, so a short list below comes from matching and not from a
  // file that is not there.
  ASSERT_TRUE(tree.stockFound());
  const auto& s = tree.suggestedStock();
  // ASSERT, because the lines below index the list. Item 4 is coded 1 | 4 and fits both the
  // toughened and the annealed row, yet it may be counted only once.
  ASSERT_EQ(s.size(), 3u);
  // The order is that of the stock file and not of the glass list: item 3 comes first although its
  // laminated row, index 1, stands below the toughened row of item 4.
  EXPECT_EQ(s[0].productRef, 3);
  EXPECT_EQ(s[0].name, "Thin Laminate");
  EXPECT_EQ(s[0].rowIndex, 1);
  EXPECT_EQ(s[1].productRef, 4);
  EXPECT_EQ(s[1].name, "Clear Toughened") << "annealed stock that can be toughened, under the toughened row";
  EXPECT_EQ(s[1].rowIndex, 0);
  EXPECT_DOUBLE_EQ(s[1].weightMetre, 12.5);
  // weightMetre is for one square metre and weight for the whole pane: 1.2 x 2.4 m is 2.88 m2,
  // times 12.5 gives 36.
  EXPECT_DOUBLE_EQ(s[1].weight, 36.0) << "2.88 square metres at 12.5 kg";
  EXPECT_EQ(s[2].productRef, 6);
  // Toughened laminated stock marked 8192 fits a 1024 row.
  ASSERT_TRUE(Walk(tree, {"Internal", "Balustrades", "Design Load <= 0.35 kN/m", "Structural Cantilevered"}));
  ASSERT_EQ(tree.suggestedStock().size(), 1u);
  EXPECT_EQ(tree.suggestedStock()[0].productRef, 5);
  // Without a stock file the results still come, with no stock.
  glass_testing::TempFolder empty;
  SelectionTree bare(empty.path());
  // Stock is an addition to the result and not a condition for it: the walk succeeds with no stock
  // file, where external glazing without its wind data ends in a note.
  ASSERT_TRUE(Walk(bare, {"Internal", "Doors", "Decorative Panel", "Decorative Panel <= 0.26 sq m"}));
  EXPECT_FALSE(bare.stockFound());
  EXPECT_TRUE(bare.suggestedStock().empty());
}

}  // namespace selection_tree_test
