#pragma once
// The web links' windows: the order import, opened from the order list.
#include "platform/gui/commands.h"

namespace didodevo::web {

void AddCommands(gui::Commands& commands);

}  // namespace didodevo::web
