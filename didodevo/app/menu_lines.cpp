#include "didodevo/app/menu_lines.h"

#include "didodevo/app/module_menus.h"

namespace didodevo {

void AddLines(peldll::CorvanMenu& menu, std::initializer_list<Line> lines,
              const peldll::CorvanMenu::Restrictions* hidden) {
  for (const Line& l : lines) {
    if (l.event == nullptr) {
      menu.AddSeparator();
    } else if (l.secure) {
      menu.AddSecureItem(hidden, l.event, l.caption, l.tip, l.key, l.shift, l.ctrl, l.alt, l.image, l.context, l.colour,
                         0, false, l.kind);
    } else {
      AddLine(menu, l);
    }
  }
}

}  // namespace didodevo
