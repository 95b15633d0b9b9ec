#pragma once
// The operators' type rules and arithmetic, shared by the compiler (static
// types) and the evaluator (the kinds of the values at hand).
#include <string>

#include "platform/runtime/value.h"
#include "platform/xbase/expr_program.h"

namespace xbase::expr {

// The result type of a binary operator on operands of the given types
// ('C', 'N', 'D', 'L', or 'U' when not known): 'U' when it depends on a type
// not yet known, 0 when the types cannot go together.
char BinaryType(Op op, char left, char right);

// Applies a binary operator other than .AND. and .OR. REQUIRES: the kinds of
// a and b give a nonzero BinaryType. False with *why when the result is out
// of range (division by zero, an infinite number, a date beyond 9999).
bool ApplyBinary(Op op, const runtime::Value& a, const runtime::Value& b, runtime::Value* out, std::string* why);

// "Type mismatch: number + text"; the one-operand form for .NOT. and "-".
std::string Mismatch(Op op, char left, char right);
std::string Mismatch(Op op, char operand);

// How the operator is written, for messages: "+", ".AND.", "$".
const char* Spelling(Op op);

}  // namespace xbase::expr
