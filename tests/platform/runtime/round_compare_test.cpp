// The integer rounding must give the very doubles the text rounding gave:
// amounts already stored were rounded by it and are compared for equality.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "platform/runtime/strfuncs.h"

namespace runtime {
namespace {

// The rounding as it was first written: through the value's 15-digit text.
double RoundThroughText(double value, int decimals) {
  if (!std::isfinite(value) || value == 0.0 || decimals > 400) return value;
  if (decimals < -400) return 0.0;
  char buf[64];
  auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  const char* p = buf;
  bool negative = *p == '-';
  if (negative) ++p;
  std::string digits;
  for (; p < written.ptr && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  int exponent = 0;
  ++p;
  if (p < written.ptr && *p == '+') ++p;
  std::from_chars(p, written.ptr, exponent);
  int keep = exponent + decimals + 1;
  if (keep >= 15) {
    double scaled = decimals >= 0 ? value * std::pow(10.0, decimals) : value / std::pow(10.0, -decimals);
    if (!(std::fabs(scaled) < 9007199254740992.0)) return value;
    double whole = std::round(scaled);
    return decimals >= 0 ? whole / std::pow(10.0, decimals) : whole * std::pow(10.0, -decimals);
  }
  if (keep < 0) return 0.0;
  long long kept = 0;
  for (int i = 0; i < keep; ++i) kept = kept * 10 + (digits[static_cast<size_t>(i)] - '0');
  if (digits[static_cast<size_t>(keep)] >= '5') ++kept;
  if (kept == 0) return 0.0;
  std::string text = negative ? "-" : "";
  text += std::to_string(kept);
  text += 'e';
  text += std::to_string(-decimals);
  double result = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), result);
  return result;
}

// Same bits, so a sign of zero or a NaN payload would show too.
::testing::AssertionResult SameAsText(double value, int decimals) {
  const double got = Round(value, decimals);
  const double want = RoundThroughText(value, decimals);
  if (std::bit_cast<uint64_t>(got) == std::bit_cast<uint64_t>(want)) return ::testing::AssertionSuccess();
  char v[40], g[40], w[40];
  *std::to_chars(g, g + sizeof g - 1, got).ptr = 0;
  *std::to_chars(w, w + sizeof w - 1, want).ptr = 0;
  *std::to_chars(v, v + sizeof v - 1, value).ptr = 0;
  return ::testing::AssertionFailure() << v << " to " << decimals << ": " << g << ", was " << w;
}

int RandomDecimals(std::mt19937_64& rng) {
  // Mostly the places amounts use, sometimes any place at all.
  static constexpr int kUsual[] = {0, 1, 2, 2, 2, 3, 4, 5, 6, -1, -2};
  if (rng() % 8 != 0) return kUsual[rng() % std::size(kUsual)];
  return static_cast<int>(rng() % 61) - 30;
}

TEST(RoundCompare, RandomBitPatternsOfEveryMagnitude) {
  std::mt19937_64 rng(20261219);
  for (int i = 0; i < 400000; ++i) {
    // Exponents from 1e-8 to 1e17 cover both sides of every bound.
    const uint64_t exponentBits = 1023 - 27 + rng() % 85;
    const uint64_t bits = (rng() & 0x800FFFFFFFFFFFFFULL) | (exponentBits << 52);
    const double value = std::bit_cast<double>(bits);
    ASSERT_TRUE(SameAsText(value, RandomDecimals(rng)));
  }
  for (int i = 0; i < 50000; ++i) {
    const double value = std::bit_cast<double>(rng());
    ASSERT_TRUE(SameAsText(value, RandomDecimals(rng)));
  }
}

TEST(RoundCompare, WrittenDecimalsAndTheirNeighbours) {
  // Amounts as typed (with halves at the last place) and the doubles either
  // side of them, where the 15-digit text decides the half case.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 300000; ++i) {
    const int places = static_cast<int>(rng() % 9);
    const int64_t units = static_cast<int64_t>(rng() % 1000000000000000ULL) >> (rng() % 50);
    const double value = (rng() & 1 ? -1.0 : 1.0) * static_cast<double>(units) / std::pow(10.0, places);
    for (double v : {value, std::nextafter(value, 1e300), std::nextafter(value, -1e300)})
      for (int d = places - 2; d <= places + 1; ++d) ASSERT_TRUE(SameAsText(v, d));
  }
}

TEST(RoundCompare, NearHalvesAtThePlaceKept) {
  // Values whose places kept end just below or above a half, by less than,
  // about and more than their 15 digits can tell: where the digit rounding
  // and the nearest whole number of places part, and on both sides of the
  // distance beyond which they agree.
  std::mt19937_64 rng(20261220);
  for (int i = 0; i < 200000; ++i) {
    const int d = static_cast<int>(rng() % 16);
    const double units = static_cast<double>(rng() % 100000000000000ULL >> (rng() % 47));
    const double half = units + 0.5;
    const double relative = std::ldexp(static_cast<double>(rng() % 1024 + 1), -static_cast<int>(rng() % 20) - 48);
    for (double off : {-relative, relative}) {
      const double v = (half + off * half) / std::pow(10.0, d);
      ASSERT_TRUE(SameAsText(v, d));
      ASSERT_TRUE(SameAsText(-v, d));
      ASSERT_TRUE(SameAsText(std::nextafter(v, 0.0), d));
    }
  }
}

TEST(RoundCompare, TiesAndCarriesAtTheFifteenthDigit) {
  // Exact binary halves at the sixteenth digit, runs of nines that carry into
  // a new digit, and the ends of the ranges the integer rounding takes.
  std::mt19937_64 rng(99);
  for (int i = 0; i < 100000; ++i) {
    const double whole = static_cast<double>(100000000000000ULL + rng() % 900000000000000ULL);
    const int scale = static_cast<int>(rng() % 20);
    const double tie = (whole + 0.5) / std::pow(2.0, scale);
    for (int d = -2; d <= 22; ++d) ASSERT_TRUE(SameAsText(tie, d));
  }
  for (int e = -9; e <= 17; ++e) {
    double nines = 0;
    for (int places = 1; places <= 17; ++places) nines = nines * 10 + 9;
    const double p = std::pow(10.0, e);
    for (double v :
         {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p * 0.9999999999999995, p * 0.99999999999999949,
          p * 0.99999999999999951, 1e-5, std::nextafter(1e-5, 0.0), 1e15, std::nextafter(1e15, 0.0), nines})
      for (int d = -25; d <= 25; ++d) {
        ASSERT_TRUE(SameAsText(v, d));
        ASSERT_TRUE(SameAsText(-v, d));
      }
  }
  for (double v : {0.0, -0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min(),
                   std::numeric_limits<double>::max(), std::numeric_limits<double>::min()})
    for (int d : {-1000, -401, -400, -23, -22, 0, 2, 22, 23, 400, 401, 1000}) {
      ASSERT_TRUE(SameAsText(v, d));
      ASSERT_TRUE(SameAsText(-v, d));
    }
}

}  // namespace
}  // namespace runtime
