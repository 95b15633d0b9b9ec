#pragma once
// The stock windows of the Stock menu: the stock lists by type and the stock take.
namespace gui {
class Commands;
}

namespace didodevo::stock {

void AddCommands(gui::Commands& commands);

}  // namespace didodevo::stock
