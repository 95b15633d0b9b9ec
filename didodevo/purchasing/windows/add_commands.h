#pragma once
// The purchasing windows by menu symbol: the creditor list and the
// purchase order list.
namespace gui {
class Commands;
}

namespace purchasing {

void AddCommands(gui::Commands& commands);

}  // namespace purchasing
