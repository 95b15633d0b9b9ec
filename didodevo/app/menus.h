#pragma once
// The menu builders of the glass system, each a function of the menu
// context (module_menus.h) and its own variant parameters. Bar builders
// take (lToolbar, lModules) and are listed by name in MenuBuilders();
// sub-menu builders return a menu that the caller adds with AddSubMenu
// under the caption its own table gives.
#include <span>

#include "didodevo/app/module_menus.h"

namespace didodevo {
struct MenuRow;

// --- bars (BarBuilder)
MenuPtr GLASSORDERMODULEMENU(const MenuContext& context, bool toolbar, bool modules);
MenuPtr GLASSARMODULEMENU(const MenuContext& context, bool toolbar, bool modules);
MenuPtr GLASSPRODUCTIONMODULEMENU(const MenuContext& context, bool toolbar, bool modules);
MenuPtr GLASSOPTIMISINGMODULEMENU(const MenuContext& context, bool toolbar, bool modules);
// The framework's Utilities and Letters menus as a bar (until the Utilities
// and selection edition bars are listed).
MenuPtr FrameworkUtilitiesBar(const MenuContext& context, bool toolbar, bool modules);

// --- shared sub-menus
// Clients: the variants the callers pass (lists, accounts, contacts, orders).
MenuPtr GLASSCLIENTMENU(const MenuContext& context, bool lists, bool accounts, bool contacts, bool orders);
MenuPtr GLASSQUOTESMENU(const MenuContext& context);
// The number is not used; callers pass 0.
MenuPtr GLASSCONTRACTMENU(const MenuContext& context, int unused);
// kind: the window kind of the NCR tagging lines (13 order entry and
// accounts receivable, 14 production).
MenuPtr GLASSNCRMENU(const MenuContext& context, int kind);
// years: the year lines of the lock-out calendar.
MenuPtr GLASSDATESMENU(const MenuContext& context, bool years);
// Orders (optimising, actions, invoices): "Orders" on the Order Entry and
// Optimising bars, "Invoices" on the Accounts Receivable bar.
MenuPtr GLASSORDERSMENU(const MenuContext& context, bool optimising, bool actions, bool invoices);
// Its rows, each with the uses that show it (OrdersMenuUse bits; menu_rows.h).
enum OrdersMenuUse : int {
  kOrdersOptimising = 1,     // the Optimising bar's
  kOrdersNotOptimising = 2,  // Order Entry's and Accounts Receivable's
  kOrdersActions = 4,        // with the order actions
  kOrdersInvoices = 8,       // Accounts Receivable's "Invoices"
  kOrdersNotInvoices = 16,   // Order Entry's "Orders"
};
std::span<const MenuRow> GLASSORDERSMENUROWS();

}  // namespace didodevo
