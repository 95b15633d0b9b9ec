// The Orders (or Invoices) sub-menu and the Accounts Receivable bar.
#include "didodevo/app/menus.h"

namespace didodevo {

MenuPtr GLASSARMODULEMENU(const MenuContext& context, bool toolbar, bool modules) {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  AddModulesMenu(*bar, context, modules);
  if (toolbar) FinishBar(*bar);
  return bar;
}

}  // namespace didodevo
