// The Production and Optimising Assistant bars.
#include "didodevo/app/menus.h"

namespace didodevo {

MenuPtr GLASSPRODUCTIONMODULEMENU(const MenuContext& context, bool toolbar, bool modules) {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  AddModulesMenu(*bar, context, modules);
  if (toolbar) FinishBar(*bar);
  return bar;
}

MenuPtr GLASSOPTIMISINGMODULEMENU(const MenuContext& context, bool toolbar, bool modules) {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  AddModulesMenu(*bar, context, modules);
  if (toolbar) FinishBar(*bar);
  return bar;
}

}  // namespace didodevo
