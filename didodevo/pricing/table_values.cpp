/*
 * Reads a column of the current row as a number, a logical or a text. Each reader goes through
 * ValueIn, which looks up the position first and gives an empty value when the column is not
 * there.
 */
#include "didodevo/pricing/table_values.h"

#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"

namespace didodevo::pricing {

namespace {
runtime::Value ValueIn(xbase::DataServer& s, std::string_view column) {
  const int pos = s.fieldPos(column);
  return pos == 0 ? runtime::Value() : s.fieldGet(pos);
}
}  // namespace

// Only the number readers test for the end of the table.
double NumberIn(xbase::DataServer& s, std::string_view column) { return s.eof() ? 0 : ValueIn(s, column).number(); }

double NumberIn(xbase::DataServer* s, std::string_view column) { return s == nullptr ? 0 : NumberIn(*s, column); }

bool LogicIn(xbase::DataServer& s, std::string_view column) {
  const runtime::Value v = ValueIn(s, column);
  return v.isLogic() && v.logic();
}

std::string TextIn(xbase::DataServer& s, std::string_view column) { return ValueIn(s, column).text(); }

}  // namespace didodevo::pricing
