#include "didodevo/app/menu_lines.h"

#include "didodevo/app/module_menus.h"

namespace didodevo::menus {

void AddLines(peldll::CorvanMenu& menu, std::initializer_list<Line> lines,
              const peldll::CorvanMenu::Restrictions* hidden) {
  for (const Line& l : lines) {
    if (l.symbol == nullptr) {
      menu.AddSeparator();
    } else if (l.secure) {
      menu.AddSecureItem(hidden, l.symbol, l.caption, l.tip, 0, false, false, false, l.image, l.context, 0, 0,
                         false, l.kind);
    } else {
      menu.AddItem(l.symbol, l.caption, l.tip, 0, false, false, false, l.image, l.context, 0, 0, false, l.kind);
    }
  }
}

void FinishBar(peldll::CorvanMenu& bar) { didodevo::FinishBar(bar); }

}  // namespace didodevo::menus
