// Numbers: rounding, Str and Val. All number text goes through to_chars and
// from_chars: the C locale functions would follow a locale the GUI sets, and
// a decimal comma must never reach a table.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "platform/runtime/fixed_text.h"
#include "platform/runtime/strfuncs.h"

namespace runtime {

namespace {

// Clipper-style default: 10 integer positions, SET DECIMALS 2.
constexpr int kDefaultWidth = 10;
constexpr int kDefaultDecimals = 2;
// More decimals than a double holds are shown as zeros; beyond this, none.
constexpr int kMaxDecimals = 30;

// A binary double read back as the decimal the user wrote: 15 significant
// digits is what a double holds faithfully, so 2.675 reads "2.67500000000000".
constexpr int kSignificant = 15;

// Removes the sign of a zero so that no "-0" is ever shown.
double NoNegativeZero(double v) { return v == 0.0 ? 0.0 : v; }

// Whole numbers below 10^15 round to themselves at any place kept, and their
// digits are written directly: keys of numeric fields are built on every
// save, and the general text conversion costs several times more.
bool WholeText(double v, int decimals, std::string* out) {
  if (!(std::fabs(v) < 1e15) || v != std::trunc(v)) return false;
  char buf[64];
  auto r = std::to_chars(buf, buf + 20, static_cast<long long>(v));
  char* end = r.ptr;
  if (decimals > 0) {
    *end++ = '.';
    for (int i = 0; i < decimals; ++i) *end++ = '0';
  }
  out->assign(buf, end);
  return true;
}

// Fixed-point text of v with the given decimals, after Round.
std::string Fixed(double v, int decimals) {
  std::string text;
  if (decimals < 0 || decimals > kMaxDecimals) return FixedText(NoNegativeZero(Round(v, decimals)), decimals);
  if (WholeText(v, decimals, &text)) return text;
  // Rounded to no decimals, any number is whole.
  const double rounded = Round(v, decimals);
  if (WholeText(rounded, decimals, &text)) return text;
  return FixedText(NoNegativeZero(rounded), decimals);
}

std::string PadTo(std::string text, int width) {
  if (static_cast<int>(text.size()) > width) {
    // A leading zero before the point gives way first, as in ".50".
    size_t zero = text[0] == '-' ? 1 : 0;
    if (static_cast<int>(text.size()) == width + 1 && text.size() > zero + 1 && text[zero] == '0' &&
        text[zero + 1] == '.')
      text.erase(zero, 1);
    else
      return std::string(static_cast<size_t>(width), '*');
  }
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

std::string FixedText(double v, int decimals) {
  // Room for the widest double (309 digits) with kMaxDecimals.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, std::clamp(decimals, 0, kMaxDecimals));
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

namespace {

// The general rounding: the value written with 15 significant digits, cut
// at the place kept.
double RoundByText(double value, int decimals) {
  if (!std::isfinite(value) || value == 0.0 || decimals > 400) return value;
  if (decimals < -400) return 0.0;
  // Work on the decimal digits of the value, not on its binary expansion.
  char buf[64];
  auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kSignificant - 1);
  // [-]d.dddddddddddddde[+-]XX
  const char* p = buf;
  bool negative = *p == '-';
  if (negative) ++p;
  std::string digits;
  for (; p < written.ptr && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  int exponent = 0;
  ++p;  // 'e'
  if (p < written.ptr && *p == '+') ++p;
  std::from_chars(p, written.ptr, exponent);
  // Digit i (0-based) has the place value 10^(exponent - i); keep those >= 10^-decimals.
  int keep = exponent + decimals + 1;
  if (keep >= kSignificant) {
    // The place lies beyond the digits a decimal text of the value holds;
    // no half case is in doubt there, so plain scaling is exact enough.
    double scaled = decimals >= 0 ? value * std::pow(10.0, decimals) : value / std::pow(10.0, -decimals);
    if (!(std::fabs(scaled) < 9007199254740992.0)) return value;  // already whole at that place
    double whole = std::round(scaled);
    return decimals >= 0 ? whole / std::pow(10.0, decimals) : whole * std::pow(10.0, -decimals);
  }
  if (keep < 0) return 0.0;
  long long kept = 0;
  for (int i = 0; i < keep; ++i) kept = kept * 10 + (digits[static_cast<size_t>(i)] - '0');
  if (digits[static_cast<size_t>(keep)] >= '5') ++kept;
  if (kept == 0) return 0.0;
  // Rebuild through text so the result is the double nearest the decimal.
  std::string text = negative ? "-" : "";
  text += std::to_string(kept);
  text += 'e';
  text += std::to_string(-decimals);
  double result = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), result);
  return result;
}

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr unsigned long long kPow10Int[] = {1ULL,
                                            10ULL,
                                            100ULL,
                                            1000ULL,
                                            10000ULL,
                                            100000ULL,
                                            1000000ULL,
                                            10000000ULL,
                                            100000000ULL,
                                            1000000000ULL,
                                            10000000000ULL,
                                            100000000000ULL,
                                            1000000000000ULL,
                                            10000000000000ULL,
                                            100000000000000ULL,
                                            1000000000000000ULL,
                                            10000000000000000ULL,
                                            100000000000000000ULL,
                                            1000000000000000000ULL,
                                            10000000000000000000ULL};

// The value's 15 significant digits (10^14 <= *digits < 10^15) and the
// exponent of the first, rounded half to even on the exact binary value as
// the text conversion does, worked out in integers. Only for
// 1e-5 <= |value| < 1e15, where the digits times a 53-bit mantissa fit in
// 128 bits; false elsewhere.
bool SignificantDigits(double a, unsigned long long* digits, int* exponent) {
  if (!(a >= 1e-5 && a < 1e15)) return false;
  int binExp = 0;
  const double frac = std::frexp(a, &binExp);  // a = frac * 2^binExp, 0.5 <= frac < 1
  const auto mantissa = static_cast<unsigned long long>(std::ldexp(frac, 53));
  const int shift = 53 - binExp;  // a = mantissa / 2^shift, shift > 0 below 2^53
  int e = 0;
  if (a >= 1.0) {
    while (e < 14 && a >= kPow10[e + 1]) ++e;
  } else {
    e = -1;
    while (e > -5 && a * kPow10[-e] < 1.0) --e;
  }
  for (int tries = 0; tries < 3; ++tries) {
    const int k = 14 - e;
    if (k < 0 || k > 19) return false;
    const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * kPow10Int[k];
    const unsigned __int128 q = product >> shift;
    if (q >= kPow10Int[15]) {
      ++e;
      continue;
    }
    if (q < kPow10Int[14]) {
      --e;
      continue;
    }
    const unsigned __int128 rest = product - (q << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    auto n = static_cast<unsigned long long>(q);
    if (rest > half || (rest == half && (n & 1))) ++n;
    if (n == kPow10Int[15]) {
      n = kPow10Int[14];
      ++e;
    }
    *digits = n;
    *exponent = e;
    return true;
  }
  return false;
}

}  // namespace

double Round(double value, int decimals) {
  if (!std::isfinite(value) || value == 0.0 || decimals > 400) return value;
  // A whole number below 10^15 is its own rounding at any place kept.
  if (decimals >= 0 && std::fabs(value) < 1e15 && value == static_cast<double>(static_cast<long long>(value)))
    return value;
  // Most values lie well clear of a half at the place kept: farther than
  // their 15 significant digits (half a unit of the 15th, at most 0.5e-14 of
  // the value) and the product's own rounding (1.2e-16) can move them. The
  // written decimals then round as the nearest whole number of places does,
  // and that number divided once is the nearest double of the decimal.
  if (decimals >= 0 && decimals <= 15) {
    const double scaled = std::fabs(value) * kPow10[decimals];
    if (scaled < 1e15) {
      const auto whole = static_cast<unsigned long long>(scaled);
      const double fraction = scaled - static_cast<double>(whole);  // exact below 2^52
      if (std::fabs(fraction - 0.5) > scaled * 1e-14) {
        const unsigned long long kept = whole + (fraction > 0.5 ? 1 : 0);
        if (kept == 0) return 0.0;
        const double magnitude = static_cast<double>(kept) / kPow10[decimals];
        return value < 0 ? -magnitude : magnitude;
      }
    }
  }
  unsigned long long digits = 0;
  int exponent = 0;
  if (decimals < -22 || decimals > 22 || !SignificantDigits(std::fabs(value), &digits, &exponent))
    return RoundByText(value, decimals);
  // The same cut as the general rounding, on the digits in an integer.
  const int keep = exponent + decimals + 1;
  if (keep >= kSignificant) return RoundByText(value, decimals);
  if (keep < 0) return 0.0;
  unsigned long long kept = digits / kPow10Int[kSignificant - keep];
  if ((digits / kPow10Int[kSignificant - 1 - keep]) % 10 >= 5) ++kept;
  if (kept == 0) return 0.0;
  // Both operands are exact, so one division or product is the nearest
  // double of the decimal, as reading its text would give.
  const double magnitude =
      decimals >= 0 ? static_cast<double>(kept) / kPow10[decimals] : static_cast<double>(kept) * kPow10[-decimals];
  return value < 0 ? -magnitude : magnitude;
}

double Int(double value) { return NoNegativeZero(std::trunc(value)); }

double Mod(double a, double b) {
  if (b == 0.0) return a;
  double r = std::fmod(a, b);
  if (r != 0.0 && (r < 0.0) != (b < 0.0)) r += b;
  return NoNegativeZero(r);
}

std::string Str(double n) {
  if (!std::isfinite(n)) return std::string(kDefaultWidth, '*');
  bool whole = n == std::trunc(n);
  int width = whole ? kDefaultWidth : kDefaultWidth + 1 + kDefaultDecimals;
  std::string text = Fixed(n, whole ? 0 : kDefaultDecimals);
  return PadTo(text, std::max(width, static_cast<int>(text.size())));
}

std::string Str(double n, double width) { return Str(n, width, 0); }

std::string Str(double n, double width, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  int w = std::isfinite(width) && width > -1e6 && width < 1e6 ? static_cast<int>(width) : 0;
  if (!std::isfinite(n)) return std::string(static_cast<size_t>(w > 0 ? w : kDefaultWidth), '*');
  std::string text = Fixed(n, decimals);
  if (w < 1) w = std::max<int>(kDefaultWidth + (decimals > 0 ? 1 + decimals : 0), static_cast<int>(text.size()));
  return PadTo(std::move(text), w);
}

std::string StrZero(double n, int width, int decimals) {
  std::string s = Str(n, width, decimals);
  if (s.empty() || s[0] == '*') return s;
  size_t first = s.find_first_not_of(' ');
  bool negative = s[first] == '-';
  std::string body = s.substr(first + (negative ? 1 : 0));
  std::string out = negative ? "-" : "";
  out += std::string(s.size() - out.size() - body.size(), '0');
  return out + body;
}

std::string NTrim(double n) { return AllTrim(Str(n)); }

std::string LargestText(int length, int decimals) {
  const int whole = std::max(1, length - decimals - (decimals > 0 ? 1 : 0));
  std::string most(static_cast<size_t>(whole), '9');
  if (decimals > 0) most += "." + std::string(static_cast<size_t>(decimals), '9');
  return most;
}

double Val(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && text[i] == '-')
    number += text[i++];
  else if (i < text.size() && text[i] == '+')
    ++i;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number += c;
  }
  if (!digits) return 0.0;
  double value = 0.0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return NoNegativeZero(value);
}

}  // namespace runtime
