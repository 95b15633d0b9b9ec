#pragma once
// What the shell's bulk commands bring: the re-prices, transfers,
// recalculations, re-balances, repairs, imports and exports of the module
// menus, by their menu symbols.
#include "platform/gui/commands.h"

namespace didodevo::commands {

void AddCommands(gui::Commands& commands);

}  // namespace didodevo::commands
