#pragma once
// The one reader of a number that comes from outside (an exchange file, a
// CSV cell, a shape file, an optimiser's answer, a portal form): plain
// decimal text only, and only what the column it is meant for can hold.
// It never throws and never hands on a value the column would overflow,
// so a hostile file is refused, naming its line, rather than crashing the
// import or reaching undefined behaviour in a later cast.
#include <string>
#include <string_view>

namespace runtime {

// The receiving column: its DBF width and decimals (N 12.2, N 8.0).
struct NumberColumn {
  int width = 0;
  int decimals = 0;
};

struct NumberRead {
  bool ok = false;
  double value = 0;
  std::string why;  // when refused: "is not a number", "is too wide for its column (N 12.2)"
};

// Reads text (blanks around it ignored; an empty text is 0) as
//   [-] digits [. digits]   or   [-] . digits
// and nothing else: no exponent, no "+", no hex, inf or nan, no thousands
// separator. Refused when the whole part has more digits than the column
// holds with its sign. Decimals beyond the column's are rounded as the
// column would store them. "-0" reads as 0.
NumberRead ReadNumber(std::string_view text, NumberColumn column);

}  // namespace runtime
