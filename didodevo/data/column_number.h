#pragma once
// The one reader of a numeric column that the business code shares.
#include <cmath>
#include <string_view>

#include "platform/xbase/data_server.h"

namespace didodevo {

// A numeric column's value; 0 for a blank or non-numeric one.
inline double Num(xbase::DataServer& s, std::string_view column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// The same as a whole number (counts, sizes in millimetres, kinds, copies),
// rounded to the nearest; 0 for a blank or non-numeric one.
inline int Int(xbase::DataServer& s, std::string_view column) { return static_cast<int>(std::llround(Num(s, column))); }

}  // namespace didodevo
