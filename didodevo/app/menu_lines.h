#pragma once
// The lines of a menu builder, written with the names of the values they
// set: a line with no symbol is a separator; a kind keeps the line disabled
// until a window of that kind is active; a secure line is left out when
// the user's report restrictions name it.
#include <initializer_list>

#include "peldll/app/corvan_menu.h"

namespace didodevo::menus {

struct Line {
  const char* symbol = nullptr;
  const char* caption = "";
  const char* tip = "";
  int image = 0;
  int kind = 0;
  bool context = false;
  bool secure = false;
};

inline constexpr Line kSeparator{};

void AddLines(peldll::CorvanMenu& menu, std::initializer_list<Line> lines,
              const peldll::CorvanMenu::Restrictions* hidden = nullptr);

// The toolbar step of a module bar: the Window menu, the toolbar from the
// lines with images, and the accelerators.
void FinishBar(peldll::CorvanMenu& bar);

}  // namespace didodevo::menus
