#pragma once
// What the shared business windows offer the floors below by name: the
// price lists' mail through the glass senders.
#include "platform/gui/commands.h"

namespace didodevo::business {

void AddCommands(gui::Commands& commands);

}  // namespace didodevo::business
