#pragma once
// The compiler proper: text to nodes, with names resolved, static types
// checked and constant parts computed.
#include <string>
#include <string_view>

#include "platform/xbase/expr_context.h"
#include "platform/xbase/expr_program.h"

namespace xbase::expr {

// Nesting of brackets, calls and prefix operators the compiler follows.
inline constexpr int kMaxNesting = 64;
// Longest path from the root to a leaf (long chains such as A+B+C+... count).
inline constexpr uint32_t kMaxHeight = 256;

// Compiles text into program (text, nodes with the root last, and the
// static type of the root). False with *error (when given) naming the
// fault, its position and the text.
bool Parse(std::string_view text, const EvalContext& ctx, Program* program, std::string* error);

}  // namespace xbase::expr
