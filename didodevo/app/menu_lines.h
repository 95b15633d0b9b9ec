#pragma once
// The lines of a menu builder, one Line each: a line with no event is a
// separator; a kind keeps the line disabled until a window of that kind is
// active; a secure line is left out when the user's report restrictions
// name it.
#include <initializer_list>

#include "didodevo/app/module_menus.h"
#include "peldll/app/corvan_menu.h"

namespace didodevo {

inline constexpr Line kSeparator{};

void AddLines(peldll::CorvanMenu& menu, std::initializer_list<Line> lines,
              const peldll::CorvanMenu::Restrictions* hidden = nullptr);

}  // namespace didodevo
