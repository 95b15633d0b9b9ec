#pragma once
// ReCalculate Stock On Order Totals (RECALCSTOCKONORDER): each stock size's
// ONORDER becomes the whole-number sum of QUANT over the purchase lines not
// yet received that carry its item code (PITEMS order "itemcode"). A size
// with no open line gets 0; received lines never count. Each size changes
// on its own through a record edit, and only when its total differs; a size
// held on another workstation, or whose total does not fit its column, is
// listed and left as it was.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "didodevo/commands/windows/counted_command.h"
#include "platform/xbase/status.h"

namespace didodevo::commands {

struct OnOrderCounts {
  xbase::Status status;
  size_t walked = 0;              // sizes walked
  size_t changed = 0;             // sizes whose ONORDER changes
  std::vector<std::string> held;  // sizes left as they were ("Item Code 1805")
  bool stopped = false;           // advance() said stop
};

// With write false nothing is locked: the counts of what a run changes.
// advance runs once per size before it is changed; false stops there.
OnOrderCounts RecalcStockOnOrder(bool write, const std::function<bool()>& advance = {});

using OnOrderAnswer = CommandAnswer<OnOrderCounts>;
// The Stock right, the question with the numbers, the progress with Abort
// and the report.
OnOrderAnswer RecalcStockOnOrderCommand(QWidget* owner);

}  // namespace didodevo::commands
