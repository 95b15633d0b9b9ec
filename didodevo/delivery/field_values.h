#pragma once
// Reading a record's columns the way the delivery rules and windows do.
#include "platform/xbase/data_server.h"

namespace delivery {

// A numeric column's value; 0 for a blank or non-numeric one.
inline double Num(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

}  // namespace delivery
