/*
 * Turns typed text into a number a column can hold. The overload taking a table looks up the
 * column's width and decimals and hands over to the first, and ReadFormReference asks for ten
 * digits without decimals.
 */
#include "didodevo/web/form_numbers.h"

namespace didodevo::web {

std::optional<double> ReadFormNumber(std::string_view text, runtime::NumberColumn column, bool negative) {
  const runtime::NumberRead n = runtime::ReadNumber(text, column);
  if (!n.ok || (!negative && n.value < 0)) return std::nullopt;
  // A whole-number column takes no fraction: "1.5" pieces are refused, not rounded.
  if (column.decimals == 0) {
    // A fraction of zeros passes this test, so "3.00" is let through while "3.05" stops at its 5.
    const size_t point = text.find('.');
    if (point != std::string_view::npos && text.find_first_not_of("0 ", point + 1) != std::string_view::npos)
      return std::nullopt;
  }
  return n.value;
}

std::optional<double> ReadFormNumber(std::string_view text, const peldll::TableDesc& table, std::string_view column,
                                     bool negative) {
  const int pos = table.ColumnPos(column);
  if (pos == 0) return std::nullopt;
  // ColumnPos counts from 1, with 0 for a column not described.
  const peldll::ColumnDesc& c = table.columns[static_cast<size_t>(pos - 1)];
  if (c.type != 'N' && c.type != 'F') return std::nullopt;
  return ReadFormNumber(text, runtime::NumberColumn{c.width, c.decimals}, negative);
}

double ReadFormReference(std::string_view text) {
  return ReadFormNumber(text, runtime::NumberColumn{10, 0}).value_or(0);
}

std::string NotValidText(std::string_view caption) { return std::string(caption) + " Not Valid"; }

}  // namespace didodevo::web
