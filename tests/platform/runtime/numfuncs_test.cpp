#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/runtime/strfuncs.h"

namespace runtime {
namespace {

struct RoundCase {
  double value;
  int decimals;
  double expected;
};

TEST(Round, HalfAwayFromZeroOnTheWrittenDecimals) {
  const RoundCase cases[] = {
      {2.675, 2, 2.68},
      {1.005, 2, 1.01},
      {0.285, 2, 0.29},
      {-2.5, 0, -3.0},
      {2.5, 0, 3.0},
      {-2.675, 2, -2.68},
      {1.115, 2, 1.12},
      {8.345, 2, 8.35},
      {2.4999, 0, 2.0},
      {-0.5, 0, -1.0},
      {0.125, 2, 0.13},
      {1.0049999, 2, 1.0},
      {123456.785, 2, 123456.79},
      {0.1 + 0.2, 1, 0.3},
      {1250, -2, 1300},
      {1249, -2, 1200},
      {-1250, -2, -1300},
      {50, -2, 100},
      {49, -2, 0},
      {4, -3, 0},
      {7.0, 2, 7.0},
      {0.0, 2, 0.0},
      {1e20, 2, 1e20},
      {3.14159, 4, 3.1416},
      {1234567890.1234567, 5, 1234567890.12346},
      {123456789012345.5, 0, 123456789012346.0},
      {-123456789012345.5, 0, -123456789012346.0},
      {1e300, -2, 1e300},
  };
  for (const auto& c : cases) EXPECT_EQ(Round(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

TEST(Round, ResultIsTheNearestDoubleOfTheDecimal) {
  // Adding a cent many times drifts; rounding must land on the exact literal.
  double sum = 0;
  for (int i = 0; i < 1000; ++i) sum += 0.01;
  EXPECT_EQ(Round(sum, 2), 10.0);
  EXPECT_EQ(Round(19.99 * 3, 2), 59.97);
}

TEST(Round, HalfCentsOfManyAmountsRoundUp) {
  // Every amount written with three decimals ending in 5 rounds away from
  // zero, whatever its binary representation.
  for (int thousandths = 5; thousandths < 200000; thousandths += 10) {
    double value = thousandths / 1000.0;
    double expected = (thousandths + 5) / 10 / 100.0;
    ASSERT_EQ(Round(value, 2), expected) << thousandths;
    ASSERT_EQ(Round(-value, 2), -expected) << thousandths;
  }
}

TEST(Round, NeverGivesNegativeZero) {
  EXPECT_FALSE(std::signbit(Round(-0.004, 2)));
  EXPECT_FALSE(std::signbit(Round(-4, -2)));
}

TEST(Round, NonFiniteValuesPassThrough) {
  EXPECT_TRUE(std::isnan(Round(std::numeric_limits<double>::quiet_NaN(), 2)));
  EXPECT_EQ(Round(std::numeric_limits<double>::infinity(), 2), std::numeric_limits<double>::infinity());
}

TEST(IntAndMod, FollowThePlatform) {
  EXPECT_EQ(Int(3.9), 3.0);
  EXPECT_EQ(Int(-3.9), -3.0);
  EXPECT_FALSE(std::signbit(Int(-0.5)));
  EXPECT_EQ(Mod(7, 3), 1.0);
  EXPECT_EQ(Mod(-1, 3), 2.0);
  EXPECT_EQ(Mod(1, -3), -2.0);
  EXPECT_EQ(Mod(-7, -3), -1.0);
  EXPECT_EQ(Mod(6, 3), 0.0);
  EXPECT_EQ(Mod(7.5, 2), 1.5);
  EXPECT_EQ(Mod(5, 0), 5.0);
}

struct StrCase {
  const char* name;
  std::string actual;
  const char* expected;
};

TEST(Str, FormatsLikeThePlatform) {
  const StrCase cases[] = {
      {"whole number, default width 10", Str(42), "        42"},
      {"negative whole number", Str(-42), "       -42"},
      {"zero", Str(0), "         0"},
      {"fraction: width 13, two decimals", Str(3.14159), "         3.14"},
      {"fraction rounds half away", Str(-2.675), "        -2.68"},
      {"more than ten digits widens", Str(12345678901.0), "12345678901"},
      {"width", Str(5, 3), "  5"},
      {"width rounds to no decimals", Str(2.5, 3), "  3"},
      {"width and decimals", Str(3.14159, 8, 2), "    3.14"},
      {"decimals pad with zeros", Str(7, 6, 2), "  7.00"},
      {"negative with decimals", Str(-1.5, 6, 2), " -1.50"},
      {"exact fit", Str(123.45, 6, 2), "123.45"},
      {"overflow", Str(12345, 4), "****"},
      {"negative overflow", Str(-123, 3), "***"},
      {"decimals overflow", Str(123.45, 5, 2), "*****"},
      {"leading zero gives way", Str(0.5, 3, 2), ".50"},
      {"negative leading zero gives way", Str(-0.5, 4, 2), "-.50"},
      {"fractional width: whole width, no decimals", Str(3.7, 5.2), "    4"},
      {"no negative zero", Str(-0.001, 6, 2), "  0.00"},
      {"no negative zero, whole", Str(-0.4, 3), "  0"},
      {"width below 1 takes the default", Str(5, 0), "         5"},
      {"negative decimals count as none", Str(5.5, 4, -1), "   6"},
      {"key of a field", Str(1234, 8), "    1234"},
      {"thickness key", Str(6.38, 5, 2), " 6.38"},
      {"infinity", Str(std::numeric_limits<double>::infinity(), 4), "****"},
      {"NaN", Str(std::numeric_limits<double>::quiet_NaN()), "**********"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Whole numbers, and numbers rounded to no decimals, take a shorter way to
// their digits than the others; both ways must give the same text.
TEST(Str, WholeAndRoundedNumbersAsEveryOther) {
  struct Case {
    double value;
    double width;
    int decimals;
    const char* expected;
  } const cases[] = {
      {-42, 10, 0, "       -42"},
      {-0.0, 5, 0, "    0"},
      {-0.0, 6, 2, "  0.00"},
      {0.5, 3, 0, "  1"},
      {1.5, 3, 0, "  2"},
      {2.5, 3, 0, "  3"},
      {-0.5, 3, 0, " -1"},
      {-2.5, 4, 0, "  -3"},
      {2.675, 6, 2, "  2.68"},
      {1.005, 6, 2, "  1.01"},
      {-1.005, 6, 2, " -1.01"},
      {0.125, 5, 2, " 0.13"},
      {2.4999999999999996, 3, 0, "  3"},
      {999.5, 3, 0, "***"},
      {-99.5, 3, 0, "***"},
      {99.995, 6, 2, "100.00"},
      {12345, 4, 0, "****"},
      {-1234, 4, 0, "****"},
      {123, 3, 0, "123"},
      {123, 5, 2, "*****"},
      {123, 6, 2, "123.00"},
      {-7, 5, 2, "-7.00"},
      {-7, 4, 2, "****"},
      {0.04, 4, 1, " 0.0"},
      {-0.04, 4, 1, " 0.0"},
      {0.05, 4, 1, " 0.1"},
      {265443576.1, 10, 0, " 265443576"},
      {429496729.5, 10, 0, " 429496730"},
      {4294967290, 10, 0, "4294967290"},
      {99999999999999.0, 16, 2, "****************"},
      {999999999999999.0, 15, 0, "999999999999999"},
      {1e15, 16, 0, "1000000000000000"},
      {-1e15, 17, 1, "*****************"},
      {123456789012345.0, 20, 3, " 123456789012345.000"},
      {1e20, 22, 0, " 100000000000000000000"},
      {5, 12, 30, "************"},
      {0.1, 3, 2, ".10"},
      {-0.1, 4, 2, "-.10"},
      {7.0, 0, 2, "         7.00"},
      {-3.0, 0, 0, "        -3"},
      {1234567890123.0, 0, 0, "1234567890123"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Str(c.value, c.width, c.decimals), c.expected) << c.value << " " << c.width << " " << c.decimals;
  // Eighths are exact in binary: halves round away from zero, like whole numbers written directly.
  for (int i = -2000; i <= 2000; ++i) {
    const double v = i / 8.0;
    const double rounded = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    EXPECT_EQ(Str(v, 8, 0), Str(rounded, 8, 0)) << v;
    EXPECT_EQ(Str(v, 8, 0), std::string(8 - std::to_string(static_cast<long long>(rounded)).size(), ' ') +
                                std::to_string(static_cast<long long>(rounded)))
        << v;
  }
}

TEST(StrZero, ZerosAfterTheSign) {
  EXPECT_EQ(StrZero(5, 4), "0005");
  EXPECT_EQ(StrZero(-5, 4), "-005");
  EXPECT_EQ(StrZero(3.5, 6, 2), "003.50");
  EXPECT_EQ(StrZero(1234, 4), "1234");
  EXPECT_EQ(StrZero(12345, 4), "****");
  EXPECT_EQ(StrZero(0, 3), "000");
}

TEST(NTrim, IsStrWithoutPadding) {
  EXPECT_EQ(NTrim(5), "5");
  EXPECT_EQ(NTrim(-12), "-12");
  EXPECT_EQ(NTrim(1.5), "1.50");
  EXPECT_EQ(NTrim(0), "0");
}

TEST(Val, ReadsTheLongestNumericPrefix) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"  0123x", 123}, {"ab", 0},     {"-1.5", -1.5},  {"1e3", 1},      {"", 0},    {"   ", 0},
      {"+7", 7},        {".5", 0.5},   {"-.25", -0.25}, {"1.2.3", 1.2},  {"- 5", 0}, {"12 34", 12},
      {"  -0", 0},      {"00042", 42}, {"3.", 3},       {"1,234.50", 1}, {"\t9", 9},
  };
  for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.expected) << '"' << c.text << '"';
  EXPECT_FALSE(std::signbit(Val("-0")));
}

TEST(Val, ReadsBackWhatStrWrote) {
  for (double v : {0.0, 1.0, -1.5, 123.45, 99999.99, -0.01, 6.38}) EXPECT_EQ(Val(Str(v, 12, 2)), v) << v;
}

}  // namespace
}  // namespace runtime
