#include "platform/xbase/field_codec.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace xbase {

namespace {

// Room for the digits of any number a field is written with (printf's
// longest, a double near its largest with 30 decimals, is under 400).
constexpr size_t kDigitsRoom = 400;

// The digits of a whole number below 10^15, as printf writes them with the
// given decimals, without printf: numeric fields are written on every save.
// *n gets their count.
bool WholeDigits(double v, int decimals, char* out, size_t* n) {
  // Below 10^15 the conversion is exact for a whole number: no call to trunc.
  if (!(std::fabs(v) < 1e15) || decimals < 0 || decimals > 30) return false;
  const auto whole = static_cast<long long>(v);
  if (static_cast<double>(whole) != v) return false;
  char* end = std::to_chars(out, out + 20, whole).ptr;
  if (decimals > 0) {
    *end++ = '.';
    std::memset(end, '0', static_cast<size_t>(decimals));
    end += decimals;
  }
  *n = static_cast<size_t>(end - out);
  return true;
}

// The digits printf writes for a number already rounded to decimals (1 to
// 15), without printf: when x is the nearest double of K / 10^decimals for
// an integer |K| < 10^15, x lies closer to that decimal than half its last
// place, so printf's exact digits are K's.
bool RoundedDigits(double x, int decimals, char* out, size_t* n) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (decimals < 1 || decimals > 15) return false;
  const double scaled = x * kPow10[decimals];
  if (!(std::fabs(scaled) < 1e15)) return false;
  const long long k = std::llround(scaled);
  if (k == 0 || static_cast<double>(k) / kPow10[decimals] != x) return false;
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, k < 0 ? -k : k).ptr;
  const auto count = static_cast<size_t>(end - digits);
  const auto d = static_cast<size_t>(decimals);
  char* at = out;
  if (k < 0) *at++ = '-';
  if (count <= d) {
    *at++ = '0';
    *at++ = '.';
    std::memset(at, '0', d - count);
    at += d - count;
    std::memcpy(at, digits, count);
    at += count;
  } else {
    std::memcpy(at, digits, count - d);
    at += count - d;
    *at++ = '.';
    std::memcpy(at, digits + (count - d), d);
    at += d;
  }
  *n = static_cast<size_t>(at - out);
  return true;
}

double ParseNumber(std::string_view bytes) {
  char buf[64];
  size_t n = 0;
  for (char c : bytes) {
    if (c == ' ' || c == '\0') continue;
    if (n + 1 >= sizeof buf) break;
    buf[n++] = c == ',' ? '.' : c;
  }
  // from_chars, not strtod: strtod follows the locale the GUI sets, and a
  // decimal comma would cut every stored fraction off.
  size_t i = 0;
  while (i < n && (buf[i] == '\t' || buf[i] == '\n' || buf[i] == '\v' || buf[i] == '\f' || buf[i] == '\r')) ++i;
  if (i < n && buf[i] == '+') {
    ++i;
    if (i < n && (buf[i] == '+' || buf[i] == '-')) return 0.0;
  }
  {
    // The usual text, digits with at most one point and 15 digits in all:
    // their whole number is exact in a double, and one division by a power
    // of ten exact in one rounds as from_chars does.
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t j = i;
    const bool negative = j < n && buf[j] == '-';
    if (negative) ++j;
    uint64_t whole = 0;
    int digits = 0, decimals = -1;
    bool plain = j < n;
    for (; j < n && plain; ++j) {
      const char c = buf[j];
      if (c >= '0' && c <= '9') {
        whole = whole * 10 + static_cast<uint64_t>(c - '0');
        ++digits;
        if (decimals >= 0) ++decimals;
      } else if (c == '.' && decimals < 0) {
        decimals = 0;
      } else {
        plain = false;
      }
    }
    if (plain && digits >= 1 && digits <= 15) {
      const double v = static_cast<double>(whole) / kTens[decimals > 0 ? decimals : 0];
      return negative ? -v : v;
    }
  }
  double v = 0.0;
  const auto r = std::from_chars(buf + i, buf + n, v);
  if (r.ec != std::errc()) return 0.0;
  return std::isfinite(v) ? v : 0.0;
}

Status KindError(const FieldSpec& f, const runtime::Value& v) {
  static const char* const kKinds[] = {"nil", "logical", "number", "text", "date", "array"};
  return Status(Code::kInvalidArgument, "field " + f.name + " (type " + std::string(1, f.type) + ") cannot take a " +
                                            kKinds[static_cast<int>(v.kind())] + " value");
}

}  // namespace

double DecodeNumber(std::string_view bytes) { return ParseNumber(bytes); }

runtime::Value DecodeField(const FieldSpec& f, std::string_view bytes) {
  switch (f.type) {
    case 'N':
    case 'F':
      return runtime::Value(ParseNumber(bytes));
    case 'D':
      return runtime::Value(runtime::STOD(bytes));
    case 'L':
      return runtime::Value(!bytes.empty() &&
                            (bytes[0] == 'T' || bytes[0] == 't' || bytes[0] == 'Y' || bytes[0] == 'y'));
    case 'I':
      if (bytes.size() == 4) {
        uint32_t u = 0;
        for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(bytes[i]);
        return runtime::Value(static_cast<double>(static_cast<int32_t>(u)));
      }
      return runtime::Value(0.0);
    case 'B':
      if (bytes.size() == 8) {
        double d = 0;
        std::memcpy(&d, bytes.data(), 8);
        return runtime::Value(std::isfinite(d) ? d : 0.0);
      }
      return runtime::Value(0.0);
    default:
      return runtime::Value(std::string(bytes));
  }
}

