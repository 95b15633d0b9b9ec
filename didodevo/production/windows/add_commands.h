#pragma once
#include "platform/gui/commands.h"

namespace didodevo::production {

// The production windows and shell commands by menu symbol.
void AddCommands(gui::Commands& commands);

}  // namespace didodevo::production
