#include "platform/runtime/value.h"

#include <algorithm>

namespace runtime {

namespace {
const std::string kEmptyText;
Array& EmptyArray() {
  static Array a;
  return a;
}
}  // namespace

Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

bool Value::logic() const { return isLogic() && std::get<bool>(v_); }
double Value::number() const { return isNumber() ? std::get<double>(v_) : 0.0; }
const std::string& Value::text() const { return isText() ? std::get<std::string>(v_) : kEmptyText; }
Date Value::date() const { return isDate() ? std::get<Date>(v_) : Date(); }
const Array& Value::array() const { return isArray() ? *std::get<std::shared_ptr<Array>>(v_) : EmptyArray(); }
Array& Value::array() {
  if (!isArray()) v_ = std::make_shared<Array>();
  return *std::get<std::shared_ptr<Array>>(v_);
}

char Value::typeLetter() const {
  switch (kind()) {
    case Kind::Nil:
      return 'U';
    case Kind::Logic:
      return 'L';
    case Kind::Number:
      return 'N';
    case Kind::Text:
      return 'C';
    case Kind::Date:
      return 'D';
    case Kind::Array:
      return 'A';
  }
  return 'U';
}

bool Value::isEmpty() const {
  switch (kind()) {
    case Kind::Nil:
      return true;
    case Kind::Logic:
      return !logic();
    case Kind::Number:
      return number() == 0.0;
    case Kind::Text: {
      const std::string& s = text();
      return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    }
    case Kind::Date:
      return date().isBlank();
    case Kind::Array:
      return array().empty();
  }
  return true;
}

namespace {
// The left text is cut to the right's length first, so "abc" = "ab" holds.
int CompareText(const std::string& a, const std::string& b) {
  int c = a.compare(0, std::min(a.size(), b.size()), b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
}  // namespace

int Compare(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return a.kind() < b.kind() ? -1 : 1;
  switch (a.kind()) {
    case Value::Kind::Nil:
      return 0;
    case Value::Kind::Logic:
      return int(a.logic()) - int(b.logic());
    case Value::Kind::Number:
      return a.number() < b.number() ? -1 : (a.number() > b.number() ? 1 : 0);
    case Value::Kind::Text:
      return CompareText(a.text(), b.text());
    case Value::Kind::Date:
      return a.date() < b.date() ? -1 : (a.date() > b.date() ? 1 : 0);
    case Value::Kind::Array:
      return &a.array() == &b.array() ? 0 : (&a.array() < &b.array() ? -1 : 1);
  }
  return 0;
}

bool Equal(const Value& a, const Value& b) { return Compare(a, b) == 0; }

bool ExactEqual(const Value& a, const Value& b) {
  if (a.isText() && b.isText()) return a.text() == b.text();
  return Compare(a, b) == 0;
}

}  // namespace runtime
