#pragma once
// The compiled form of an expression, shared by the parser and the
// evaluator: a flat list of nodes, each node's arguments before it, the
// root last.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace xbase::expr {

enum class Op : uint8_t {
  // leaves
  kConst,
  kField,
  kDeleted,
  kRecNo,
  kToday,
  // logic, evaluated lazily
  kNot,
  kAnd,
  kOr,
  kIif,
  // arithmetic
  kNeg,
  kAdd,
  kSub,
  kMul,
  kDiv,
  kMod,
  // comparisons
  kEqual,
  kExactEqual,
  kNotEqual,
  kLess,
  kLessEqual,
  kGreater,
  kGreaterEqual,
  kContains,
  // a pure function of the function table
  kCall,
};

inline constexpr int kMaxArgs = 3;

struct Node {
  Op op = Op::kConst;
  // Static type: 'C', 'N', 'D', 'L', or 'U' when only evaluation tells.
  char type = 'U';
  uint8_t argc = 0;
  uint16_t function = 0;  // kCall: index in the function table
  int32_t slot = -1;      // kField: the context's slot
  uint32_t pos = 0;       // 0-based offset in the text, for messages
  uint32_t height = 1;    // longest path to a leaf, counting this node
  int32_t args[kMaxArgs] = {-1, -1, -1};
  runtime::Value value;  // kConst
};

struct Program {
  std::string text;
  std::vector<Node> nodes;  // root last
  char type = 'U';
  bool typeFromRow = false;  // type learnt from the row Compile ran on
};

// "<what> at position <pos + 1> in "<text>"".
std::string MessageAt(std::string_view what, uint32_t pos, std::string_view text);

// The static type of a value: 'C', 'N', 'D', 'L', or 'U' for nil and arrays.
char TypeOf(const runtime::Value& v);
// "text", "number", "date", "logical", "nil": for messages.
const char* TypeName(char type);

// Truncated toward zero and clamped to int's range; NaN gives 0.
int ToInt(double v);

}  // namespace xbase::expr
