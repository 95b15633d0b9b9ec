#pragma once
// Evaluates a compiled program on a context's current row.
#include <string>

#include "platform/runtime/value.h"
#include "platform/xbase/expr_context.h"
#include "platform/xbase/expr_program.h"

namespace xbase::expr {

// The value of node `root` of program. ctx may be null only when that node's
// subtree reads no row (the compiler folding constants). On a fault: nil,
// and *error (when given) holds the first fault's message.
runtime::Value Evaluate(const Program& program, int root, const EvalContext* ctx, std::string* error);

}  // namespace xbase::expr
