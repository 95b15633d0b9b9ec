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

// An order list command: its symbol, the kind the list is opened with, and
// the caption and order the list takes for that kind.
struct OrderListKind {
  std::string_view symbol;
  int kind;
  std::string_view caption;
  std::string_view order;
};
const std::vector<OrderListKind>& OrderListKinds();
// The kind of an order list symbol (letter case ignored); 0 for none.
int OrderListKindOf(std::string_view symbol);

// The background colour number of a further glass-selection window while
// `open` of them are open: 0 (the settings' colour) for the first, then the
// ten palette numbers in turn.
int Win1288Colour(int open);

}  // namespace didodevo
