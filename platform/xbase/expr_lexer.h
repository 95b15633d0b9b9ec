#pragma once
// Splits an expression text into tokens.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace xbase::expr {

enum class Tok : uint8_t {
  kEnd,
  kNumber,
  kText,
  kDate,
  kTrue,
  kFalse,
  kName,
  kOpen,   // (
  kClose,  // )
  kComma,
  kColon,  // server:NAME
  kArrow,  // ALIAS->NAME
  kPlus,
  kMinus,
  kStar,
  kSlash,
  kPercent,
  kEqual,       // =
  kExactEqual,  // ==
  kNotEqual,    // <> # !=
  kLess,
  kLessEqual,
  kGreater,
  kGreaterEqual,
  kDollar,
  kAnd,
  kOr,
  kNot,  // .NOT. !
};

struct Token {
  Tok kind = Tok::kEnd;
  uint32_t pos = 0;       // 0-based offset of its first character
  uint32_t length = 0;    // characters it spans in the text
  std::string_view text;  // kName: the name; kText: the contents without quotes
  double number = 0;      // kNumber
  runtime::Date date;     // kDate
};

// Tokens of text, ending with kEnd. False with *error (a message naming the
// position) on a character that starts no token, an unterminated text, an
// invalid date literal, or a text too long to hold positions.
bool Tokenize(std::string_view text, std::vector<Token>* tokens, std::string* error);

}  // namespace xbase::expr
