/*
 * Works out the prices of the stock grid from plain values and names the columns and cells that
 * hold them. The three "Left" functions each take the value just entered as given and bring the
 * other two into line; DeriveKind fills the other levels from level 2. No state is kept: cells
 * come in by value or const reference and a changed copy goes back.
 */
#include "didodevo/pricing/stock_price_grid.h"

#include <algorithm>

#include "didodevo/pricing/price_rules.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

using runtime::Round;

namespace {

// Indexed by the StockKind value, so the rows must stay in the order of the enum; KindInfo does
// not check the range.
const std::array<StockKindInfo, 6> kKinds = {{
    {"Cut To Size", "", 0, false, "STOCKXPRO", "STOCKPROL", "STOCKPROL1", "STOCKPROL"},
    {"Blocks", "1", 1, true, "STOCKXBLO", "STOCKBLOL", "STOCKBLOL1", "STOCKBLOL"},
    // The IGU kinds derive by the flags of cut to size and toughened, and
    // chain by the sheets flag; they have no flags of their own.
    {"IGU Annealed", "2", 2, false, "STOCKXPRO", "STOCKPROL", "STOCKPROL1", "STOCKSIZL"},
    {"Toughened", "3", 3, false, "STOCKXTOU", "STOCKTOUL", "STOCKTOUL1", "STOCKTOUL"},
    {"Sheets", "4", 4, true, "STOCKXSIZ", "STOCKSIZL", "STOCKSIZL1", "STOCKSIZL"},
    {"IGU Toughened", "5", 5, false, "STOCKXTOU", "STOCKTOUL", "STOCKTOUL1", "STOCKSIZL"},
}};

}  // namespace

const StockKindInfo& KindInfo(StockKind kind) { return kKinds[static_cast<int>(kind)]; }

// With base 50 and 10 percent, dollar becomes 5.00 and unit 55.00.
LevelCells PercentLeft(LevelCells c, double base) {
  c.dollar = CALCNUMERIC(base, 100, WholePercent(c.percent), 2, StockAmountMax());
  c.unit = Round(base + c.dollar, 2);
  return c;
}

LevelCells DollarLeft(LevelCells c, double base) {
  c.percent = CALCNUMERIC1002(c.dollar, base);
  c.unit = Round(base + c.dollar, 2);
  return c;
}

// With base 50 and unit 45, dollar becomes -5.00, and the percent follows from that.
LevelCells UnitLeft(LevelCells c, double base) {
  c.dollar = Round(c.unit - base, 2);
  c.percent = CALCNUMERIC1002(c.dollar, base);
  return c;
}

KindCells DeriveKind(const KindCells& cells, StockKind kind, double base, const LevelPercentages& pc, int roundCode,
                     bool fromLevel2) {
  KindCells out = cells;
  const double level2 = std::max(cells[1].unit, 0.0);
  auto derive = [&](double source, double percent) {
    return PERCENTAGEINCREASE(DBSETPCROUND(source, percent), 0, roundCode);
  };
  out[0].unit = derive(level2, pc[0]);
  // Goes upwards because out[l - 2] is the level before, which must already be derived: level 4
  // reads out[2], level 3. Level 3 takes level2 directly, as out[1] gets its floor of 0 only after
  // the loop. The percentages skip level 2, so level 3 uses pc[1] and level 9 pc[7].
  for (int l = 3; l <= 9; ++l) {
    const double source = (fromLevel2 || l == 3) ? level2 : out[l - 2].unit;
    out[l - 1].unit = derive(source, pc[l - 2]);
  }
  out[1].unit = level2;
  for (int l = 1; l <= 9; ++l) {
    if (l == 2) continue;
    LevelCells& c = out[l - 1];
    // With base 50 and unit 45 the dollar markup is -5.00, but 0 for Blocks from level 3 up;
    // Blocks level 1 may still go negative.
    c.dollar = (kind == StockKind::kBlocks && l >= 3) ? SETNEGATIVE(c.unit, base) : Round(c.unit - base, 2);
    c.percent = CALCNUMERIC1002(c.dollar, base);
  }
  return out;
}

DisabledCells MARKUPDISABLE(std::string_view mode) {
  // The values stand in the order dollar, percent, unit, and true means closed.
  if (mode == "1") return {false, true, true};
  if (mode == "2") return {true, false, true};
  if (mode == "3") return {true, true, false};
  return {true, true, true};
}

std::string_view LevelMode(std::string_view mode, int level, bool deriveFlag, bool deriveFlagChain) {
  if (level == 2) return mode;
  // The empty mode matches none of the modes in MARKUPDISABLE, which closes all three cells.
  // Otherwise the result views the caller's text, which must outlive it.
  return (deriveFlag || deriveFlagChain) ? std::string_view{} : mode;
}

// The place of the level digit differs by kind: level 3 is SHEET03 for Sheets but IGU30 for IGU
// Annealed.
LevelColumns StockColumns(StockKind kind, int level) {
  const std::string l = std::to_string(level);
  switch (kind) {
    case StockKind::kCutToSize:
      return {"CTS" + l + "PC", "CTS" + l, "CTSVAL" + l + "0"};
    case StockKind::kBlocks:
      return {"B" + l + "PC", level == 1 ? std::string("BLOCKS1_3") : "BLOCKS" + l, "BLOCKVAL" + l + "0"};
    case StockKind::kIguAnnealed:
      return {"IGUPC" + l + "0", "IGU" + l + "0", "IGUVAL" + l + "0"};
    case StockKind::kToughened:
      return {"T" + l + "PC", "TOUGH" + l, "TOUGHVAL" + l + "0"};
    case StockKind::kSheets:
      return {"SHEETPC0" + l, "SHEET0" + l, "SHEETVAL0" + l};
    case StockKind::kIguToughened:
      return {"IGUTPC" + l + "0", "IGUT" + l + "0", "IGUTVAL" + l + "0"};
  }
  return {};
}

// Only the dollar cells are numbered through all kinds, 1 to 54. Sheets (group 4) at level 3 gives
// MCTS3PC4, MCTS39 and MCTS3AMT4.
LevelColumns CellNames(StockKind kind, int level) {
  const StockKindInfo& k = KindInfo(kind);
  const std::string l = std::to_string(level);
  const std::string s(k.suffix);
  return {"MCTS" + l + "PC" + s, "MCTS" + std::to_string(9 * k.group + level), "MCTS" + l + "AMT" + s};
}

}  // namespace didodevo::pricing
