#include "didodevo/app/module_menus.h"

#include <QAction>
#include <algorithm>

#include "didodevo/app/menu_builders.h"
#include "didodevo/data/settings/security_word.h"
#include "peldll/app/framework_menus.h"
#include "peldll/app/shell_bitmaps.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

std::shared_ptr<peldll::CorvanMenu> LettersMenu() {
  auto letters = std::make_shared<peldll::CorvanMenu>();
  letters->AddItem("LetterList", "Letter Templates");
  return letters;
}

}  // namespace

const std::vector<ModuleMenu>& ModuleMenus() {
  // Until the module menus exist, a user with the Utilities right reaches
  // the framework's maintenance windows through its Utilities menu.
  static const std::vector<ModuleMenu> menus = {
      {"&Utilities", rights::kUtilities, {editions::kFull, editions::kSelection}, [] { return GlassUtilitiesModuleMenu(CurrentBarOptions()); }},
      // The letters menu's entry for the letter templates.
      {"&Letters", rights::kUtilities, {editions::kFull, editions::kSelection}, LettersMenu},
      {"&Stock", rights::kStock, {editions::kFull}, [] { return GlassStockModuleMenu(CurrentBarOptions()); }},
      {"&Purchase Orders", rights::kPurchaseOrders, {editions::kFull}, [] { return GlassPurchaseOrderModuleMenu(CurrentBarOptions()); }},
      {"&Quotes", rights::kQuoting, {editions::kFull}, [] { return GlassQuotesModuleMenu(CurrentBarOptions()); }},
      {"&Didodevo", ~SecurityWord{0}, {editions::kSelection}, GlassDidodevoItems},  // every user of the edition
  };
  return menus;
}

std::shared_ptr<peldll::CorvanMenu> BuildMainMenu(uint32_t applicationId, uint32_t rightsWord) {
  auto menu = std::make_shared<peldll::CorvanMenu>();
  menu->ToolBarSet(true, true, peldll::PelRibbon, peldll::kRibbonImages);
  for (const ModuleMenu& m : ModuleMenus()) {
    const bool edition = std::find(m.editions.begin(), m.editions.end(), applicationId) != m.editions.end();
    if (edition && (rightsWord & m.right) != 0) menu->AddSubMenu(m.build(), m.caption, true);
  }
  DisableNotBuilt(*menu);
  return menu;
}

const std::vector<std::string_view>& NotBuiltSymbols() {
  static const std::vector<std::string_view> symbols = {
      "SYSTEMSETUP",      // the system set-up window (system settings windows)
      "TABLESMODIFY",     // merging two elements of a code table
      "FILEREINDEX",      // the re-index window (data file utilities)
      "TEMPFILEREMOVAL",  // the removal of temporary files (data file utilities)
  };
  static const std::vector<std::string_view> all = [] {
    std::vector<std::string_view> v = symbols;
    v.insert(v.end(), MenuSymbolsNotBuilt().begin(), MenuSymbolsNotBuilt().end());  // the module bars' lines
    return v;
  }();
  return all;
}

bool NotBuiltYet(std::string_view symbol) {
  const std::string wanted = runtime::Upper(runtime::AllTrim(symbol));
  const auto& list = NotBuiltSymbols();
  return std::find(list.begin(), list.end(), wanted) != list.end();
}

void DisableNotBuilt(peldll::CorvanMenu& menu) {
  for (const peldll::CorvanMenu::MethodRow& row : menu.METHODIDS) {
    if (NotBuiltYet(row.symbol)) menu.DisableItem(row.id);
  }
}

}  // namespace didodevo
