#pragma once
// The 79 named colour schemes and the current module. A scheme names four
// palette colours: text, the shell's painted background, the window colour
// (the shell's caption text, lightened into window and dialog backgrounds)
// and the menu colour. Users choose a system scheme, a scheme per module
// and per grid; while a module is current the system takes its scheme.
//
// Scheme numbers outside 1 to 79 never reach the table: the current scheme
// falls back to the system scheme and then to 1 ("Aqua"), a scheme asked
// for by number and the menu colours to 79 ("Midnight").
#include <string>
#include <vector>

namespace xbase {
class DataServer;
}

namespace peldll {

struct ColourScheme {
  std::string name;    // element 1
  int number = 0;      // element 2, its row in the table
  int text = 0;        // element 3: palette index of captions, menu text, grid captions
  int background = 0;  // element 4: the shell's painted background
  int window = 0;      // element 5: the shell's caption text; window backgrounds lightened from it
  int menu = 0;        // element 6: the menu background
};

inline constexpr int kSchemeCount = 79;

// The scheme table, built anew; stored in the application object's aColours.
std::vector<ColourScheme> SysModuleColourLabel();
// Row k of the table (1 to 79); row 79 for any other number.
ColourScheme SchemeRow(int k);

// The current scheme: the current module row's scheme while a module is
// current and the user's module schemes are loaded, else the shell's
// nSysColour; sets the shell's nSysColour to its number.
ColourScheme SysModuleColour();
// Row k; 0 means the shell's nSysColour; outside 1 to 79 row 79.
ColourScheme SysOwnerColour(int k = 0);
// The scheme of grid g (1 to 12): the grid's own scheme when set, else the
// current scheme.
ColourScheme SysModuleGridArray(int g);
// Loads the user's module and grid scheme numbers from their open GlobSet
// record into the application object; nothing for a table without
// MOD9COLOUR and GRID12.
void SysSetModuleColourArray(xbase::DataServer& globSet);
// Makes r the current module row (a negative r leaves the module, 0 keeps
// the row) and repaints the shell in its scheme.
void SysSetModule(int r);

// The current module id and row of the application object (of the process
// while there is none), 0 at start: a positive argument replaces it, a
// negative one resets it to 0, 0 only reads.
int ModuleID(int m = 0);
int ModuleRowID(int r = 0);

// Has the application object rebuild the main menu (MenuSet with true)
// when it has that operation.
void SysMenuSet();
// The menu's text colour (packed RGB), bold setting and background palette
// index (36 when none is set), from the shell window.
uint32_t SysMenuTextColour();
bool SysMenuTextBold();
int MenuBackgroundColour();
// The application object's nine module names.
std::vector<std::string> SysModuleLabels();

}  // namespace peldll
