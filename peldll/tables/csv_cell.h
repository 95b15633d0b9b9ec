#pragma once
// The CSV exports' rule for text cells: a spreadsheet program takes a cell
// that begins with "=", "+", "-", "@", a tab or a carriage return for a
// formula, so such a text is written as text: quoted, with a leading
// apostrophe.
#include <string_view>

namespace peldll {

inline bool LooksLikeFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

}  // namespace peldll
