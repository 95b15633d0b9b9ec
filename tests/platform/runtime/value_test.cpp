/*
 * Checks how a runtime Value reports its kind, reads as another type, shares arrays, counts as
 * empty and compares. The tests build their own values and share no state, so they can run in any
 * order. Equal and ExactEqual answer yes or no while Compare gives -1, 0 or 1; on text Equal and
 * Compare go by prefix, and ExactEqual does not.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

#include "platform/runtime/value.h"

namespace runtime {
namespace {

// The int, size_t, long long and double cases all have to land on Number. The "abc" literal has to
// become Text, though C++ would by itself prefer turning a pointer into a bool.
TEST(Value, KindsAndTypeLetters) {
  const struct {
    Value value;
    Value::Kind kind;
    char letter;
  } cases[] = {
      {Value(), Value::Kind::Nil, 'U'},
      {Value(true), Value::Kind::Logic, 'L'},
      {Value(1.5), Value::Kind::Number, 'N'},
      {Value(7), Value::Kind::Number, 'N'},
      {Value(std::size_t{7}), Value::Kind::Number, 'N'},
      {Value(7LL), Value::Kind::Number, 'N'},
      {Value("abc"), Value::Kind::Text, 'C'},
      {Value(std::string_view("abc")), Value::Kind::Text, 'C'},
      {Value(Date::FromYmd(2024, 1, 1)), Value::Kind::Date, 'D'},
      {Value(Array{}), Value::Kind::Array, 'A'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.kind(), c.kind) << c.letter;
    EXPECT_EQ(c.value.typeLetter(), c.letter);
  }
}

TEST(Value, TypedReadsGiveTheZeroOfTheTypeForOtherKinds) {
  Value text("12");
  // Nothing is parsed: the text "12" reads as 0.0, not 12.
  EXPECT_EQ(text.number(), 0.0);
  EXPECT_FALSE(text.logic());
  EXPECT_TRUE(text.date().isBlank());
  // as_const picks the const array(); the non-const one would turn text into an array and fail the
  // next check.
  EXPECT_TRUE(std::as_const(text).array().empty());
  EXPECT_TRUE(text.isText());  // a const read leaves the kind
  Value n(3);
  EXPECT_EQ(n.text(), "");
  EXPECT_EQ(n.number(), 3.0);
}

TEST(Value, ArraysAreShared) {
  Value a(Array{Value(1), Value("x")});
  Value b = a;
  b.array().push_back(Value(true));
  EXPECT_EQ(a.array().size(), 3u);
  EXPECT_TRUE(Equal(a, b));
  // Arrays are equal by identity, not content: this one holds the same three elements and still
  // differs.
  EXPECT_FALSE(Equal(a, Value(Array{Value(1), Value("x"), Value(true)})));

  Value n(5);
  n.array().push_back(Value(1));  // writing turns another kind into an array
  EXPECT_TRUE(n.isArray());
  // The old 5 is dropped, not kept as a first element, so the size is 1.
  EXPECT_EQ(n.array().size(), 1u);
}

// An array is judged by its length alone, so one holding a single Nil is not empty.
TEST(Value, EmptyRule) {
  const struct {
    Value value;
    bool empty;
  } cases[] = {
      {Value(), true},          {Value(false), true},
      {Value(true), false},     {Value(0), true},
      {Value(-0.0), true},      {Value(0.001), false},
      {Value(""), true},        {Value("   "), true},
      {Value(" \t\r\n"), true}, {Value("  x "), false},
      {Value(Date()), true},    {Value(Date::FromYmd(2024, 1, 1)), false},
      {Value(Array{}), true},   {Value(Array{Value()}), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.value.isEmpty(), c.empty) << c.value.typeLetter() << " '" << c.value.text() << "'";
}

// Equal holds when the right text is a prefix of the left, so operand order matters: "abc" against
// "ab" compares as 0, but "ab" against "abc" as -1. An empty right side matches any left text.
TEST(Value, TextEqualityIsNotExact) {
  const struct {
    const char* left;
    const char* right;
    bool equal;  // '='
    bool exact;  // '=='
    int compare;
  } cases[] = {
      {"abc ", "ab", true, false, 0},    {"abc", "abc", true, true, 0},   {"ab", "abc", false, false, -1},
      {"abc", "", true, false, 0},       {"", "", true, true, 0},         {"", "a", false, false, -1},
      {"abc", "abc ", false, false, -1}, {"abd", "abc", false, false, 1}, {"ABC", "abc", false, false, -1},
      {"\xe9", "z", false, false, 1},  // bytes compare unsigned
  };
  for (const auto& c : cases) {
    Value l(c.left), r(c.right);
    EXPECT_EQ(Equal(l, r), c.equal) << '"' << c.left << "\" = \"" << c.right << '"';
    EXPECT_EQ(ExactEqual(l, r), c.exact) << '"' << c.left << "\" == \"" << c.right << '"';
    EXPECT_EQ(Compare(l, r), c.compare) << '"' << c.left << "\" vs \"" << c.right << '"';
  }
}

TEST(Value, OtherKindsCompareByValue) {
  EXPECT_EQ(Compare(Value(1), Value(2)), -1);
  EXPECT_EQ(Compare(Value(2.5), Value(2.5)), 0);
  EXPECT_EQ(Compare(Value(-1), Value(-2)), 1);
  EXPECT_TRUE(ExactEqual(Value(2), Value(2.0)));
  EXPECT_EQ(Compare(Value(false), Value(true)), -1);
  EXPECT_EQ(Compare(Value(true), Value(true)), 0);
  Date d1 = Date::FromYmd(2024, 1, 1), d2 = Date::FromYmd(2024, 1, 2);
  EXPECT_EQ(Compare(Value(d1), Value(d2)), -1);
  EXPECT_EQ(Compare(Value(Date()), Value(d1)), -1);
  EXPECT_TRUE(Equal(Value(Date()), Value(Date())));
  EXPECT_TRUE(Equal(Value(), Value()));
}

// No conversion takes place, so "1" differs from 1. The cases fix the order Nil, Number, Text,
// Date.
TEST(Value, DifferentKindsOrderByKindAndNeverEqual) {
  EXPECT_FALSE(Equal(Value(0), Value("")));
  EXPECT_FALSE(Equal(Value(), Value(false)));
  EXPECT_FALSE(Equal(Value("1"), Value(1)));
  EXPECT_EQ(Compare(Value(), Value(0)), -1);
  EXPECT_EQ(Compare(Value(5), Value("a")), -1);
  EXPECT_EQ(Compare(Value("a"), Value(5)), 1);
  EXPECT_EQ(Compare(Value(Date::FromYmd(2024, 1, 1)), Value("z")), 1);
}

}  // namespace
}  // namespace runtime
