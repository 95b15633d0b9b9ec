#pragma once
#include "platform/gui/commands.h"

namespace didodevo::documents {

// The document and optimiser windows by menu symbol.
void AddCommands(gui::Commands& commands);

}  // namespace didodevo::documents
