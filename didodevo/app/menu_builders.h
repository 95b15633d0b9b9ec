#pragma once
// The module bars and sub-menus of stock, purchasing and quotes, delivery,
// utilities, payments and reports, and the selection edition's bar. Each
// builder makes a new menu in the order its lines are declared; rights and
// the current module are read when the menu is built, so a change shows at
// the next build.
//
// A module bar is built for a BarOptions: with `modules` it begins with the
// "Modules" sub-menu its caller supplies; with `toolbar` it ends with the
// Window menu, the toolbar and the accelerators. The sub-menus the bars
// share with the order entry bars (clients, quotes, lock-out dates) come
// from the module table through BarParts; one not supplied is left out.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "didodevo/data/settings/security_word.h"
#include "peldll/app/corvan_menu.h"

namespace didodevo {
struct MenuRow;

using MenuPtr = std::shared_ptr<peldll::CorvanMenu>;

struct BarParts {
  std::function<MenuPtr()> modules;                        // the "Modules" sub-menu of a module bar
  std::function<MenuPtr()> quotes;                         // the order entry bar's "Quotes"
  std::function<MenuPtr(bool, bool, bool, bool)> clients;  // the order entry bar's "Clients"
  std::function<MenuPtr(bool)> lockOutDates;               // the order entry bar's "Lock Out Dates"
};

struct BarOptions {
  bool toolbar = false;
  bool modules = false;
  SecurityWord rights = didodevo::rights::kAllRights;  // the user's rights word
  int moduleId = 0;                                    // the module current while the bar is built
  BarParts parts;
};

// The options of the running program: its user's rights word and the
// current module, no toolbar and no "Modules" sub-menu.
BarOptions CurrentBarOptions();

// Stock module (rights bit 0x100).
MenuPtr GlassStockModuleMenu(const BarOptions& options);
peldll::CorvanMenu& GlassStockMenu(peldll::CorvanMenu& menu);
MenuPtr GlassStockUtilities();

// Purchase orders (0x40) and quotes (0x2000) modules.
MenuPtr GlassPurchaseOrderModuleMenu(const BarOptions& options);
peldll::CorvanMenu& GlassPurchaseOrderMenu(peldll::CorvanMenu& menu);
MenuPtr GlassQuotesModuleMenu(const BarOptions& options);

// Delivery sub-menus of the production bar.
MenuPtr GlassRunningSheetMenu();
MenuPtr GlassDeliveryAreaMenu();

// Utilities module (0x200); also the bar of a run on unsound settings.
MenuPtr GlassUtilitiesModuleMenu(const BarOptions& options);
MenuPtr GlassSystemMenu(SecurityWord rightsWord, int moduleId);
MenuPtr GlassProductionMenu();
MenuPtr GlassLettersMenu();

// Sub-menus of the accounts receivable bar. The reports menu leaves out the
// reports `hidden` names (rows {caption, symbol}, as SecMen holds them; the
// rule of SecMen::Hides, the one the report windows refuse by); nullptr
// hides nothing.
MenuPtr GlassPaymentsMenu();
MenuPtr GlassReportsMenu(const peldll::CorvanMenu::Restrictions* hidden);
// Its rows, as the builder adds them (menu_rows.h).
std::span<const MenuRow> GlassReportsMenuRows();
// The reports menu of the logged-on user (SetPayno): pay number 0, or a
// SecMen table that cannot be opened, hides nothing.
MenuPtr GlassReportsMenu();
// The restrictions SecMen holds for a pay number, as the menu takes them.
peldll::CorvanMenu::Restrictions HiddenReports(int payNo);

// The selection edition: its one bar ("Didodevo", then the Window menu and
// the toolbar), and the "Didodevo" sub-menu alone.
MenuPtr GlassDidodevoMenu();
MenuPtr GlassDidodevoItems();

// The system windows that switch security off, set the running numbers,
// purge data or show the mail credentials need the user-administration
// right (0x20000) as well as their menu line.
bool NeedsUserAdministration(std::string_view symbol);
// Whether a user with this rights word may open the window or run the
// command of that symbol; a refusal says "Access Denied" when warn is set.
bool MayOpenSystemWindow(std::string_view symbol, SecurityWord rightsWord, bool warn = true);

}  // namespace didodevo
