#include "peldll/app/menu_ids.h"

#include <cstdio>

#include "peldll/app/corvan_menu.h"
#include "platform/runtime/symbol.h"

namespace peldll {

namespace {
int gMenuId = 5000;
int gBandId = 0;
}  // namespace

int GetNextMenuID() { return ++gMenuId; }

std::string GetNextBandID() {
  char text[32];
  std::snprintf(text, sizeof text, "BAND%03d", ++gBandId);
  return text;
}

bool SearchMenuItemID(const CorvanMenu& menu, int id, MenuPosition& found) {
  const auto& entries = menu.MENUITEMS;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].id == id && id != -1) {
      found = MenuPosition{&menu, static_cast<int>(i)};
      return true;
    }
    if (const CorvanMenu* sub = menu.SubMenuAt(static_cast<int>(i))) {
      if (SearchMenuItemID(*sub, id, found)) return true;
    }
  }
  return false;
}

CorvanMenu* FindSubMenu(CorvanMenu& menu, std::string_view className) {
  for (CorvanMenu* child : menu.Children()) {
    if (runtime::SameName(child->className, className)) return child;
  }
  for (CorvanMenu* child : menu.Children()) {
    if (CorvanMenu* found = FindSubMenu(*child, className)) return found;
  }
  return nullptr;
}

bool FindandRemoveSubMenu(CorvanMenu& menu, std::string_view className) {
  for (CorvanMenu* child : menu.Children()) {
    if (!runtime::SameName(child->className, className)) continue;
    for (const auto& row : child->METHODIDS) menu.DeleteToolbarItem(row.symbol);
    return menu.RemoveSubMenu(child);
  }
  for (CorvanMenu* child : menu.Children()) {
    if (FindandRemoveSubMenu(*child, className)) return true;
  }
  return false;
}

}  // namespace peldll
