#pragma once
// The lines of a menu builder, one didodevo::Line each: a line with no
// event is a separator; a kind keeps the line disabled until a window of
// that kind is active; a secure line is left out when the user's report
// restrictions name it.
#include <initializer_list>

#include "didodevo/app/module_menus.h"
#include "peldll/app/corvan_menu.h"

namespace didodevo::menus {

using Line = didodevo::Line;

inline constexpr Line kSeparator{};

void AddLines(peldll::CorvanMenu& menu, std::initializer_list<Line> lines,
              const peldll::CorvanMenu::Restrictions* hidden = nullptr);

// The toolbar step of a module bar: the Window menu, the toolbar from the
// lines with images, and the accelerators.
void FinishBar(peldll::CorvanMenu& bar);

}  // namespace didodevo::menus