runtime::Value BlankValue(const FieldSpec& f) {
  switch (f.type) {
    case 'N':
    case 'F':
    case 'I':
    case 'B':
      return runtime::Value(0.0);
    case 'D':
      return runtime::Value(runtime::Date());
    case 'L':
      return runtime::Value(false);
    case 'M':
      return runtime::Value(std::string());
    default:
      return runtime::Value(std::string(static_cast<size_t>(f.length), ' '));
  }
}

Status EncodeField(const FieldSpec& f, const runtime::Value& v, char* out) {
  const size_t width = static_cast<size_t>(f.length);
  switch (f.type) {
    case 'C': {
      if (!v.isNil() && !v.isText()) return KindError(f, v);
      const std::string& t = v.isText() ? v.text() : std::string();
      const size_t n = std::min(width, t.size());
      std::memcpy(out, t.data(), n);
      std::memset(out + n, ' ', width - n);
      return Status::Ok();
    }
    case 'N':
    case 'F': {
      if (v.isNil()) {
        std::memset(out, ' ', width);
        return Status::Ok();
      }
      if (!v.isNumber()) return KindError(f, v);
      char text[kDigitsRoom];
      size_t n = 0;
      // A whole number is its own rounding; after rounding to no decimals, any number is whole.
      const bool whole = WholeDigits(v.number(), f.decimals, text, &n);
      const double x = whole ? v.number() : runtime::Round(v.number(), f.decimals);
      if (!whole && !WholeDigits(x, f.decimals, text, &n) && !RoundedDigits(x, f.decimals, text, &n)) {
        if (!std::isfinite(x)) return Status(Code::kOverflow, "field " + f.name + ": not a finite number");
        const int written = std::snprintf(text, sizeof text, "%.*f", f.decimals, x);
        if (written < 0 || static_cast<size_t>(written) >= sizeof text)
          return Status(Code::kOverflow, "field " + f.name + ": number too large");
        n = static_cast<size_t>(written);
        const std::string_view t(text, n);
        if (t[0] == '-' && t.find_first_not_of("-0.") == std::string_view::npos) {  // no "-0.00"
          std::memmove(text, text + 1, n - 1);
          --n;
        }
      }
      if (n > width)
        return Status(Code::kOverflow, "value " + std::string(text, n) + " is too wide for field " + f.name + " (" +
                                           std::to_string(f.length) + "," + std::to_string(f.decimals) + ")");
      std::memset(out, ' ', width - n);
      std::memcpy(out + (width - n), text, n);
      return Status::Ok();
    }
    case 'D': {
      if (!v.isNil() && !v.isDate()) return KindError(f, v);
      const std::string t = runtime::DTOS(v.isDate() ? v.date() : runtime::Date());
      std::memset(out, ' ', width);
      std::memcpy(out, t.data(), std::min(width, t.size()));
      return Status::Ok();
    }
    case 'L': {
      if (!v.isNil() && !v.isLogic()) return KindError(f, v);
      std::memset(out, ' ', width);
      out[0] = v.logic() ? 'T' : 'F';
      return Status::Ok();
    }
    case 'I': {
      if (!v.isNil() && !v.isNumber()) return KindError(f, v);
      const double x = std::round(v.number());
      if (x < -2147483648.0 || x > 2147483647.0)
        return Status(Code::kOverflow, "field " + f.name + ": integer out of range");
      const auto u = static_cast<uint32_t>(static_cast<int32_t>(x));
      for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
      return Status::Ok();
    }
    case 'B': {
      if (!v.isNil() && !v.isNumber()) return KindError(f, v);
      const double x = v.number();
      std::memcpy(out, &x, 8);
      return Status::Ok();
    }
    default:
      return Status(Code::kNotSupported, "field " + f.name + ": type " + std::string(1, f.type) + " cannot be written");
  }
}

uint32_t MemoPointer(std::string_view bytes) {
  if (bytes.size() == 4) {
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(bytes[i]);
    return u;
  }
  uint64_t v = 0;
  bool digits = false;
  for (char c : bytes) {
    if (c == ' ' || c == '\0') {
      if (digits) break;
      continue;
    }
    if (c < '0' || c > '9') return 0;
    v = v * 10 + static_cast<uint64_t>(c - '0');
    digits = true;
    if (v > 0xFFFFFFFFull) return 0;
  }
  return static_cast<uint32_t>(v);
}

void PutMemoPointer(uint32_t block, int width, char* out) {
  if (width == 4) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((block >> (8 * i)) & 0xFF);
    return;
  }
  std::memset(out, ' ', static_cast<size_t>(width));
  if (block == 0) return;
  char buf[16];
  const auto n = static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, block).ptr - buf);
  if (n <= static_cast<size_t>(width)) std::memcpy(out + (static_cast<size_t>(width) - n), buf, n);
}

}  // namespace xbase
