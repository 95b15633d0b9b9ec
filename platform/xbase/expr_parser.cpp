// Recursive descent, one function per precedence level, loosest first:
//   or   := and { .OR. and }
//   and  := not { .AND. not }
//   not  := .NOT. not | rel
//   rel  := add { (= == <> < <= > >= $) add }
//   add  := mul { (+ -) mul }
//   mul  := unary { (* / %) unary }
//   unary:= (- + .NOT.) unary | primary
//   primary := literal | ( or ) | name ( args ) | name -> name | server : name | name
// Each node is typed as it is made; a node whose arguments are all
// constants is computed at once and replaced by its value.
#include "platform/xbase/expr_parser.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/symbol.h"
#include "platform/xbase/expr_eval.h"
#include "platform/xbase/expr_functions.h"
#include "platform/xbase/expr_lexer.h"
#include "platform/xbase/expr_operators.h"

namespace xbase::expr {

namespace {

using runtime::Value;

char FieldTypeOf(char letter) {
  switch (letter) {
    case 'C':
    case 'M':
      return 'C';
    case 'N':
    case 'D':
    case 'L':
      return letter;
    default:
      return 'U';
  }
}

bool ReadsRow(Op op) { return op == Op::kField || op == Op::kDeleted || op == Op::kRecNo || op == Op::kToday; }

std::string ArityMessage(const Function& f) {
  std::string expected;
  if (f.maxArgs == 0) {
    expected = "none";
  } else if (f.minArgs == f.maxArgs) {
    expected = std::to_string(f.minArgs);
  } else {
    expected = std::to_string(f.minArgs) + (f.maxArgs == f.minArgs + 1 ? " or " : " to ") + std::to_string(f.maxArgs);
  }
  return std::string("Wrong number of arguments for ") + f.name + " (" + expected + " expected)";
}

class Parser {
 public:
  Parser(const EvalContext& ctx, Program* program, std::string* error)
      : ctx_(ctx), program_(program), nodes_(program->nodes), error_(error) {}

  bool Run() {
    if (!Tokenize(program_->text, &tokens_, error_)) return false;
    if (Peek().kind == Tok::kEnd) return Fail("Empty expression", 0);
    int root = Or();
    if (root < 0) return false;
    if (Peek().kind != Tok::kEnd) return Fail(Unexpected(), Peek().pos);
    program_->type = nodes_[static_cast<size_t>(root)].type;
    return true;
  }

 private:
  // Counts one level of nesting for as long as it lives.
  class Nest {
   public:
    explicit Nest(int& depth) : depth_(depth) { ++depth_; }
    ~Nest() { --depth_; }
    bool tooDeep() const { return depth_ > kMaxNesting; }

   private:
    int& depth_;
  };

  const Token& Peek() const { return tokens_[k_]; }
  const Token& Take() { return tokens_[k_ < tokens_.size() - 1 ? k_++ : k_]; }

  bool Fail(std::string_view what, uint32_t pos) {
    if (error_) *error_ = MessageAt(what, pos, program_->text);
    return false;
  }

  // Fail for the functions that return a node index.
  int Error(std::string_view what, uint32_t pos) {
    Fail(what, pos);
    return -1;
  }

  // What the token at hand is, when the grammar has no place for it.
  std::string Unexpected() const {
    const Token& t = Peek();
    if (t.kind == Tok::kEnd) return "Syntax error: unexpected end of text";
    return "Syntax error: unexpected \"" + std::string(std::string_view(program_->text).substr(t.pos, t.length)) + "\"";
  }

  bool Expect(Tok kind, std::string_view spelling) {
    if (Peek().kind == kind) {
      Take();
      return true;
    }
    const Token& t = Peek();
    return Fail("Syntax error: expected \"" + std::string(spelling) + "\"", t.pos);
  }

  // Adds n (its arguments already added), typed by the caller; computes it
  // now when nothing in it reads the row. Index of the node, or -1.
  int Add(Node n) {
    bool constant = !ReadsRow(n.op) && n.op != Op::kConst;
    int first = static_cast<int>(nodes_.size());
    for (int i = 0; i < n.argc; ++i) {
      const Node& arg = nodes_[static_cast<size_t>(n.args[i])];
      n.height = std::max(n.height, arg.height + 1);
      constant = constant && arg.op == Op::kConst;
      first = std::min(first, n.args[i]);
    }
    if (n.height > kMaxHeight) return Error("Expression nested too deeply", n.pos);
    nodes_.push_back(std::move(n));
    int index = static_cast<int>(nodes_.size()) - 1;
    if (!constant) return index;
    std::string error;
    Value v = Evaluate(*program_, index, nullptr, &error);
    if (v.isNil()) {
      if (error_) *error_ = error;
      return -1;
    }
    Node folded;
    folded.op = Op::kConst;
    folded.type = TypeOf(v);
    folded.pos = nodes_[static_cast<size_t>(index)].pos;
    folded.value = std::move(v);
    // The arguments' nodes are the last ones before this one: drop them all.
    nodes_.resize(static_cast<size_t>(first));
    nodes_.push_back(std::move(folded));
    return first;
  }

