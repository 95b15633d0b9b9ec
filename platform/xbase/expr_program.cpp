#include "platform/xbase/expr_program.h"

#include <cmath>
#include <limits>

namespace xbase::expr {

std::string MessageAt(std::string_view what, uint32_t pos, std::string_view text) {
  std::string out(what);
  out += " at position ";
  out += std::to_string(uint64_t{pos} + 1);
  out += " in \"";
  out += text;
  out += '"';
  return out;
}

char TypeOf(const runtime::Value& v) {
  char t = v.typeLetter();
  return t == 'A' ? 'U' : t;
}

const char* TypeName(char type) {
  switch (type) {
    case 'C':
      return "text";
    case 'N':
      return "number";
    case 'D':
      return "date";
    case 'L':
      return "logical";
    default:
      return "nil";
  }
}

int ToInt(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kMax = std::numeric_limits<int>::max();
  constexpr double kMin = std::numeric_limits<int>::min();
  if (v >= kMax) return std::numeric_limits<int>::max();
  if (v <= kMin) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace xbase::expr
