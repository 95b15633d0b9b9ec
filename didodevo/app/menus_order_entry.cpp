// The Order Entry bar and the sub-menus it shares with other bars: Clients,
// Quotes, Contracts, NCRs and Lock Out Dates.
#include "didodevo/app/menus.h"

namespace didodevo {

MenuPtr GLASSORDERMODULEMENU(const MenuContext& context, bool toolbar, bool modules) {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  AddModulesMenu(*bar, context, modules);
  if (toolbar) FinishBar(*bar);
  return bar;
}

}  // namespace didodevo
