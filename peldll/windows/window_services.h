#pragma once
// What the window families take from the application base, in one place:
// the current module, the colour schemes, the browser display settings, the
// shell window and its menu, the message boxes and the user's rights.
// Every function works without an application object (tests, tools): the
// schemes fall back as colour_schemes.h says, there is no shell menu, the
// boxes go to the current message sink and every right is held.
#include <QColor>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "peldll/app/colour_schemes.h"

namespace peldll {

class CorvanMenu;
class PelShellWindow;

// The main window of the running application; nullptr without one.
PelShellWindow* MainShell();
// The owner of a window that a list, a page or a command opens: the main
// window while the program runs (the window is then one of its child
// windows), fallback without one (tools, tests).
QObject* WindowOwner(QObject* fallback);
QWidget* WindowOwner(QWidget* fallback = nullptr);
// Shows a modeless window that a list opens (a record editor, a form):
// inside the main window, as one of its child windows, while the program
// runs; as a window of its own without one (tools, tests).
void ShowChildWindow(QWidget* window);
// The main window's menu; nullptr when there is none.
CorvanMenu* ShellMenu();
// The shell's ResetMenu: called when a window closes.
void ShellResetMenu();
// The application object's own menu codes (SysMenu).
std::vector<int> ApplicationMenuCodes();
// The items of the shell menu bound to an operation, enabled or disabled.
void EnableMenuOperation(std::string_view symbol, bool enable);
// The name of the current module, trimmed; empty without a shell.
std::string ShellModuleName();

// The browser display settings of the user (among the shell's settings).
struct BrowserSettings {
  int font = 0;          // font family number; 0: none set
  int textPitch = 0;     // points; 0: none set
  int headingPitch = 0;  // points
  bool titleBold = false;
  int gridCaption = 0;  // grid-line styles
  int gridData = 0;
  int refreshSeconds = 0;
};
BrowserSettings CurrentBrowserSettings();
// The font of a settings font family number at a size (the family numbers
// name the usual families; 0 gives the application font).
QFont SettingsFont(int family, int points, bool bold = false);
// The shell window's width in pixels; the screen's when there is no shell.
int ShellWidth();

// Palette colours (palette.h) and the lightened window shades.
QColor PaletteColor(int index);
QColor WindowBackground(int index);  // G4ToBackground
QColor TabBackground(int index);     // G4ToBackTab

// The boxes of the message helpers, owned by the main window.
int InformUser(std::string_view text);  // "F.Y.I....."
int WarnUser(std::string_view text);    // "Warning....."
// The "Delete Record(s)" question with the buttons "Delete" and "Cancel".
bool AskDeleteRecords(std::string_view message);

// The logged-on user's rights word; every right without an application
// object (as without logon).
int64_t UserRights();
// The Utilities module's bit of the rights word: the framework's own menus
// (tables, post codes, report layouts, letters) belong to that module.
inline constexpr uint32_t kUtilitiesModuleRight = 0x200;
// The bit of the right to administer the users ("Allow Update Of Employee
// Details"): the data tools change the users, security, counter and
// settings tables only for its holder.
inline constexpr uint32_t kUserAdministrationRight = 0x20000;

}  // namespace peldll
