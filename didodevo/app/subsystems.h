#pragma once
// The list of subsystems that bring windows and shell commands: one line per
// subsystem in subsystems.cpp, each calling that folder's AddCommands.
// Adding a subsystem adds its folder and one line there, nothing else.
#include "platform/gui/commands.h"

namespace didodevo {

// Registers every subsystem's windows and shell commands. A symbol two
// subsystems both register is refused (and logged) the second time.
void AddSubsystemCommands(gui::Commands& commands);

}  // namespace didodevo
