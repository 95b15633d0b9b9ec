#pragma once
// What services and service pricing bring to the shell: the service
// details window by its class name.
#include "platform/gui/commands.h"

namespace didodevo::pricing {

void AddCommands(gui::Commands& commands);

}  // namespace didodevo::pricing
