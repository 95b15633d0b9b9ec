#pragma once
// Conditions built from a user's value: the value becomes a literal of the
// expression language, never code. A text is quoted with a delimiter it
// does not contain (", ' or [ ]), and a text holding all three is joined
// from quoted segments, so no value can end its literal early and add an
// operator or a name.
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace pel3dll {

// The value as a literal: a text quoted as above ("" for an empty text), a
// number in plain digits (negative ones in parentheses, non-finite ones 0),
// a date {^yyyy-mm-dd} ({} when blank), a logical .T. or .F.; nil and
// arrays .F.
std::string FilterLiteral(const runtime::Value& value);

// field, the comparison and the literal of value, with one blank between
// them: "NAME = 'Smith'". Empty when field is not a plain field name
// (letters, digits and "_", not starting with a digit, optionally after an
// alias and "->") or the comparison is not one of = == <> != # < <= > >= $.
std::optional<std::string> FilterCondition(std::string_view field, std::string_view comparison,
                                           const runtime::Value& value);

}  // namespace pel3dll
