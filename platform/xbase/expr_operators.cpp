#include "platform/xbase/expr_operators.h"

#include <cmath>
#include <cstdint>

#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace xbase::expr {

namespace {

using runtime::Value;

bool IsComparison(Op op) {
  switch (op) {
    case Op::kEqual:
    case Op::kExactEqual:
    case Op::kNotEqual:
    case Op::kLess:
    case Op::kLessEqual:
    case Op::kGreater:
    case Op::kGreaterEqual:
      return true;
    default:
      return false;
  }
}

// The result type for two known operand types; 0 when they do not go together.
char KnownType(Op op, char a, char b) {
  if (IsComparison(op)) return a == b ? 'L' : 0;
  switch (op) {
    case Op::kAnd:
    case Op::kOr:
      return a == 'L' && b == 'L' ? 'L' : 0;
    case Op::kContains:
      return a == 'C' && b == 'C' ? 'L' : 0;
    case Op::kAdd:
      if (a == b && (a == 'N' || a == 'C')) return a;
      if ((a == 'D' && b == 'N') || (a == 'N' && b == 'D')) return 'D';
      return 0;
    case Op::kSub:
      if (a == b && (a == 'N' || a == 'C')) return a;
      if (a == 'D' && b == 'N') return 'D';
      if (a == 'D' && b == 'D') return 'N';
      return 0;
    case Op::kMul:
    case Op::kDiv:
    case Op::kMod:
      return a == 'N' && b == 'N' ? 'N' : 0;
    default:
      return 0;
  }
}

constexpr char kTypes[] = {'C', 'N', 'D', 'L'};

bool Known(char type) { return type == 'C' || type == 'N' || type == 'D' || type == 'L'; }

bool Finite(double n, Value* out, std::string* why) {
  if (!std::isfinite(n)) {
    *why = "Numeric overflow";
    return false;
  }
  *out = n;
  return true;
}

bool AddDays(runtime::Date d, double days, Value* out, std::string* why) {
  if (d.isBlank()) {
    *out = d;
    return true;
  }
  static const int32_t kLastDay = runtime::Date::FromYmd(9999, 12, 31).julian();
  int64_t jd = int64_t{d.julian()} + ToInt(days);
  if (jd < 1 || jd > kLastDay) {
    *why = "Date out of range";
    return false;
  }
  *out = runtime::Date(static_cast<int32_t>(jd));
  return true;
}

// xBase "-" on texts: the left's trailing blanks go after the right.
std::string JoinTrimmed(const std::string& a, const std::string& b) {
  size_t kept = a.find_last_not_of(' ') + 1;  // npos + 1 == 0
  std::string out;
  out.reserve(a.size() + b.size());
  out.append(a, 0, kept).append(b).append(a.size() - kept, ' ');
  return out;
}

}  // namespace

char BinaryType(Op op, char left, char right) {
  if (Known(left) && Known(right)) return KnownType(op, left, right);
  // An unknown side may be any type: the result is what every workable
  // combination agrees on.
  char result = 0;
  for (char a : kTypes) {
    if (Known(left) && a != left) continue;
    for (char b : kTypes) {
      if (Known(right) && b != right) continue;
      char t = KnownType(op, a, b);
      if (t == 0) continue;
      if (result == 0) {
        result = t;
      } else if (result != t) {
        return 'U';
      }
    }
  }
  return result;
}

bool ApplyBinary(Op op, const Value& a, const Value& b, Value* out, std::string* why) {
  switch (op) {
    case Op::kAdd:
      if (a.isNumber() && b.isNumber()) return Finite(a.number() + b.number(), out, why);
      if (a.isText()) {
        *out = a.text() + b.text();
        return true;
      }
      return a.isDate() ? AddDays(a.date(), b.number(), out, why) : AddDays(b.date(), a.number(), out, why);
    case Op::kSub:
      if (a.isNumber()) return Finite(a.number() - b.number(), out, why);
      if (a.isText()) {
        *out = JoinTrimmed(a.text(), b.text());
        return true;
      }
      if (b.isDate()) {
        *out = static_cast<double>(a.date().julian() - b.date().julian());
        return true;
      }
      return AddDays(a.date(), -b.number(), out, why);
    case Op::kMul:
      return Finite(a.number() * b.number(), out, why);
    case Op::kDiv:
      if (b.number() == 0.0) {
        *why = "Division by zero";
        return false;
      }
      return Finite(a.number() / b.number(), out, why);
    case Op::kMod:
      return Finite(runtime::Mod(a.number(), b.number()), out, why);
    case Op::kEqual:
      *out = runtime::Equal(a, b);
      return true;
    case Op::kExactEqual:
      *out = runtime::ExactEqual(a, b);
      return true;
    case Op::kNotEqual:
      *out = !runtime::Equal(a, b);
      return true;
    case Op::kLess:
      *out = runtime::Compare(a, b) < 0;
      return true;
    case Op::kLessEqual:
      *out = runtime::Compare(a, b) <= 0;
      return true;
    case Op::kGreater:
      *out = runtime::Compare(a, b) > 0;
      return true;
    case Op::kGreaterEqual:
      *out = runtime::Compare(a, b) >= 0;
      return true;
    case Op::kContains:
      *out = runtime::Contains(a.text(), b.text());
      return true;
    default:
      *why = "Not a binary operator";
      return false;
  }
}

std::string Mismatch(Op op, char left, char right) {
  return std::string("Type mismatch: ") + TypeName(left) + " " + Spelling(op) + " " + TypeName(right);
}

std::string Mismatch(Op op, char operand) {
  return std::string("Type mismatch: ") + Spelling(op) + " " + TypeName(operand);
}

const char* Spelling(Op op) {
  switch (op) {
    case Op::kNot:
      return ".NOT.";
    case Op::kAnd:
      return ".AND.";
    case Op::kOr:
      return ".OR.";
    case Op::kNeg:
      return "-";
    case Op::kAdd:
      return "+";
    case Op::kSub:
      return "-";
    case Op::kMul:
      return "*";
    case Op::kDiv:
      return "/";
    case Op::kMod:
      return "%";
    case Op::kEqual:
      return "=";
    case Op::kExactEqual:
      return "==";
    case Op::kNotEqual:
      return "<>";
    case Op::kLess:
      return "<";
    case Op::kLessEqual:
      return "<=";
    case Op::kGreater:
      return ">";
    case Op::kGreaterEqual:
      return ">=";
    case Op::kContains:
      return "$";
    default:
      return "?";
  }
}

}  // namespace xbase::expr
