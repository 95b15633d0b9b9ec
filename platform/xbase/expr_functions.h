#pragma once
// The functions an expression may call: a fixed table of pure functions
// (plus DELETED, RECNO, DATE and IIF, which the evaluator handles itself).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"
#include "platform/xbase/expr_program.h"

namespace xbase::expr {

// Sets of types, for the arguments a function accepts.
enum TypeBits : uint8_t { kText = 1, kNumber = 2, kDate = 4, kLogic = 8, kAnyType = 15 };
// The bit of a type letter; 0 for 'U'.
uint8_t TypeBit(char type);

// Longest text a function may build from a count (SPACE, REPLICATE, PADR,
// STR's width): a bound against texts that would exhaust memory.
inline constexpr int kMaxBuiltText = 65535;

struct Function {
  const char* name;
  Op op;  // kCall, or the node kind the evaluator handles itself
  uint8_t minArgs;
  uint8_t maxArgs;
  uint8_t argTypes[kMaxArgs];
  // Result type letter; '1' for the first argument's type; 'U' for IIF,
  // whose type is its branches' when they agree.
  char result;
  bool sameTypes;  // every argument of one type (MAX, MIN)
  // kCall only. REQUIRES: minArgs <= argc <= maxArgs, each argument of an
  // accepted type. False with *why when a value is out of range.
  bool (*apply)(const runtime::Value* const* args, int argc, runtime::Value* out, std::string* why);
};

// Checks argument types (letters as TypeOf gives them) against f. With
// final false an unknown type 'U' passes (the compiler's check); with final
// true it fails (the evaluator's, where 'U' is a nil value). False with the
// message in *why.
bool CheckArguments(const Function& f, const char* types, int argc, bool final, std::string* why);

// The function of that name, case-insensitive; a name of four letters or
// more also finds the function it abbreviates ("SUBS" is SUBSTR). nullptr
// when none.
const Function* FindFunction(std::string_view name);

int FunctionCount();
// REQUIRES: 0 <= index < FunctionCount().
const Function& FunctionAt(int index);
int FunctionIndex(const Function& f);

}  // namespace xbase::expr
