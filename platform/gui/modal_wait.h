#pragma once
// A window whose modal child (a dialog it runs with exec, or a message box)
// is open waits for it: its own commands, from a button, the keyboard, the
// accessibility interface or the shell's menu, are refused until the child
// closes, so nothing closes or saves the window under the child's feet.
class QWidget;

namespace gui {

// True when a modal window is open that w is not inside: w then waits.
bool WaitsForModal(const QWidget* w);

// As WaitsForModal; when true it also brings the modal window forward, so
// the user sees what the window waits for. Returns whether w waits.
bool RefusedWhileModal(const QWidget* w);

}  // namespace gui
