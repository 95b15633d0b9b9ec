#pragma once
#include "platform/gui/commands.h"

namespace didodevo::delivery {

// The delivery windows by menu symbol.
void AddCommands(gui::Commands& commands);

}  // namespace didodevo::delivery
