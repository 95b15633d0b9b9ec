#include "platform/runtime/number_read.h"

#include <cstdlib>

#include "platform/runtime/strfuncs.h"

namespace runtime {

namespace {

NumberRead Refuse(std::string why) {
  NumberRead r;
  r.why = std::move(why);
  return r;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

NumberRead ReadNumber(std::string_view text, NumberColumn column) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return {true, 0, {}};
  const bool negative = text.front() == '-';
  std::string_view rest = negative ? text.substr(1) : text;
  const size_t point = rest.find('.');
  const std::string_view whole = rest.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);
  bool digits = false;
  for (const std::string_view part : {whole, fraction}) {
    for (const char c : part) {
      if (!Digit(c)) return Refuse("is not a number");
      digits = true;
    }
  }
  if (!digits) return Refuse("is not a number");
  // The whole part's significant digits against the room the column leaves.
  size_t lead = 0;
  while (lead < whole.size() && whole[lead] == '0') ++lead;
  const size_t significant = whole.size() - lead;
  const int room = column.width - (column.decimals > 0 ? column.decimals + 1 : 0) - (negative ? 1 : 0);
  const std::string width = "(N " + std::to_string(column.width) + "." + std::to_string(column.decimals) + ")";
  if (room <= 0 || significant > static_cast<size_t>(room)) return Refuse("is too wide for its column " + width);
  // Bounded now: at most room whole digits, and the fraction cut to what
  // rounding can still change, so strtod sees a short plain text.
  std::string plain(whole.substr(lead));
  if (plain.empty()) plain = "0";
  const size_t keep = std::min<size_t>(fraction.size(), static_cast<size_t>(column.decimals) + 17);
  if (keep > 0) plain += "." + std::string(fraction.substr(0, keep));
  double value = Round(std::strtod(plain.c_str(), nullptr), column.decimals);
  if (negative && value != 0) value = -value;
  // Rounding up may still carry past the column (999.995 in N 6.2).
  std::string check = Str(value, column.width, column.decimals);
  if (check.find('*') != std::string::npos) return Refuse("is too wide for its column " + width);
  return {true, value, {}};
}

}  // namespace runtime
