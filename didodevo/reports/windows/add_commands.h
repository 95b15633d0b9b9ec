#pragma once
#include "platform/gui/commands.h"

namespace didodevo::reports {

// The invoice run of the reports menu.
void AddCommands(gui::Commands& commands);

}  // namespace didodevo::reports
