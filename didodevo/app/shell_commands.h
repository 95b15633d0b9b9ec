#pragma once
// The general shell commands of the program, registered by their menu
// symbols (add_commands.cpp):
//   HELPINDEX     the index of the running edition's own help
//   SETDPDF       the data-path dialog on "glass.ini"
//   ADJUSTMEMORY  the memory window on the company settings (GCP)
// and the rules of the order-list and glass-selection commands, which open
// windows of later subsystems.
#include <string_view>
#include <vector>

namespace gui {
class ShellFrame;
}

namespace didodevo {

void HelpIndex(gui::ShellFrame& shell);
void SetDataPaths(gui::ShellFrame& shell);
// The memory window, modal, owned by the shell.
void AdjustMemory(gui::ShellFrame& shell);

// The background colour number of a further glass-selection window while
// `open` of them are open: 0 (the settings' colour) for the first, then the
// ten palette numbers in turn.
int Win1288Colour(int open);

}  // namespace didodevo
