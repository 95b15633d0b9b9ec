#pragma once
// Expressions of the table layer: index keys, FOR conditions, relation,
// scope, filter and locate texts, and the in-memory table's orders.
//
// A text compiles once against a context (its field names become slots, the
// types it can see are checked, constant parts are computed) and then
// evaluates on every row. Only built-in pure functions exist, so no text can
// reach a macro, a code block, a file or a process.
//
// The language:
// - fields: NAME, server:NAME, ALIAS->NAME; a logical field stands alone as
//   a condition;
// - literals: "text", 'text', [text]; 12, 1.5, .5; {^2024-01-31} and {}
//   (blank date); .T. .F. .Y. .N.;
// - operators, loosest first: .OR.; .AND.; .NOT. and !; the comparisons
//   = == <> # != < > <= >= $; + -; * / %; unary - +. Comparisons bind
//   tighter than .NOT., so ".NOT. A = B" is ".NOT. (A = B)". "=" on texts
//   holds when the left begins with the right ("ABC " = "AB", anything = "");
//   "==" wants identical texts. "+" joins texts, adds days to a date;
//   "-" subtracts days, gives the days between two dates, and on texts
//   joins them with the left's trailing blanks moved to the end;
// - functions, by full name or any abbreviation of at least four letters
//   (SUBS, TRAN, DELE): STR(n [, width [, decimals]]) (a fractional width
//   such as 5.2 is width 5), STRZERO, NTRIM, VAL, TRANSFORM(value, picture),
//   UPPER, LOWER, ALLTRIM, TRIM, RTRIM, LTRIM, SUBSTR(s, start [, count]),
//   LEFT, RIGHT, PADR, PADL, PADC (s, width [, fill]), SPACE, REPLICATE,
//   LEN, AT(needle, haystack), DTOS, DTOC, CTOD, STOD, YEAR, MONTH, DAY,
//   DATE() (today), EMPTY, IIF/IF(condition, a, b) (only the chosen branch
//   is evaluated), ABS, INT, ROUND(n, decimals), MAX, MIN (numbers or
//   dates), DELETED(), RECNO();
// - names case-insensitive, blanks anywhere between tokens.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"
#include "platform/xbase/expr_context.h"

namespace xbase {

namespace expr {
struct Program;
}

class Expression {
 public:
  // The empty expression: evaluates to nil, resultType 'U', text "".
  Expression() = default;

  // Compiles text against ctx. On success every name is resolved, every type
  // error the field types reveal has been reported, and the result type is
  // known when the types tell it; otherwise the expression is evaluated once
  // on ctx's current row to learn it. On failure: nullopt, and *error (when
  // given) names the fault, its 1-based position and the text:
  //   Unknown name "FOO" at position 7 in "UPPER(FOO)"
  // Nesting deeper than a fixed limit is an error, not a stack overflow.
  static std::optional<Expression> Compile(std::string_view text, const EvalContext& ctx, std::string* error = nullptr);

  // The value on ctx's current row. REQUIRES: ctx resolves names to the same
  // slots as the context given to Compile (the same object, or one over the
  // same structure). A fault the compiler could not rule out (a type seen
  // only now, division by zero, a number or date out of range, a text too
  // long) gives nil and its message in *error when given; a successful
  // result is never nil. Thread-safe as far as ctx is.
  runtime::Value evaluate(const EvalContext& ctx, std::string* error = nullptr) const;

  // 'C', 'N', 'D' or 'L'; 'U' for the empty expression, or when neither the
  // types nor the evaluation during Compile told.
  char resultType() const;
  // The result type was learnt from the row Compile ran on: another row
  // could have told another, so the compile holds for that row only.
  bool typeFromRow() const;
  // The text as compiled.
  const std::string& text() const;
  bool empty() const { return !program_; }
  // The compiled nodes, for the engine's own compilers over them (a
  // filter over a record's bytes); null for the empty expression.
  const expr::Program* program() const { return program_.get(); }

 private:
  explicit Expression(std::shared_ptr<const expr::Program> program) : program_(std::move(program)) {}

  // Immutable once compiled, so copies share it.
  std::shared_ptr<const expr::Program> program_;
};

}  // namespace xbase
