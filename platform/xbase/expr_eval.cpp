// A recursive walk over the nodes. The compiler bounds the tree's height, so
// the recursion is bounded too. Faults do not unwind: the first one is
// recorded and every node above it returns nil at once.
#include "platform/xbase/expr_eval.h"

#include "platform/runtime/date.h"
#include "platform/xbase/expr_functions.h"
#include "platform/xbase/expr_operators.h"

namespace xbase::expr {

namespace {

using runtime::Value;

class Evaluator {
 public:
  Evaluator(const Program& program, const EvalContext* ctx, std::string* error)
      : program_(program), nodes_(program.nodes.data()), ctx_(ctx), error_(error) {}

  Value Eval(int index) {
    const Node& n = nodes_[index];
    switch (n.op) {
      case Op::kConst:
        return n.value;
      case Op::kField: {
        Value v = ctx_->fieldValue(n.slot);
        if (n.type != 'U' && TypeOf(v) != n.type) return Fail(n, std::string("Field holds a ") + TypeName(TypeOf(v)));
        return v;
      }
      case Op::kDeleted:
        return ctx_->isDeleted();
      case Op::kRecNo:
        return static_cast<double>(ctx_->recordNumber());
      case Op::kToday:
        return runtime::Date::Today();
      case Op::kNot:
      case Op::kNeg:
        return Unary(n);
      case Op::kAnd:
      case Op::kOr:
        return Logic(n);
      case Op::kIif:
        return Iif(n);
      case Op::kCall:
        return Call(n);
      default:
        return Binary(n);
    }
  }

 private:
  // Node index's value; a constant is lent, not copied.
  const Value& Operand(int index, Value& scratch) {
    const Node& n = nodes_[index];
    if (n.op == Op::kConst) return n.value;
    scratch = Eval(index);
    return scratch;
  }

  Value Fail(const Node& n, std::string_view what) {
    if (!failed_ && error_) *error_ = MessageAt(what, n.pos, program_.text);
    failed_ = true;
    return Value();
  }

  Value Unary(const Node& n) {
    Value scratch;
    const Value& a = Operand(n.args[0], scratch);
    if (failed_) return Value();
    if (n.op == Op::kNot) {
      if (!a.isLogic()) return Fail(n, Mismatch(n.op, TypeOf(a)));
      return !a.logic();
    }
    if (!a.isNumber()) return Fail(n, Mismatch(n.op, TypeOf(a)));
    return -a.number();
  }

  // .AND. and .OR. look at the right side only when the left does not decide.
  Value Logic(const Node& n) {
    Value s1, s2;
    const Value& a = Operand(n.args[0], s1);
    if (failed_) return Value();
    if (!a.isLogic()) return Fail(n, Mismatch(n.op, TypeOf(a), 'L'));
    if (a.logic() == (n.op == Op::kOr)) return a.logic();
    const Value& b = Operand(n.args[1], s2);
    if (failed_) return Value();
    if (!b.isLogic()) return Fail(n, Mismatch(n.op, 'L', TypeOf(b)));
    return b.logic();
  }

  Value Iif(const Node& n) {
    Value scratch;
    const Value& c = Operand(n.args[0], scratch);
    if (failed_) return Value();
    if (!c.isLogic())
      return Fail(
          n, std::string("Type mismatch: ") + TypeName(TypeOf(c)) + " as argument 1 of " + FunctionAt(n.function).name);
    return Eval(n.args[c.logic() ? 1 : 2]);
  }

  Value Call(const Node& n) {
    Value scratch[kMaxArgs];
    const Value* args[kMaxArgs];
    char types[kMaxArgs];
    for (int i = 0; i < n.argc; ++i) {
      args[i] = &Operand(n.args[i], scratch[i]);
      if (failed_) return Value();
      types[i] = TypeOf(*args[i]);
    }
    const Function& f = FunctionAt(n.function);
    std::string why;
    Value out;
    if (!CheckArguments(f, types, n.argc, true, &why) || !f.apply(args, n.argc, &out, &why)) return Fail(n, why);
    return out;
  }

  Value Binary(const Node& n) {
    Value s1, s2;
    const Value& a = Operand(n.args[0], s1);
    if (failed_) return Value();
    const Value& b = Operand(n.args[1], s2);
    if (failed_) return Value();
    char ta = TypeOf(a), tb = TypeOf(b);
    if (ta == 'U' || tb == 'U' || BinaryType(n.op, ta, tb) == 0) return Fail(n, Mismatch(n.op, ta, tb));
    std::string why;
    Value out;
    if (!ApplyBinary(n.op, a, b, &out, &why)) return Fail(n, why);
    return out;
  }

  const Program& program_;
  const Node* nodes_;
  const EvalContext* ctx_;
  std::string* error_;
  bool failed_ = false;
};

}  // namespace

Value Evaluate(const Program& program, int root, const EvalContext* ctx, std::string* error) {
  return Evaluator(program, ctx, error).Eval(root);
}

}  // namespace xbase::expr
