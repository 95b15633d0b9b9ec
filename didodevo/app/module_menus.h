#pragma once
// The module menus of the main menu, one line per module menu in
// module_menus.cpp: its caption, the right that shows it, the editions that
// have it, and its builder. MenuSet builds the main menu from this list, and
// the menu-symbol test walks it, so a new module menu is one line here.
//
// A menu line whose symbol belongs to a subsystem not built yet is named in
// NotBuiltSymbols() and shown disabled: nothing answers it, and nothing
// tells that from a misspelt symbol but that list.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "peldll/app/corvan_menu.h"

namespace didodevo {

namespace editions {
inline constexpr uint32_t kFull = 1;          // the application id of the full edition
inline constexpr uint32_t kSelection = 2048;  // the selection edition's
}  // namespace editions

struct ModuleMenu {
  const char* caption;                                     // as the main menu shows it
  uint32_t right;                                          // a rights word holding this bit shows it
  std::vector<uint32_t> editions;                          // application ids that have it
  std::function<std::shared_ptr<peldll::CorvanMenu>()> build;
};

const std::vector<ModuleMenu>& ModuleMenus();

// The main menu of an edition for a rights word: the framework's Window
// menu and toolbar, then every module menu the edition has and the rights
// allow, with the not-built lines disabled.
std::shared_ptr<peldll::CorvanMenu> BuildMainMenu(uint32_t applicationId, uint32_t rights);

// The menu symbols whose subsystem is not built yet.
const std::vector<std::string_view>& NotBuiltSymbols();
bool NotBuiltYet(std::string_view symbol);
// Disables every line of menu (and below) whose symbol is not built yet.
void DisableNotBuilt(peldll::CorvanMenu& menu);

}  // namespace didodevo
