#pragma once
// The one reader of a numeric column that the business code shares.
#include <string_view>

#include "platform/xbase/data_server.h"

namespace didodevo {

// A numeric column's value; 0 for a blank or non-numeric one.
inline double Num(xbase::DataServer& s, std::string_view column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

}  // namespace didodevo
