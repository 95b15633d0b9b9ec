#pragma once
// The dynamic value of the business code: nil, logic, number, text, date or
// array, with the xBase rules for emptiness and comparison.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/runtime/date.h"

namespace runtime {

class Value;
using Array = std::vector<Value>;

class Value {
 public:
  enum class Kind : uint8_t { Nil, Logic, Number, Text, Date, Array };

  Value() = default;
  // Defined out of line: inlined copies of the variant make g++ 12 warn
  // falsely (-Wmaybe-uninitialized) in every file that moves a Value.
  Value(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(const Value&);
  Value& operator=(Value&&) noexcept;
  ~Value();
  Value(bool b) : v_(b) {}
  Value(double n) : v_(n) {}
  Value(int n) : v_(static_cast<double>(n)) {}
  Value(long n) : v_(static_cast<double>(n)) {}
  Value(long long n) : v_(static_cast<double>(n)) {}
  Value(unsigned n) : v_(static_cast<double>(n)) {}
  Value(unsigned long n) : v_(static_cast<double>(n)) {}
  Value(unsigned long long n) : v_(static_cast<double>(n)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(Date d) : v_(d) {}
  Value(Array a) : v_(std::make_shared<Array>(std::move(a))) {}
  // Any other pointer would silently become a logical.
  Value(const void*) = delete;

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNil() const { return kind() == Kind::Nil; }
  bool isLogic() const { return kind() == Kind::Logic; }
  bool isNumber() const { return kind() == Kind::Number; }
  bool isText() const { return kind() == Kind::Text; }
  bool isDate() const { return kind() == Kind::Date; }
  bool isArray() const { return kind() == Kind::Array; }

  // Typed reads: the zero of the type when the value is of another kind.
  bool logic() const;
  double number() const;
  const std::string& text() const;
  Date date() const;
  // Arrays are shared, as the platform's arrays are references: copies of a
  // Value see the same elements. The non-const form first turns a value of
  // another kind into an empty array.
  const Array& array() const;
  Array& array();

  // The type letter of the platform's ValType: U L N C D A.
  char typeLetter() const;

  // Empty rule: nil, text of blanks only, 0, blank date, false, array of no elements.
  bool isEmpty() const;

 private:
  std::variant<std::monostate, bool, double, std::string, Date, std::shared_ptr<Array>> v_;
};

// '=' of the platform: text equals when the left begins with the right
// ("abc " = "ab" is true; "" on the right matches anything); other kinds by value.
bool Equal(const Value& a, const Value& b);
// '==': texts must be identical (same length, same bytes); other kinds as Equal.
bool ExactEqual(const Value& a, const Value& b);
// Ordering for < > <= >=: texts byte-wise, the left cut to the right's length
// as '=' does; numbers, dates, logicals (false < true) by value; nil lowest.
// Values of different kinds order by kind (nil, logic, number, text, date,
// array); arrays are equal only to themselves. Returns -1, 0 or 1.
int Compare(const Value& a, const Value& b);

// Array of {symbol-or-name, value} pairs, the record array of the table classes.
using Pair = std::pair<std::string, Value>;

}  // namespace runtime
