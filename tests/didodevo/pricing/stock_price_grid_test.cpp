/*
 * Feeds plain numbers to the pricing rules, with no window or table involved. A price level is a
 * triple of percent, dollar and unit price: PercentLeft, DollarLeft and UnitLeft each take the
 * cell just left and work out the other two from the base. DeriveKind starts from level 2 and
 * fills the other eight levels, index 0 being level 1. The remaining tests hold the rules around
 * it: which cells are closed, which flags and columns belong to a kind, and which values fit a
 * column.
 */
#include "didodevo/pricing/stock_price_grid.h"

#include <gtest/gtest.h>

namespace didodevo::pricing {
namespace {

TEST(StockPriceGrid, LevelColumnRules) {
  // Percent cell: the whole percent makes the markup, the cell keeps 12.5.
  EXPECT_EQ(PercentLeft({12.5, 0, 0}, 200), (LevelCells{12.5, 24, 224}));
  // With a base of 0 any percentage gives 0, and the old 5s in the other two cells are
  // overwritten.
  EXPECT_EQ(PercentLeft({10, 5, 5}, 0), (LevelCells{10, 0, 0}));
  EXPECT_EQ(PercentLeft({300, 0, 0}, 5000), (LevelCells{300, 15000, 20000})) << "no cap below the column";
  EXPECT_EQ(DollarLeft({0, 7, 0}, 0), (LevelCells{0, 7, 7}));
  // 500 on a base of 1 would be 50000 %, so the percent stops at 9999.99 while dollar and unit
  // stay exact.
  EXPECT_EQ(DollarLeft({0, 500, 0}, 1), (LevelCells{9999.99, 500, 501}));
  // A negative markup is kept in the dollar and unit cells, but its percent shows as 0.
  EXPECT_EQ(DollarLeft({0, -5, 0}, 100), (LevelCells{0, -5, 95}));
  EXPECT_EQ(UnitLeft({0, 0, 80}, 100), (LevelCells{0, -20, 80}));
  EXPECT_EQ(UnitLeft({0, 0, 150}, 100), (LevelCells{50, 50, 150}));
}

// Fills the levels with 1s before setting level 2, so a level that DeriveKind fails to write shows
// up as a stray 1.
KindCells WithLevel2(double unit, double base) {
  KindCells cells{};
  for (auto& c : cells) c = {1, 1, 1};
  cells[1] = UnitLeft({0, 0, unit}, base);
  return cells;
}

TEST(StockPriceGrid, DeriveChainedAndFromLevelTwo) {
  // Eight discounts for nine levels: the first is for level 1, the rest for levels 3 to 9. Level 2
  // has none, being the source.
  const LevelPercentages pc{-150, 5, 10, 0, 0, 0, 0, 0};
  // Chained, each level from 3 on takes its discount from the level before. 150 less 5 % is
  // 142.50; less 10 % that is 128.25, which rounding code 2 makes 128.30. Level 1 has -150 %, so
  // it rises to 150 * 2.5 = 375.
  const KindCells chained = DeriveKind(WithLevel2(150, 100), StockKind::kCutToSize, 100, pc, 2, false);
  EXPECT_EQ(chained[0], (LevelCells{275, 275, 375}));
  EXPECT_EQ(chained[1], (LevelCells{50, 50, 150}));
  EXPECT_DOUBLE_EQ(chained[2].unit, 142.50);
  EXPECT_EQ(chained[3], (LevelCells{28.3, 28.3, 128.30}));
  EXPECT_DOUBLE_EQ(chained[4].unit, 128.30) << "0 % copies the level before";
  const KindCells flat = DeriveKind(WithLevel2(150, 100), StockKind::kCutToSize, 100, pc, 2, true);
  // Taken from level 2 instead: 150 less 10 %.
  EXPECT_DOUBLE_EQ(flat[3].unit, 135.00);
  EXPECT_DOUBLE_EQ(flat[4].unit, 150.00) << "0 % copies level 2";
}

TEST(StockPriceGrid, DeriveEdgeCases) {
  const LevelPercentages pc{0, 100, 150, 0, 0, 0, 0, 99};
  // A level 2 of 0 must clear the other levels, whatever their discounts.
  const KindCells zero = DeriveKind(WithLevel2(0, 100), StockKind::kToughened, 100, pc, 1, true);
  for (int l = 0; l < 9; ++l) {
    if (l != 1) {
      EXPECT_DOUBLE_EQ(zero[l].unit, 0) << l;
    }
  }
  KindCells negative = WithLevel2(0, 100);
  // A negative level 2 is treated as 0 and is itself set to 0.
  negative[1].unit = -40;
  const KindCells n = DeriveKind(negative, StockKind::kToughened, 100, pc, 1, true);
  EXPECT_DOUBLE_EQ(n[1].unit, 0);
  for (int l = 0; l < 9; ++l) EXPECT_DOUBLE_EQ(n[l].unit, 0) << l;
  // Levels at or above 100 % are 0; their markups below the base.
  const KindCells cts = DeriveKind(WithLevel2(150, 100), StockKind::kCutToSize, 100, pc, 1, true);
  EXPECT_DOUBLE_EQ(cts[2].unit, 0);
  EXPECT_DOUBLE_EQ(cts[2].dollar, -100) << "other kinds keep a negative markup";
  EXPECT_DOUBLE_EQ(cts[2].percent, 0);
  // Level 9 has 99 % off, which leaves 1.50 of 150.
  EXPECT_DOUBLE_EQ(cts[8].unit, 1.5);
  const KindCells blocks = DeriveKind(WithLevel2(150, 100), StockKind::kBlocks, 100, pc, 1, true);
  EXPECT_DOUBLE_EQ(blocks[2].dollar, 0) << "blocks floor levels 3 to 9 at 0";
  EXPECT_DOUBLE_EQ(blocks[8].dollar, 0);
  EXPECT_DOUBLE_EQ(blocks[0].dollar, 50) << "blocks level 1 keeps the difference";
  // Rounding by code 5 on derived levels only.
  const LevelPercentages pc5{0, 5.3333, 0, 0, 0, 0, 0, 0};
  // Code 5 rounds up to whole dollars. Level 1 copies 150.01 and becomes 151; level 3 is about
  // 142.01 and becomes 143.
  const KindCells r = DeriveKind(WithLevel2(150.01, 100), StockKind::kSheets, 100, pc5, 5, true);
  EXPECT_DOUBLE_EQ(r[1].unit, 150.01) << "level 2 not rounded by the code";
  EXPECT_DOUBLE_EQ(r[0].unit, 151);
  EXPECT_DOUBLE_EQ(r[2].unit, 143);
}

TEST(StockPriceGrid, MarkupModes) {
  // true means closed. Modes 1, 2 and 3 leave just the percent, dollar or unit cell open; any
  // other text tested here closes all three.
  EXPECT_EQ(MARKUPDISABLE("1"), (DisabledCells{false, true, true}));
  EXPECT_EQ(MARKUPDISABLE("2"), (DisabledCells{true, false, true}));
  EXPECT_EQ(MARKUPDISABLE("3"), (DisabledCells{true, true, false}));
  EXPECT_EQ(MARKUPDISABLE(""), (DisabledCells{true, true, true}));
  EXPECT_EQ(MARKUPDISABLE("4"), (DisabledCells{true, true, true}));
  // When either flag derives the levels, only level 2 keeps its mode. The others get an empty one,
  // which MARKUPDISABLE turns into three closed cells.
  EXPECT_EQ(LevelMode("3", 2, true, false), "3");
  EXPECT_EQ(LevelMode("3", 1, true, false), "");
  EXPECT_EQ(LevelMode("3", 5, false, true), "");
  EXPECT_EQ(LevelMode("2", 9, false, false), "2");
}

TEST(StockPriceGrid, IguKindsDisableByTheFlagsThatDerive) {
  // Whatever derives a kind's levels also closes their cells.
  EXPECT_EQ(KindInfo(StockKind::kIguAnnealed).deriveFlag, KindInfo(StockKind::kCutToSize).deriveFlag);
  EXPECT_EQ(KindInfo(StockKind::kIguAnnealed).deriveFlagChain, "STOCKPROL1");
  EXPECT_EQ(KindInfo(StockKind::kIguAnnealed).modeColumn, "STOCKXPRO");
  EXPECT_EQ(KindInfo(StockKind::kIguToughened).deriveFlag, "STOCKTOUL");
  EXPECT_EQ(KindInfo(StockKind::kIguAnnealed).chainFlag, "STOCKSIZL");
  EXPECT_EQ(KindInfo(StockKind::kBlocks).group, 1);
  EXPECT_TRUE(KindInfo(StockKind::kSheets).baseIsPurchase);
  EXPECT_FALSE(KindInfo(StockKind::kIguToughened).baseIsPurchase);
}

}  // namespace
}  // namespace didodevo::pricing

