#pragma once
// The price ripples: the eight derived price levels set again from level 2.
//   STOCKPRICERIPPLE    every stock item's six price kinds: each of levels
//                       1 and 3 to 9 is PERCENTAGEINCREASE(DBSETPCROUND(
//                       level 2, the level's percentage), 0, STROUNDUP);
//                       a level 2 below 2.00 counts as 0.
//   SERVICEPRICERIPPLE  every service's annealed, laminated and toughened
//                       matrices, band by band: DBSETPCROUND of level 2 and
//                       the level's percentage, no rounding code.
// The percentages are the company's STOCKMART (level 1) and STOCKMAR1 to
// STOCKMAR7 (levels 3 to 9). Level 2 is never written, and only values that
// change are.
//
// The stock ripple holds the stock file in one change and commits before it
// unlocks; a stop keeps the items done. Its change commits the items done
// every kRecordsPerCheckpoint items (the file still held), so its memory does
// not grow with the table: a failure half way keeps the items committed
// before it, as a stop does, and says so. The service ripple changes one
// service at a time: a service held elsewhere keeps its prices and the run
// goes on.
#include <functional>
#include <string>
#include <vector>

#include "didodevo/commands/windows/counted_command.h"
#include "platform/xbase/status.h"

namespace didodevo::commands {

// One derived stock level from its level 2 (a base below 2.00 gives 0).
double RippleStockLevel(double level2, double percentage, int roundCode);

struct RippleCounts {
  xbase::Status status;           // a table that could not be opened, locked or written
  size_t walked = 0;              // records walked
  size_t records = 0;             // records with a price that changes
  size_t prices = 0;              // prices that change
  std::vector<std::string> held;  // services left as they were: held elsewhere
  bool stopped = false;           // advance() said stop (stock only)
  bool saved = false;             // a failure came after items were committed (counted above)
};

// With write false nothing is locked: the counts of what a run changes.
// advance runs once a record; false stops the stock ripple there.
RippleCounts StockPriceRipple(bool write, const std::function<bool()>& advance = {});
RippleCounts ServicePriceRipple(bool write, const std::function<bool()>& advance = {});

// The commands: the Stock right, the question with the numbers, progress,
// and what was changed told.
using RippleAnswer = CommandAnswer<RippleCounts>;
RippleAnswer StockRippleCommand(QWidget* owner);
RippleAnswer ServiceRippleCommand(QWidget* owner);

}  // namespace didodevo::commands
