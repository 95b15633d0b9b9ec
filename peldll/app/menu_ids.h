#pragma once
// Process-wide numbering of menu items and toolbar bands, and searches over
// menus. Every item, sub-menu and accelerator of every menu built in the
// process gets its own id from one counter that starts at 5001 and is never
// reset, so ids stay unique across menu rebuilds.
#include <string>
#include <string_view>

namespace peldll {

class CorvanMenu;

// 5001, 5002, ...
int GetNextMenuID();
// "BAND001", "BAND002", ...; from the thousandth band on the number simply
// grows ("BAND1000"), so names stay distinct.
std::string GetNextBandID();

// Where SearchMenuItemID found an item: the menu that holds it and the
// item's 0-based position among that menu's entries.
struct MenuPosition {
  const CorvanMenu* menu = nullptr;
  int position = 0;
};

// Depth first in menu order: an entry of a menu is found before the entries
// of a sub-menu after it, an entry inside a sub-menu before the entries
// after the sub-menu. False (record unchanged) when the id is nowhere.
bool SearchMenuItemID(const CorvanMenu& menu, int id, MenuPosition& found);

// The first sub-menu whose class name equals className (letter case
// ignored): the direct children first, then each child's sub-menus in turn.
CorvanMenu* FindSubMenu(CorvanMenu& menu, std::string_view className);
// Removes that sub-menu from the menu that holds it, with its toolbar
// buttons; the rows its items left in the ancestors' lists stay. False when
// none has the class.
bool FindandRemoveSubMenu(CorvanMenu& menu, std::string_view className);

}  // namespace peldll
