#pragma once
#include "platform/gui/commands.h"

namespace delivery {

// The delivery windows by menu symbol.
void AddCommands(gui::Commands& commands);

}  // namespace delivery
