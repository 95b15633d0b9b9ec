// Key encodings: byte order equals value order, as other engines store keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime/date.h"
#include "platform/xbase/cdx_key.h"

namespace cdx_key_test {

using namespace xbase;

// Each byte gives two digits, high half first, so the text keeps the key's byte order. The loop
// variable must be unsigned: as a negative char, 0xc0 would shift to a negative index into digits.
std::string Hex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST(CdxKeyTest, NumericKeysSortAsTheirValues) {
  const double values[] = {-std::numeric_limits<double>::infinity(),
                           -1e300,
                           -4922.53,
                           -1.0,
                           -0.5,
                           -1e-300,
                           0.0,
                           1e-300,
                           0.03,
                           0.5,
                           1.0,
                           17.0,
                           999.99,
                           1e15,
                           std::numeric_limits<double>::infinity()};
  // Comparing neighbours is enough because the list ascends. std::string compares bytes as
  // unsigned, so keys starting at 0x80 or above sort after those below it.
  for (size_t i = 1; i < std::size(values); ++i)
    EXPECT_LT(CdxNumericKey(values[i - 1]), CdxNumericKey(values[i])) << values[i - 1] << " < " << values[i];
  for (double v : values) EXPECT_EQ(CdxNumericValue(CdxNumericKey(v)), v);
}

TEST(CdxKeyTest, NumericKeysAreBigEndianDoublesWithTheSignFolded) {
  // Positive values get the sign bit set: 17.0 is 4031000000000000 as a double and becomes
  // c031000000000000. Negative values have all bits inverted: -1.0 goes from bff0000000000000 to
  // 400fffffffffffff. Inverting -0.0 the same way would give 7fffffffffffffff, a different key for
  // an equal number.
  struct Case {
    double value;
    const char* hex;
  } cases[] = {
      {17.0, "c031000000000000"},  // as the peer's ACTID tag stores ID 17
      {0.0, "8000000000000000"},   // also the key of a blank numeric field
      {-0.0, "8000000000000000"},  // the same number, the same key
      {-1.0, "400fffffffffffff"}, {1.0, "bff0000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(CdxNumericKey(c.value)), c.hex) << c.value;
  // Five bytes cannot hold a double, so the answer is zero.
  EXPECT_EQ(CdxNumericValue("short"), 0.0);
}

TEST(CdxKeyTest, DateKeysAreJulianDaysAndTheBlankDateComesFirst) {
  runtime::Date d = runtime::Date::FromYmd(2010, 9, 9);
  EXPECT_EQ(CdxDateKey(d), CdxNumericKey(2455449.0));  // the Julian day number
  // A blank date shares its key with the number zero, far below the day number of year 1.
  EXPECT_EQ(CdxDateKey(runtime::Date()), CdxNumericKey(0.0));
  EXPECT_LT(CdxDateKey(runtime::Date()), CdxDateKey(runtime::Date::FromYmd(1, 1, 1)));
  EXPECT_LT(CdxDateKey(runtime::Date::FromYmd(1999, 12, 31)), CdxDateKey(runtime::Date::FromYmd(2000, 1, 1)));
  EXPECT_EQ(CdxDateValue(CdxDateKey(d)), d);
  EXPECT_TRUE(CdxDateValue(CdxDateKey(runtime::Date())).isBlank());
}

TEST(CdxKeyTest, CharacterAndLogicalKeys) {
  EXPECT_EQ(CdxCharacterKey("AB", 5), "AB   ");
  EXPECT_EQ(CdxCharacterKey("ABCDEF", 3), "ABC");
  EXPECT_EQ(CdxLogicalKey(true), "T");
  EXPECT_EQ(CdxLogicalKey(false), "F");
  EXPECT_LT(CdxLogicalKey(false), CdxLogicalKey(true));
  // The pad depends on the kind: the key of 17.0 ends in six NUL bytes, where text ends in blanks.
  EXPECT_EQ(CdxPadByte(CdxKeyKind::kCharacter), ' ');
  EXPECT_EQ(CdxPadByte(CdxKeyKind::kNumeric), '\0');
  EXPECT_EQ(CdxFixedKeyLength(CdxKeyKind::kDate), 8u);
  EXPECT_EQ(CdxFixedKeyLength(CdxKeyKind::kLogical), 1u);
}

}  // namespace cdx_key_test
