#pragma once
// The one reader of a numeric column that the business code shares.
#include "platform/xbase/data_server.h"

namespace didodevo {

// A numeric column's value; 0 for a blank or non-numeric one.
inline double Num(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

}  // namespace didodevo