namespace didodevo::pricing {
namespace {

TEST(StockPriceGrid, ColumnsAndCellsOfEveryKind) {
  // The dollar cells are numbered straight through, nine to a kind: level 3 of the third kind is
  // 18 + 3, so MCTS21. Percent and unit cells carry the level in the middle and the kind at the
  // end, with no number for the first kind. The column names follow no single pattern, as
  // BLOCKS1_3 beside BLOCKS2 shows.
  const struct {
    StockKind kind;
    int level;
    LevelColumns columns, cells;
  } cases[] = {
      {StockKind::kCutToSize, 1, {"CTS1PC", "CTS1", "CTSVAL10"}, {"MCTS1PC", "MCTS1", "MCTS1AMT"}},
      {StockKind::kCutToSize, 9, {"CTS9PC", "CTS9", "CTSVAL90"}, {"MCTS9PC", "MCTS9", "MCTS9AMT"}},
      {StockKind::kBlocks, 1, {"B1PC", "BLOCKS1_3", "BLOCKVAL10"}, {"MCTS1PC1", "MCTS10", "MCTS1AMT1"}},
      {StockKind::kBlocks, 2, {"B2PC", "BLOCKS2", "BLOCKVAL20"}, {"MCTS2PC1", "MCTS11", "MCTS2AMT1"}},
      {StockKind::kIguAnnealed, 3, {"IGUPC30", "IGU30", "IGUVAL30"}, {"MCTS3PC2", "MCTS21", "MCTS3AMT2"}},
      {StockKind::kToughened, 1, {"T1PC", "TOUGH1", "TOUGHVAL10"}, {"MCTS1PC3", "MCTS28", "MCTS1AMT3"}},
      {StockKind::kSheets, 3, {"SHEETPC03", "SHEET03", "SHEETVAL03"}, {"MCTS3PC4", "MCTS39", "MCTS3AMT4"}},
      {StockKind::kIguToughened, 9, {"IGUTPC90", "IGUT90", "IGUTVAL90"}, {"MCTS9PC5", "MCTS54", "MCTS9AMT5"}},
  };
  for (const auto& c : cases) {
    const LevelColumns col = StockColumns(c.kind, c.level);
    const LevelColumns cell = CellNames(c.kind, c.level);
    EXPECT_EQ(col.percent, c.columns.percent);
    EXPECT_EQ(col.dollar, c.columns.dollar);
    EXPECT_EQ(col.unit, c.columns.unit);
    EXPECT_EQ(cell.percent, c.cells.percent);
    EXPECT_EQ(cell.dollar, c.cells.dollar);
    EXPECT_EQ(cell.unit, c.cells.unit);
  }
}

TEST(StockPriceGrid, WidthTestCountsTheValuesText) {
  // Point, decimals and minus sign all take up width. 9999.999 and -999.999 are both eight
  // characters and fit; 10000 needs nine as 10000.000.
  EXPECT_TRUE(FitsColumn(9999.999, 8, 3));
  EXPECT_TRUE(FitsColumn(-999.999, 8, 3));
  EXPECT_FALSE(FitsColumn(10000, 8, 3));
  EXPECT_FALSE(FitsColumn(-1000, 8, 3));
  EXPECT_TRUE(FitsColumn(9999999.99, 10, 2));
  EXPECT_TRUE(FitsColumn(-999999.99, 10, 2));
  EXPECT_FALSE(FitsColumn(10000000, 10, 2));
  EXPECT_FALSE(FitsColumn(-1000000, 10, 2));
}

}  // namespace
}  // namespace didodevo::pricing
