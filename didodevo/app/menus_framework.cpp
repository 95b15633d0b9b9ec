// The framework's Utilities menu and letter templates as a bar: what the
// Utilities module and the selection edition show until their own bars are
// listed in MenuBuilders().
#include "didodevo/business/check_security.h"
#include "didodevo/app/menus.h"
#include "didodevo/data/settings/security_word.h"
#include "peldll/app/framework_menus.h"

namespace didodevo {

MenuPtr FrameworkUtilitiesBar(const MenuContext& context, bool toolbar, bool modules) {
  auto bar = std::make_shared<peldll::CorvanMenu>();
  AddModulesMenu(*bar, context, modules);
  // The full edition reaches this bar through the module right or unsound
  // settings; the selection edition shows it to the Utilities right.
  if (context.applicationId != kSelectionEdition || CHECKSECURITY(rights::kUtilities, false)) {
    bar->AddSubMenu(peldll::MenuUtilities(), "&Utilities", true);
    auto letters = std::make_shared<peldll::CorvanMenu>();
    AddLine(*letters, {.event = "LetterList", .caption = "Letter Templates"});
    bar->AddSubMenu(letters, "&Letters", true);
  }
  if (toolbar) FinishBar(*bar);
  return bar;
}

}  // namespace didodevo
