#pragma once
// The Stock module's bulk commands of the House Keeping menu:
//   STOCKREPRICE      re-costs every manufactured product (stock_reprice.h)
//   RESETSTOCKLEVELS  rebuilds the stock-level ledger (stock_levels.h)
// Each needs the Stock right, asks with the numbers it will change, runs
// under a progress dialog whose Abort stops after the current product
// (size) and tells what it changed.
#include <string>

#include "didodevo/commands/windows/counted_command.h"
#include "didodevo/commands/windows/stock_levels.h"
#include "didodevo/commands/windows/stock_reprice.h"

namespace didodevo::commands {

using StockAnswer = CommandAnswer<RepriceCounts>;

StockAnswer StockReprice(QWidget* owner);

using LevelAnswer = CommandAnswer<LevelCounts>;
// purge: the movements on or before it are not posted again.
LevelAnswer ResetStockLevels(QWidget* owner, runtime::Date purge);

}  // namespace didodevo::commands
