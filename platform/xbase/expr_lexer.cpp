#include "platform/xbase/expr_lexer.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "platform/runtime/symbol.h"
#include "platform/xbase/expr_program.h"

namespace xbase::expr {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class Lexer {
 public:
  Lexer(std::string_view text, std::vector<Token>* tokens, std::string* error)
      : text_(text), tokens_(tokens), error_(error) {}

  bool Run() {
    if (text_.size() >= std::numeric_limits<uint32_t>::max()) return Fail("Expression too long", 0);
    for (;;) {
      while (i_ < text_.size() && IsBlank(text_[i_])) ++i_;
      Token t;
      t.pos = static_cast<uint32_t>(i_);
      if (i_ == text_.size()) {
        tokens_->push_back(t);
        return true;
      }
      if (!Next(&t)) return false;
      t.length = static_cast<uint32_t>(i_ - t.pos);
      tokens_->push_back(t);
    }
  }

 private:
  bool Fail(std::string_view what, size_t pos) {
    if (error_) *error_ = MessageAt(what, static_cast<uint32_t>(pos), text_);
    return false;
  }

  char At(size_t k) const { return k < text_.size() ? text_[k] : '\0'; }

  bool Next(Token* t) {
    char c = text_[i_];
    if (IsLetter(c)) return Name(t);
    if (IsDigit(c) || (c == '.' && IsDigit(At(i_ + 1)))) return Number(t);
    if (c == '.') return Dotted(t);
    if (c == '"' || c == '\'' || c == '[') return Text(t, c == '[' ? ']' : c);
    if (c == '{') return DateLiteral(t);
    return Operator(t);
  }

  bool Name(Token* t) {
    size_t start = i_;
    while (i_ < text_.size() && (IsLetter(text_[i_]) || IsDigit(text_[i_]))) ++i_;
    t->kind = Tok::kName;
    t->text = text_.substr(start, i_ - start);
    return true;
  }

  bool Number(Token* t) {
    size_t start = i_;
    while (IsDigit(At(i_))) ++i_;
    // "1." is a number, but in "1.AND." the point starts the operator.
    if (At(i_) == '.' && !IsLetter(At(i_ + 1))) {
      ++i_;
      while (IsDigit(At(i_))) ++i_;
    }
    const char* first = text_.data() + start;
    auto [end, ec] = std::from_chars(first, text_.data() + i_, t->number);
    if (ec != std::errc() || end != text_.data() + i_) return Fail("Number out of range", start);
    t->kind = Tok::kNumber;
    return true;
  }

  // .AND. .OR. .NOT. .T. .F. .Y. .N.
  bool Dotted(Token* t) {
    size_t start = i_;
    size_t j = i_ + 1;
    while (IsLetter(At(j))) ++j;
    if (At(j) != '.') return Fail("Unknown operator", start);
    std::string_view word = text_.substr(start + 1, j - start - 1);
    struct Word {
      const char* name;
      Tok kind;
    };
    static constexpr Word kWords[] = {{"AND", Tok::kAnd}, {"OR", Tok::kOr},   {"NOT", Tok::kNot}, {"T", Tok::kTrue},
                                      {"Y", Tok::kTrue},  {"F", Tok::kFalse}, {"N", Tok::kFalse}};
    for (const Word& w : kWords) {
      if (runtime::SameName(word, w.name)) {
        t->kind = w.kind;
        i_ = j + 1;
        return true;
      }
    }
    return Fail("Unknown operator", start);
  }

  bool Text(Token* t, char close) {
    size_t start = i_;
    size_t end = text_.find(close, start + 1);
    if (end == std::string_view::npos) return Fail("Unterminated text", start);
    t->kind = Tok::kText;
    t->text = text_.substr(start + 1, end - start - 1);
    i_ = end + 1;
    return true;
  }

  // Reads 1 to maxDigits digits at i_; false when there are none.
  bool Digits(int maxDigits, int* out) {
    int n = 0;
    *out = 0;
    while (n < maxDigits && IsDigit(At(i_))) {
      *out = *out * 10 + (text_[i_++] - '0');
      ++n;
    }
    return n > 0;
  }

  bool Separator() {
    char c = At(i_);
    if (c != '-' && c != '/' && c != '.') return false;
    ++i_;
    return true;
  }

  // {^yyyy-mm-dd}; {} and { / / } are the blank date.
  bool DateLiteral(Token* t) {
    size_t start = i_++;
    t->kind = Tok::kDate;
    while (IsBlank(At(i_))) ++i_;
    if (At(i_) == '^') {
      ++i_;
      int y, m, d;
      bool ok = Digits(4, &y) && Separator() && Digits(2, &m) && Separator() && Digits(2, &d);
      while (IsBlank(At(i_))) ++i_;
      if (ok && At(i_) == '}') t->date = runtime::Date::FromYmd(y, m, d);
      if (t->date.isBlank()) return Fail("Invalid date literal", start);
    } else {
      while (IsBlank(At(i_)) || At(i_) == '/') ++i_;
      if (At(i_) != '}') return Fail("Invalid date literal", start);
    }
    ++i_;
    return true;
  }

  bool Operator(Token* t) {
    char c = text_[i_];
    char next = At(i_ + 1);
    size_t length = 1;
    switch (c) {
      case '(':
        t->kind = Tok::kOpen;
        break;
      case ')':
        t->kind = Tok::kClose;
        break;
      case ',':
        t->kind = Tok::kComma;
        break;
      case ':':
        t->kind = Tok::kColon;
        break;
      case '+':
        t->kind = Tok::kPlus;
        break;
      case '*':
        t->kind = Tok::kStar;
        break;
      case '/':
        t->kind = Tok::kSlash;
        break;
      case '%':
        t->kind = Tok::kPercent;
        break;
      case '$':
        t->kind = Tok::kDollar;
        break;
      case '#':
        t->kind = Tok::kNotEqual;
        break;
      case '-':
        t->kind = next == '>' ? Tok::kArrow : Tok::kMinus;
        length = next == '>' ? 2 : 1;
        break;
      case '=':
        t->kind = next == '=' ? Tok::kExactEqual : Tok::kEqual;
        length = next == '=' ? 2 : 1;
        break;
      case '!':
        t->kind = next == '=' ? Tok::kNotEqual : Tok::kNot;
        length = next == '=' ? 2 : 1;
        break;
      case '<':
        if (next == '>' || next == '=') {
          t->kind = next == '>' ? Tok::kNotEqual : Tok::kLessEqual;
          length = 2;
        } else {
          t->kind = Tok::kLess;
        }
        break;
      case '>':
        t->kind = next == '=' ? Tok::kGreaterEqual : Tok::kGreater;
        length = next == '=' ? 2 : 1;
        break;
      default:
        return Fail(Unexpected(c), i_);
    }
    i_ += length;
    return true;
  }

  static std::string Unexpected(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F) return std::string("Unexpected character \"") + c + "\"";
    char buf[48];
    std::snprintf(buf, sizeof buf, "Unexpected character (byte 0x%02X)", u);
    return buf;
  }

  std::string_view text_;
  std::vector<Token>* tokens_;
  std::string* error_;
  size_t i_ = 0;
};

}  // namespace

bool Tokenize(std::string_view text, std::vector<Token>* tokens, std::string* error) {
  tokens->clear();
  return Lexer(text, tokens, error).Run();
}

}  // namespace xbase::expr