  int Constant(Value v, uint32_t pos) {
    Node n;
    n.type = TypeOf(v);
    n.pos = pos;
    n.value = std::move(v);
    return Add(std::move(n));
  }

  int MakeUnary(Op op, uint32_t pos, int operand) {
    char t = nodes_[static_cast<size_t>(operand)].type;
    char want = op == Op::kNot ? 'L' : 'N';
    if (t != want && t != 'U') return Error(Mismatch(op, t), pos);
    Node n;
    n.op = op;
    n.type = want;
    n.pos = pos;
    n.argc = 1;
    n.args[0] = operand;
    return Add(std::move(n));
  }

  int MakeBinary(Op op, uint32_t pos, int left, int right) {
    char a = nodes_[static_cast<size_t>(left)].type, b = nodes_[static_cast<size_t>(right)].type;
    char t = BinaryType(op, a, b);
    if (t == 0) return Error(Mismatch(op, a, b), pos);
    Node n;
    n.op = op;
    n.type = t;
    n.pos = pos;
    n.argc = 2;
    n.args[0] = left;
    n.args[1] = right;
    return Add(std::move(n));
  }

  // A left-associative level: next { op next }.
  template <int (Parser::*Next)(), Op (*OpOf)(Tok)>
  int Level() {
    int left = (this->*Next)();
    while (left >= 0) {
      Op op = OpOf(Peek().kind);
      if (op == Op::kConst) break;
      uint32_t pos = Take().pos;
      int right = (this->*Next)();
      if (right < 0) return -1;
      left = MakeBinary(op, pos, left, right);
    }
    return left;
  }

  static Op OrOp(Tok t) { return t == Tok::kOr ? Op::kOr : Op::kConst; }
  static Op AndOp(Tok t) { return t == Tok::kAnd ? Op::kAnd : Op::kConst; }
  static Op RelOp(Tok t) {
    switch (t) {
      case Tok::kEqual:
        return Op::kEqual;
      case Tok::kExactEqual:
        return Op::kExactEqual;
      case Tok::kNotEqual:
        return Op::kNotEqual;
      case Tok::kLess:
        return Op::kLess;
      case Tok::kLessEqual:
        return Op::kLessEqual;
      case Tok::kGreater:
        return Op::kGreater;
      case Tok::kGreaterEqual:
        return Op::kGreaterEqual;
      case Tok::kDollar:
        return Op::kContains;
      default:
        return Op::kConst;
    }
  }
  static Op AddOp(Tok t) { return t == Tok::kPlus ? Op::kAdd : t == Tok::kMinus ? Op::kSub : Op::kConst; }
  static Op MulOp(Tok t) {
    return t == Tok::kStar ? Op::kMul : t == Tok::kSlash ? Op::kDiv : t == Tok::kPercent ? Op::kMod : Op::kConst;
  }

  int Or() { return Level<&Parser::And, OrOp>(); }
  int And() { return Level<&Parser::Not, AndOp>(); }
  int Rel() { return Level<&Parser::Sum, RelOp>(); }
  int Sum() { return Level<&Parser::Product, AddOp>(); }
  int Product() { return Level<&Parser::Unary, MulOp>(); }

  int Not() {
    if (Peek().kind != Tok::kNot) return Rel();
    uint32_t pos = Take().pos;
    Nest nest(depth_);
    if (nest.tooDeep()) return Error("Expression nested too deeply", pos);
    int operand = Not();
    return operand < 0 ? -1 : MakeUnary(Op::kNot, pos, operand);
  }

  int Unary() {
    Tok kind = Peek().kind;
    if (kind != Tok::kMinus && kind != Tok::kPlus && kind != Tok::kNot) return Primary();
    uint32_t pos = Take().pos;
    Nest nest(depth_);
    if (nest.tooDeep()) return Error("Expression nested too deeply", pos);
    int operand = Unary();
    if (operand < 0) return -1;
    if (kind == Tok::kPlus) {
      char t = nodes_[static_cast<size_t>(operand)].type;
      if (t != 'N' && t != 'U') return Error(std::string("Type mismatch: + ") + TypeName(t), pos);
      return operand;
    }
    return MakeUnary(kind == Tok::kNot ? Op::kNot : Op::kNeg, pos, operand);
  }

