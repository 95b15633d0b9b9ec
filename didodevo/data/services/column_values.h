#pragma once
// The value types of the typed column accessors (typed_columns.h): long for
// N without decimals, double for N with decimals, bool for L, std::string
// for C; and their read and write.
#include <string>
#include <string_view>

#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"

namespace didodevo::services {

template <char Kind, int Decimals>
struct ColumnValue {
  using value_type = std::string;
};
template <int Decimals>
struct ColumnValue<'N', Decimals> {
  using value_type = double;
};
template <>
struct ColumnValue<'N', 0> {
  using value_type = long;
};
template <>
struct ColumnValue<'L', 0> {
  using value_type = bool;
};
template <char Kind, int Decimals>
using ColumnValueT = typename ColumnValue<Kind, Decimals>::value_type;

template <char Kind, int Decimals>
ColumnValueT<Kind, Decimals> ReadColumn(xbase::DataServer& table, std::string_view name) {
  runtime::Value v = table.fieldGet(name);
  if constexpr (Kind == 'N' && Decimals == 0) {
    return static_cast<long>(v.number());
  } else if constexpr (Kind == 'N') {
    return v.number();
  } else if constexpr (Kind == 'L') {
    return v.logic();
  } else {
    return v.text();
  }
}

// A text longer than the column (trailing blanks aside) is refused whole,
// nothing written, rather than stored cut; a number too wide is refused by
// the engine.
[[nodiscard]] bool WriteColumn(xbase::DataServer& table, std::string_view name, const runtime::Value& value);

}  // namespace didodevo::services
