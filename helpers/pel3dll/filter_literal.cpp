#include "helpers/pel3dll/filter_literal.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/runtime/ascii.h"
#include "platform/runtime/strfuncs.h"

namespace pel3dll {

namespace {
struct Quote {
  char open;
  char close;
};
constexpr Quote kQuotes[] = {{'"', '"'}, {'\'', '\''}, {'[', ']'}};

std::string TextLiteral(std::string_view text) {
  if (text.empty()) return "\"\"";
  std::string out;
  int segments = 0;
  size_t i = 0;
  while (i < text.size()) {
    // The delimiter whose closing character comes latest covers the longest segment.
    const Quote* best = &kQuotes[0];
    size_t bestEnd = 0;
    for (const Quote& q : kQuotes) {
      size_t end = text.find(q.close, i);
      if (end == std::string_view::npos) end = text.size();
      if (end > bestEnd) {
        bestEnd = end;
        best = &q;
      }
    }
    if (segments++ > 0) out += " + ";
    out.push_back(best->open);
    out.append(text.substr(i, bestEnd - i));
    out.push_back(best->close);
    i = bestEnd;
  }
  return segments > 1 ? "(" + out + ")" : out;
}

std::string NumberLiteral(double n) {
  if (!std::isfinite(n)) return "0";
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(n), std::chars_format::fixed);
  std::string digits = ec == std::errc() ? std::string(buf, end) : std::string("0");
  return n < 0 ? "(-" + digits + ")" : digits;
}

std::string DateLiteral(runtime::Date d) {
  if (d.isBlank()) return "{}";
  char buf[32];
  std::snprintf(buf, sizeof buf, "{^%04d-%02d-%02d}", d.year(), d.month(), d.day());
  return buf;
}

bool IsName(std::string_view s) {
  if (s.empty() || runtime::ascii::IsDigit(s[0])) return false;
  for (char c : s) {
    if (!runtime::ascii::IsAlnum(c) && c != '_') return false;
  }
  return true;
}

bool IsFieldName(std::string_view s) {
  size_t arrow = s.find("->");
  if (arrow == std::string_view::npos) return IsName(s);
  return IsName(s.substr(0, arrow)) && IsName(s.substr(arrow + 2));
}

bool IsComparison(std::string_view s) {
  for (std::string_view op : {"=", "==", "<>", "!=", "#", "<", "<=", ">", ">=", "$"}) {
    if (s == op) return true;
  }
  return false;
}
}  // namespace

std::string FilterLiteral(const runtime::Value& value) {
  switch (value.kind()) {
    case runtime::Value::Kind::Text:
      return TextLiteral(value.text());
    case runtime::Value::Kind::Number:
      return NumberLiteral(value.number());
    case runtime::Value::Kind::Date:
      return DateLiteral(value.date());
    case runtime::Value::Kind::Logic:
      return value.logic() ? ".T." : ".F.";
    default:
      return ".F.";
  }
}

std::optional<std::string> FilterCondition(std::string_view field, std::string_view comparison,
                                           const runtime::Value& value) {
  std::string f = runtime::AllTrim(field);
  std::string op = runtime::AllTrim(comparison);
  if (!IsFieldName(f) || !IsComparison(op)) return std::nullopt;
  return f + " " + op + " " + FilterLiteral(value);
}

}  // namespace pel3dll
