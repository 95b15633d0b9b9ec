#pragma once
// Parameter strings: key=value pieces joined by a one-character separator,
// as partners' web engines reply and the portal's order requests carry
// them.
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace didodevo {

// One row {key, value} per piece, one row more than the separator occurs.
// A piece without "=" ends the split: it and the rows after it keep a
// single blank in both elements, and the malformed piece is written to the
// log (its position, never its text, which may carry a partner's data).
// Only the first "=" of a piece divides it; nothing is trimmed.
runtime::Array PARAMETERSPLIT(std::string_view text, char separator);
// The value of the first row whose key equals key, both upper-cased; empty
// when no row has it.
std::string CORVANPARAMETERVALUE(const runtime::Array& parameters, std::string_view key);

}  // namespace didodevo
