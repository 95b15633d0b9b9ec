#pragma once
// The modules of the full edition and the menus of the main window.
//
// Modules(): the one table of the eight modules. Each carries three
// numberings that are never interchanged: its rights bit (in the user's
// rights word), its identifier (ModuleID, stamped on the windows opened in
// it) and its row 1 to 8 (ModuleRowID: its name in aModules and its colour
// scheme). Identifier 2 is Utilities while row 2 is Order Entry.
//
// MenuBuilders(): every menu bar builder by name, one line each in
// module_menus.cpp (a module's builder is found by the name in its row, so
// a module whose builder is not listed yet gets a bar with only its Modules
// and Window menus).
//
// A line whose symbol nobody answers (no method of the shell, no window
// operation, no shell command or window class registered) is shown
// disabled when the bar is installed (DisableUnanswered), so a later
// subsystem enables its lines by registering them. Lines with a window kind
// are switched by the window that enables their kind: each only while that
// window (its page, or the record's window from any of its pages) or the
// shell answers it (peldll::CorvanMenu::SetFront).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "peldll/app/corvan_menu.h"

namespace gui {
class ShellFrame;
}

namespace didodevo {

inline constexpr uint32_t kFullEdition = 1;          // the application id of the full edition
inline constexpr uint32_t kSelectionEdition = 2048;  // the selection edition's

using MenuPtr = std::shared_ptr<peldll::CorvanMenu>;

// What a menu builder may read besides the rights word (which it tests only
// through CHECKSECURITY): the edition and the settings the menus depend on,
// filled from the application object's getters when a bar is built, so a
// changed setting shows at the next build. Add a field per setting a builder
// needs; its default is the value of a fresh data folder.
struct MenuContext {
  uint32_t applicationId = kFullEdition;
  int payno = 0;                      // -1 when no logon was required
  bool docStoreOn = false;            // DOCSTOREON
  std::vector<std::string> branches;  // GETBRANCHDATA's branch names, in order
  bool noWashStations = false;        // GETNOSWASH
  bool noPaintStations = false;       // GETNOSPAINT
  bool noToughStations = false;       // GETNOSTOUGH
  bool noAssemblyStations = false;    // GETNOSASSEM
  // The current module's bar was chosen from the Modules menu, so a rebuild
  // (a colour change) gives it the Modules sub-menu again.
  bool modulesMenu = false;
};

// A module bar builder: (lToolbar, lModules) as the module's selection,
// start-up and the one-module Modules menu pass them.
using BarBuilder = MenuPtr (*)(const MenuContext& context, bool toolbar, bool modules);

struct MenuBuilder {
  const char* name;  // GLASSORDERMODULEMENU ...
  BarBuilder build;
};
const std::vector<MenuBuilder>& MenuBuilders();
// The builder of that name; nullptr when none is listed.
BarBuilder FindBuilder(std::string_view name);

// Sub-menus that bars of other files share and that take one number
// (GLASSREPORTSMENU (1), GLASSPAYMENTSMENU (0) ...), by name, one line each
// in module_menus.cpp. A bar leaves out a sub-menu not listed yet.
using SubMenuBuilder = MenuPtr (*)(const MenuContext& context, int variant);
struct SubMenu {
  const char* name;
  SubMenuBuilder build;
};
const std::vector<SubMenu>& SubMenuBuilders();
// Adds the listed sub-menu `name` (variant) under caption; false when not listed.
bool AddListedSubMenu(peldll::CorvanMenu& bar, std::string_view name, const MenuContext& context, int variant,
                      std::string_view caption, bool keep = true);

struct Module {
  const char* name;     // the module, as people call it
  uint32_t rightsBit;   // in the rights word (GETSECURITY)
  int identifier;       // ModuleID
  int row;              // ModuleRowID, 1 to 8
  const char* rowName;  // aModules entry `row`: title and module text
  const char* event;    // the selecting shell command
  const char* builder;  // its bar builder's name
  const char* caption;  // its line in the Modules menu
  const char* tip;
  int image;  // its toolbar picture
};
// The eight modules in the order the Modules menu lists them.
const std::vector<Module>& Modules();
const Module* ModuleByIdentifier(int identifier);
const Module* ModuleByEvent(std::string_view event);

// A module's bar: its builder, or (none listed yet) the Modules sub-menu
// when asked and the Window menu when asked.
MenuPtr BuildModuleBar(const Module& module, const MenuContext& context, bool toolbar, bool modules);

// GLASSMODULESMENU (lToolbar, nCaller): the modules of the rights word, or
// the one module's own bar for a user with exactly one; nCaller 1 asks for
// the whole bar, any other value for the list used as a "Modules" sub-menu.
// Sets the application object's nModule (0, or the one module's
// identifier).
MenuPtr GLASSMODULESMENU(const MenuContext& context, bool toolbar, int caller);

// Ends a module bar built with lToolbar: the Window menu, the toolbar from
// the program's ribbon, the accelerators.
void FinishBar(peldll::CorvanMenu& bar);
// Adds "Modules" (GLASSMODULESMENU (false, 32)) first when modules is true.
void AddModulesMenu(peldll::CorvanMenu& bar, const MenuContext& context, bool modules);

// MENUSET's choice of the main menu (lSound; the current ModuleID; the
// edition in context). A current module's bar is rebuilt as it was: with
// the Modules sub-menu when context.modulesMenu says it had it.
MenuPtr ChooseMainMenu(const MenuContext& context, bool sound);

// One line of a menu table, with designated initializers:
//   AddLine(menu, {.event = "QUOTELIST", .caption = "List", .tip = "Quotes", .image = 87});
// A line of a menu table, written with the names of the values it sets; a
// line with no event is a separator (AddLines), and a secure line is
// left out when the user's report restrictions name it.
struct Line {
  const char* event = nullptr;
  const char* caption = "";
  const char* tip = "";
  unsigned key = 0;  // virtual-key code: a letter's upper case, 114 F3, 116 F5, 119 F8, 46 Delete
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  int image = 0;
  int kind = 0;  // 0: always enabled; else enabled by a window that serves the kind
  bool context = false;
  uint32_t colour = 0;
  bool secure = false;
};
bool AddLine(peldll::CorvanMenu& menu, const Line& line);

// Whether the shell answers a symbol without a window of a kind: its own
// methods, the window operations, the subsystems' registry.
bool ShellAnswers(const gui::ShellFrame* shell, std::string_view symbol);
// Disables every line of kind 0 (and below) that nobody answers.
void DisableUnanswered(peldll::CorvanMenu& menu, const gui::ShellFrame* shell);

}  // namespace didodevo
