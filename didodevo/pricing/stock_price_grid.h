#pragma once
// The stock price grid on plain values: six price kinds by nine levels, each
// level a percent markup, a dollar markup and a unit price over the kind's
// cost base; the rules that keep a level's three values consistent, derive
// the other levels from level 2, and decide which cells a markup mode opens.
#include <array>
#include <string>
#include <string_view>

#include "didodevo/data/money.h"

namespace didodevo::pricing {

struct LevelCells {
  double percent = 0;  // N 8.3
  double dollar = 0;   // N 10.2
  double unit = 0;     // N 10.2
  bool operator==(const LevelCells&) const = default;
};
using KindCells = std::array<LevelCells, 9>;

enum class StockKind { kCutToSize, kBlocks, kIguAnnealed, kToughened, kSheets, kIguToughened };
inline constexpr std::array<StockKind, 6> kStockKinds = {StockKind::kCutToSize,   StockKind::kBlocks,
                                                         StockKind::kIguAnnealed, StockKind::kToughened,
                                                         StockKind::kSheets,      StockKind::kIguToughened};

// What a kind reads: its heading, the cell-name suffix, its group (dollar
// cells MCTS<9g+l>), its cost base, its level-2 stock column prefix, the
// settings' markup mode column, the pair of derive flags (from level 2,
// from the level before) and the chaining flag.
struct StockKindInfo {
  std::string_view heading;
  std::string_view suffix;  // "", "1" ... "5"
  int group;                // 0 to 5
  bool baseIsPurchase;      // PURCHASE, else MARGINVAL
  std::string_view modeColumn;
  std::string_view deriveFlag;       // every level from level 2
  std::string_view deriveFlagChain;  // every level from the one before
  std::string_view chainFlag;        // set: each level from level 2
};
const StockKindInfo& KindInfo(StockKind kind);

// Leaving a level's percent cell: dollar := base * whole percent / 100
// (cents, 0 .. column maximum), unit := base + dollar; the percent stays.
LevelCells PercentLeft(LevelCells cells, double base);
// Leaving its dollar cell: percent := dollar as a percentage of the base,
// unit := base + dollar.
LevelCells DollarLeft(LevelCells cells, double base);
// Leaving its unit-price cell: dollar := unit - base (may be negative),
// percent from the dollar.
LevelCells UnitLeft(LevelCells cells, double base);

// The level percentages of the settings, level 1 (STOCKMART) then levels 3
// to 9 (STOCKMAR1 to STOCKMAR7).
using LevelPercentages = std::array<double, 8>;

// Re-derives levels 1 and 3 to 9 from the level-2 unit price: each unit
// price is PERCENTAGEINCREASE(DBSETPCROUND(source, percentage), 0, round
// code), the source level 2 when fromLevel2, else levels 1 and 3 from level
// 2 and each of 4 to 9 from the one before; then each level's markups from
// its unit price (Blocks levels 3 to 9 never below 0). A negative level 2
// becomes 0; level 2's markups stay.
KindCells DeriveKind(const KindCells& cells, StockKind kind, double base, const LevelPercentages& pc, int roundCode,
                     bool fromLevel2);

// The cells a markup mode disables on one level: "1" opens the dollar
// markup, "2" the percent, "3" the unit price; any other mode none.
struct DisabledCells {
  bool dollar = false;
  bool percent = false;
  bool unit = false;
  bool operator==(const DisabledCells&) const = default;
};
DisabledCells MARKUPDISABLE(std::string_view mode);
// The mode that governs a level: level 2 its kind's mode; the other levels
// the same unless a derive flag is set (they are derived, so all closed).
std::string_view LevelMode(std::string_view mode, int level, bool deriveFlag, bool deriveFlagChain);

// The STOCK columns of one level of a kind (CTS1PC, CTS1, CTSVAL10; the
// Blocks level-1 markup is BLOCKS1_3; Sheets levels have two digits).
struct LevelColumns {
  std::string percent;
  std::string dollar;
  std::string unit;
};
LevelColumns StockColumns(StockKind kind, int level);
// The page's cell names of one level: MCTS<l>PC<s>, MCTS<9g+l>, MCTS<l>AMT<s>.
LevelColumns CellNames(StockKind kind, int level);

// Whether a value fits its cell's column (didodevo::FitsColumn).
using didodevo::FitsColumn;

}  // namespace didodevo::pricing
