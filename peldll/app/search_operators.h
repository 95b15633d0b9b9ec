#pragma once
// The comparisons of the list windows' search and filter conditions (field,
// comparison, value): codes 1 "Is Equal To", 2 "Is Less Than", 3 "Is
// Greater Than", 4 "Is Less Than And Equal To", 5 "Is Greater Than And
// Equal To", 6 "Does Not Equal", 7 "Contains", with their operators of the
// expression language (" = ", " < ", " > ", " <= ", " >= ", " <> ", " $ ").
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace peldll {

// The comparisons that suit a field type as {caption, code} entries: all
// seven for no type, 1 6 7 for "C", 1 to 6 for "N" and "D", 1 6 for "L", 7
// for "M"; none for any other type.
runtime::Array OperandList(std::string_view fieldType);
// The caption of the first entry with that code; empty when none has it.
std::string OperandLiteral(const runtime::Array& entries, const runtime::Value& code);
// The operator of a code; empty for any other number.
std::string OperandSymbol(int code);
// A value as expression text: a number as Str does, a date as
// "ctod('dd/mm/yyyy')", a text as pel3dll::FilterLiteral quotes it (a
// delimiter it does not hold, so it stays one literal), a logical "True" or
// "False", an array "Array", nothing "Unknown Variable".
std::string SearchConvert(const runtime::Value& value);

}  // namespace peldll
