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

double Round(double value, int decimals) {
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

double Val(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && text[i] == '-') number += text[i++];
  else if (i < text.size() && text[i] == '+') ++i;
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
