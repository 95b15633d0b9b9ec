#pragma once
// What the application brings to the shell itself: the general shell
// commands (shell_commands.h) by their menu symbols, and the standard
// report layouts that the Report Editor's list registers.
// A shell command is a function registered by its menu symbol, not a method
// of GLASSSHELLWINDOW: the shell finds it after its own methods.
#include "platform/gui/commands.h"

namespace didodevo::app {

void AddCommands(gui::Commands& commands);

}  // namespace didodevo::app
