#pragma once
// What the application brings to the shell itself: the shell commands of
// the framework's menus that need the program's own settings.
//   ADJUSTMEMORY  "Set Dynamic Memory": the memory window on the company
//                 settings (GCP).
// A shell command is a function registered by its menu symbol, not a method
// of GLASSSHELLWINDOW: the shell finds it after its own methods.
#include "platform/gui/commands.h"

namespace didodevo::app {

void AddCommands(gui::Commands& commands);

// ADJUSTMEMORY: the memory window, modal, owned by the shell.
void AdjustMemory(gui::ShellFrame& shell);

}  // namespace didodevo::app
