#pragma once
// The settings windows, the users list and its details window, by their
// menu symbols.
#include "platform/gui/commands.h"

namespace didodevo {

void AddCommands(gui::Commands& commands);

}  // namespace didodevo
