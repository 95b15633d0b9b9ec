#pragma once
// A menu kept as data: its lines in order, each in the sub-menu its group
// names, and shown in the uses its builder's `when` codes say. A test lists
// the rows without building a menu; the builder adds them with AddMenuRows.
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "didodevo/app/menu_lines.h"

namespace didodevo {

struct MenuRow {
  int when;           // the builder's code of the uses that show the row; 0: every use
  const char* group;  // the caption of the sub-menu it sits in; nullptr: the menu itself
  Line line;          // a line with no event is a separator
};

// Adds the rows that shows(when) keeps, in order: a run of rows of one
// group becomes one sub-menu of that caption, its lines left out by the
// user's report restrictions as AddLines leaves them.
inline void AddMenuRows(peldll::CorvanMenu& menu, std::span<const MenuRow> rows,
                        const std::function<bool(int when)>& shows,
                        const peldll::CorvanMenu::Restrictions* hidden = nullptr) {
  std::shared_ptr<peldll::CorvanMenu> sub;
  const char* caption = nullptr;
  auto flush = [&] {
    if (sub) menu.AddSubMenu(sub, caption, true);
    sub.reset();
    caption = nullptr;
  };
  for (const MenuRow& r : rows) {
    if (r.when != 0 && !shows(r.when)) continue;
    if (r.group == nullptr || caption == nullptr || std::string_view(r.group) != caption) flush();
    if (r.group == nullptr) {
      AddLines(menu, {r.line}, hidden);
      continue;
    }
    if (!sub) {
      sub = std::make_shared<peldll::CorvanMenu>();
      caption = r.group;
    }
    AddLines(*sub, {r.line}, hidden);
  }
  flush();
}

}  // namespace didodevo
