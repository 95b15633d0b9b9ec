#pragma once
// The one reader of a numeric or date column that the business code shares.
#include <cmath>
#include <string_view>

#include "platform/xbase/data_server.h"

namespace didodevo {

// A number; 0 for a blank or non-numeric value.
inline double Num(const runtime::Value& v) { return v.isNumber() ? v.number() : 0; }

// A numeric column's value; 0 for a blank or non-numeric one.
inline double Num(xbase::DataServer& s, std::string_view column) { return Num(s.fieldGet(column)); }

// A date; blank for a blank or non-date value.
inline runtime::Date DateOf(const runtime::Value& v) { return v.isDate() ? v.date() : runtime::Date(); }

// A date column's value; blank for a blank or non-date one.
inline runtime::Date DateOf(xbase::DataServer& s, std::string_view column) { return DateOf(s.fieldGet(column)); }

// The same as a whole number (counts, sizes in millimetres, kinds, copies),
// rounded to the nearest; 0 for a blank or non-numeric one.
inline int Int(xbase::DataServer& s, std::string_view column) { return static_cast<int>(std::llround(Num(s, column))); }

}  // namespace didodevo
