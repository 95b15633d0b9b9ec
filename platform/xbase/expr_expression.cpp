#include "platform/xbase/expr_expression.h"

#include "platform/xbase/expr_eval.h"
#include "platform/xbase/expr_parser.h"
#include "platform/xbase/expr_program.h"

namespace xbase {

std::optional<Expression> Expression::Compile(std::string_view text, const EvalContext& ctx, std::string* error) {
  auto program = std::make_shared<expr::Program>();
  if (!expr::Parse(text, ctx, program.get(), error)) return std::nullopt;
  if (program->type == 'U') {
    // The types did not tell (a field of unknown type, IIF with branches of
    // two types): the current row does.
    runtime::Value v = expr::Evaluate(*program, static_cast<int>(program->nodes.size()) - 1, &ctx, nullptr);
    program->type = expr::TypeOf(v);
    program->typeFromRow = true;
  }
  return Expression(std::move(program));
}

runtime::Value Expression::evaluate(const EvalContext& ctx, std::string* error) const {
  if (!program_) return runtime::Value();
  return expr::Evaluate(*program_, static_cast<int>(program_->nodes.size()) - 1, &ctx, error);
}

char Expression::resultType() const { return program_ ? program_->type : 'U'; }

bool Expression::typeFromRow() const { return program_ && program_->typeFromRow; }

const std::string& Expression::text() const {
  static const std::string kEmpty;
  return program_ ? program_->text : kEmpty;
}

}  // namespace xbase
