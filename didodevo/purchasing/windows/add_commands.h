#pragma once
// The purchasing windows by menu symbol: the creditor list, the purchase
// order list and the container list.
namespace gui {
class Commands;
}

namespace didodevo::purchasing {

void AddCommands(gui::Commands& commands);

}  // namespace didodevo::purchasing
