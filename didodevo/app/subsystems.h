#pragma once
// The list of subsystems that bring windows and shell commands: one line per
// subsystem in subsystems.cpp, each calling that folder's AddCommands.
// Adding a subsystem adds its folder and one line there, nothing else.
#include "platform/gui/commands.h"

namespace didodevo {

// Registers every subsystem's windows and shell commands, and the test of
// what each needs against the logged-on user's rights word (a module not
// held: "You Do Not Have Access To The <module> Module"; a right not held:
// "Access Denied"). A symbol two subsystems both register is refused (and
// logged) the second time.
void AddSubsystemCommands(gui::Commands& commands);

}  // namespace didodevo
