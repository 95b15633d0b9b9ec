#pragma once
// The record array: an ordered list of {column symbol, value} pairs that
// the record operations copy between tables and arrays.
//
// Empty value: absent (nil), a text of length 0 or of blanks only, the
// number 0, the blank date or false (runtime::Value::isEmpty). The record
// operations skip empty values, so a pair can never clear a column or set
// it to 0 or false.
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace peldll {

using RecordArray = std::vector<runtime::Pair>;

// The value of the first pair whose symbol matches (letter case ignored);
// nil when there is none.
runtime::Value PairValue(const RecordArray& pairs, std::string_view symbol);

}  // namespace peldll
