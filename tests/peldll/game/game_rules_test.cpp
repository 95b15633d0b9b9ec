// The game's marking, its code drawing and the built-in puzzles.
#include <gtest/gtest.h>

#include <map>

#include "peldll/game/game_rules.h"

namespace {

using peldll::Marks;

// Checks the game's rules without a window: table rows run through MarkGuess, marks turned into
// text, the range and spread of drawn codes, and the built-in puzzle table. Each MarkCase reaches
// a single test body through GetParam, and its name serves as both failure message and test name.
// Drawing is tested with fixed seeds, so results repeat, save where two unseeded drawers must
// differ.
struct MarkCase {
  const char* name;
  std::vector<int> code;
  std::vector<int> guess;
  Marks marks;
};

class Marking : public testing::TestWithParam<MarkCase> {};

TEST_P(Marking, EachPegCountsOnce) {
  const MarkCase& c = GetParam();
  EXPECT_EQ(peldll::MarkGuess(c.code, c.guess), c.marks) << c.name;
}

// First case traced: in code 1 1 2 2 against guess 1 2 1 1 the first peg is exact; code pegs 1 2 2
// and guess pegs 2 1 1 remain, sharing one 1 and one 2, hence {1, 2}.
INSTANTIATE_TEST_SUITE_P(
    Cases, Marking,
    testing::Values(MarkCase{"exact first then colour", {1, 1, 2, 2}, {1, 2, 1, 1}, {1, 2}},
                    MarkCase{"code pegs used by exact matches not counted again", {3, 3, 3, 3}, {3, 1, 1, 3}, {2, 0}},
                    MarkCase{"all exact", {4, 2, 3, 1}, {4, 2, 3, 1}, {4, 0}},
                    MarkCase{"nothing in common", {1, 1, 1, 1}, {2, 3, 4, 5}, {0, 0}},
                    MarkCase{"all colour, none exact", {1, 2, 3, 4}, {4, 3, 2, 1}, {0, 4}},
                    MarkCase{"guess repeats a colour the code has once", {1, 2, 3, 4}, {2, 2, 2, 2}, {1, 0}},
                    MarkCase{"code repeats a colour the guess has once", {5, 5, 5, 1}, {1, 5, 2, 2}, {1, 1}},
                    MarkCase{"one column", {6}, {6}, {1, 0}},
                    MarkCase{"six columns", {1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}, {0, 6}},
                    MarkCase{"puzzle 1, preset row 1", {4, 2, 3, 1}, {1, 1, 2, 2}, {0, 2}},
                    MarkCase{"puzzle 4, preset row 3", {6, 6, 6, 6}, {5, 6, 5, 6}, {2, 0}}),
    [](const auto& info) {
      // A test name may hold just letters, digits and underscores and must be unique, so two case
      // names may not differ in punctuation alone.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Marking, Texts) {
  EXPECT_EQ(peldll::ExactText({3, 1}), "***");
  EXPECT_EQ(peldll::ColourText({3, 2}), QString(2, QChar(0x2022)));
  EXPECT_TRUE(peldll::ExactText({0, 2}).isEmpty());
  EXPECT_TRUE(peldll::ColourText({2, 0}).isEmpty());
}

TEST(CodeDrawing, EveryColourEquallyLikelyAndInRange) {
  for (int colours : {1, 2, 6, 10}) {
    peldll::CodeDrawer drawer(42);
    std::map<int, int> seen;
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) ++seen[drawer.Draw(colours)];
    // This size, together with the lowest and highest keys below, proves that every colour came
    // up. Stopping here on a mismatch also keeps begin() off an empty map.
    ASSERT_EQ(static_cast<int>(seen.size()), colours) << colours << " colours";
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, colours);
    // For 10 colours that is 6000 draws each, give or take 600.
    for (auto [colour, n] : seen) EXPECT_NEAR(n, kDraws / colours, kDraws / colours / 10) << colour;
  }
}

TEST(CodeDrawing, SameSeedSameCode) {
  peldll::CodeDrawer a(7);
  peldll::CodeDrawer b(7);
  EXPECT_EQ(a.DrawCode(6, 10), b.DrawCode(6, 10));
  // Two drawers seeded from the clock in the same second still differ.
  peldll::CodeDrawer c;
  peldll::CodeDrawer d;
  EXPECT_NE(c.DrawCode(6, 10), d.DrawCode(6, 10));
}

TEST(BuiltInPuzzles, TableAsPlayed) {
  const auto& p = peldll::BuiltInPuzzles();
  ASSERT_EQ(p.size(), 24u);
  EXPECT_EQ(p[0].code, (std::array<int, 4>{4, 2, 3, 1}));
  EXPECT_EQ(p[0].guessRows(), 4);
  EXPECT_EQ(p[16].guessRows(), 6);
  EXPECT_EQ(p[10].guessRows(), 4);
  EXPECT_FALSE(p[10].played[0]);
  for (const auto& puzzle : p) {
    EXPECT_FALSE(puzzle.played[5]) << "no puzzle plays preset row 6";
    for (int k : puzzle.code) EXPECT_TRUE(k >= 1 && k <= 6);
  }
}

}  // namespace
