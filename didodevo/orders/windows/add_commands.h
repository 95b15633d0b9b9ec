#pragma once
// The order headers' windows and commands by menu symbol: the ten views of
// the order list.
#include "platform/gui/commands.h"

namespace didodevo::orders {

void AddCommands(gui::Commands& commands);

}  // namespace didodevo::orders