  int Primary() {
    const Token& t = Peek();
    switch (t.kind) {
      case Tok::kNumber:
        return Take(), Constant(t.number, t.pos);
      case Tok::kText:
        return Take(), Constant(std::string(t.text), t.pos);
      case Tok::kDate:
        return Take(), Constant(t.date, t.pos);
      case Tok::kTrue:
        return Take(), Constant(true, t.pos);
      case Tok::kFalse:
        return Take(), Constant(false, t.pos);
      case Tok::kOpen: {
        Take();
        Nest nest(depth_);
        if (nest.tooDeep()) return Error("Expression nested too deeply", t.pos);
        int inner = Or();
        if (inner < 0 || !Expect(Tok::kClose, ")")) return -1;
        return inner;
      }
      case Tok::kName:
        return Name();
      default:
        return Error(Unexpected(), Peek().pos);
    }
  }

  int Name() {
    const Token& name = Take();
    switch (Peek().kind) {
      case Tok::kOpen:
        return Call(name);
      case Tok::kArrow: {
        Take();
        // FIELD-> names the context's own fields, as in xBase.
        bool own = runtime::SameName(name.text, "FIELD") || runtime::SameName(name.text, "_FIELD");
        return Field(own ? std::string_view() : name.text, name.pos);
      }
      case Tok::kColon:
        if (runtime::SameName(name.text, "server")) {
          Take();
          return Field({}, name.pos);
        }
        return Error("Unknown name \"" + std::string(name.text) + "\"", name.pos);
      default: {
        int slot = ctx_.resolveField({}, name.text);
        if (slot < 0) return Error("Unknown name \"" + std::string(name.text) + "\"", name.pos);
        return FieldNode(slot, name.pos);
      }
    }
  }

  // The field name after "ALIAS->" or "server:"; start is where the whole reference begins.
  int Field(std::string_view alias, uint32_t start) {
    const Token& name = Peek();
    if (name.kind != Tok::kName) return Error(Unexpected(), Peek().pos);
    Take();
    int slot = ctx_.resolveField(alias, name.text);
    if (slot < 0) {
      std::string_view written = std::string_view(program_->text).substr(start, name.pos + name.length - start);
      return Error("Unknown name \"" + std::string(written) + "\"", start);
    }
    return FieldNode(slot, start);
  }

  int FieldNode(int slot, uint32_t pos) {
    Node n;
    n.op = Op::kField;
    n.slot = slot;
    n.type = FieldTypeOf(ctx_.fieldType(slot));
    n.pos = pos;
    return Add(std::move(n));
  }

  int Call(const Token& name) {
    const Function* f = FindFunction(name.text);
    if (!f) return Error("Unknown function \"" + std::string(name.text) + "\"", name.pos);
    Take();  // (
    Nest nest(depth_);
    if (nest.tooDeep()) return Error("Expression nested too deeply", name.pos);
    Node n;
    n.op = f->op;
    n.function = static_cast<uint16_t>(FunctionIndex(*f));
    n.pos = name.pos;
    if (Peek().kind != Tok::kClose) {
      for (;;) {
        if (n.argc == f->maxArgs) return Error(ArityMessage(*f), name.pos);
        int arg = Or();
        if (arg < 0) return -1;
        n.args[n.argc++] = arg;
        if (Peek().kind != Tok::kComma) break;
        Take();
      }
    }
    if (!Expect(Tok::kClose, ")")) return -1;
    if (n.argc < f->minArgs) return Error(ArityMessage(*f), name.pos);
    char types[kMaxArgs];
    for (int i = 0; i < n.argc; ++i) types[i] = nodes_[static_cast<size_t>(n.args[i])].type;
    std::string why;
    if (!CheckArguments(*f, types, n.argc, false, &why)) return Error(why, name.pos);
    if (f->op == Op::kIif) {
      n.type = types[1] == types[2] ? types[1] : 'U';
    } else {
      n.type = f->result == '1' ? types[0] : f->result;
    }
    return Add(std::move(n));
  }

  const EvalContext& ctx_;
  Program* program_;
  std::vector<Node>& nodes_;
  std::string* error_;
  std::vector<Token> tokens_;
  size_t k_ = 0;
  int depth_ = 0;
};

}  // namespace

bool Parse(std::string_view text, const EvalContext& ctx, Program* program, std::string* error) {
  program->text = std::string(text);
  program->nodes.clear();
  return Parser(ctx, program, error).Run();
}

}  // namespace xbase::expr
