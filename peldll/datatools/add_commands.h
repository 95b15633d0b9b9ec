#pragma once
// What the data file utilities bring to the shell: the re-index
// facility's Edit opens the data file browser, and the list windows'
// Advanced Search and Filter Set open the search engine; "Remove
// Temporary Files" (TEMPFILEREMOVAL) removes aged files.
#include "platform/gui/commands.h"

namespace peldll::datatools {

void AddCommands(gui::Commands& commands);

}  // namespace peldll::datatools
