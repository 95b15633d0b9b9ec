// Text functions: trimming, padding, case, substrings and searches.
#include "platform/runtime/strfuncs.h"

#include <algorithm>

#include "platform/runtime/ascii.h"

namespace runtime {

namespace {

using ascii::IsAlnum;
using ascii::ToLower;
using ascii::ToUpper;
size_t Count(int n) { return n > 0 ? static_cast<size_t>(n) : 0; }

// The length of the valid UTF-8 sequence at s[i], 0 when none starts there.
size_t SequenceAt(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;  // overlong
    if (c == 0xED) hi = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;  // overlong
    if (c == 0xF4) hi = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  if (i + n > s.size() || b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  return n;
}

// Unicode of Windows-1252's bytes 0x80..0x9F (the unassigned ones kept).
constexpr char16_t kWin1252Low[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string AllTrim(std::string_view s) { return LTrim(Trim(s)); }

std::string Trim(std::string_view s) {
  size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

std::string LTrim(std::string_view s) {
  size_t start = s.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(s.substr(start));
}

std::string PadR(std::string_view s, int width, char fill) {
  size_t w = Count(width);
  if (s.size() >= w) return std::string(s.substr(0, w));
  return std::string(s) + std::string(w - s.size(), fill);
}

std::string PadL(std::string_view s, int width, char fill) {
  size_t w = Count(width);
  if (s.size() >= w) return std::string(s.substr(0, w));
  return std::string(w - s.size(), fill) + std::string(s);
}

std::string PadC(std::string_view s, int width, char fill) {
  size_t w = Count(width);
  if (s.size() >= w) return std::string(s.substr(0, w));
  size_t left = (w - s.size()) / 2;
  return std::string(left, fill) + std::string(s) + std::string(w - s.size() - left, fill);
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ToUpper(c);
  return out;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ToLower(c);
  return out;
}

std::string Proper(std::string_view s) {
  std::string out(s);
  bool wordStart = true;
  for (char& c : out) {
    c = wordStart ? ToUpper(c) : ToLower(c);
    wordStart = !IsAlnum(c);
  }
  return out;
}

std::string SubStr(std::string_view s, int start) {
  return SubStr(s, start, static_cast<int>(std::min<size_t>(s.size(), 0x7fffffff)));
}

std::string SubStr(std::string_view s, int start, int count) {
  if (count <= 0) return std::string();
  size_t from;
  if (start < 0) {
    size_t back = static_cast<size_t>(-static_cast<long long>(start));
    from = back >= s.size() ? 0 : s.size() - back;
  } else {
    from = start == 0 ? 0 : static_cast<size_t>(start) - 1;
  }
  if (from >= s.size()) return std::string();
  return std::string(s.substr(from, static_cast<size_t>(count)));
}

std::string Left(std::string_view s, int count) {
  size_t left = Count(count), i = 0;
  while (left > 0 && i < s.size()) {
    const size_t n = SequenceAt(s, i);
    i += n == 0 ? 1 : n;
    --left;
  }
  return std::string(s.substr(0, i));
}

bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = SequenceAt(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

size_t Utf8Length(std::string_view s) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++count) {
    const size_t n = SequenceAt(s, i);
    i += n == 0 ? 1 : n;
  }
  return count;
}

std::string MendUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t n = SequenceAt(s, i);
    if (n > 0) {
      out.append(s.substr(i, n));
      i += n;
      continue;
    }
    const auto c = static_cast<unsigned char>(s[i++]);
    AppendUtf8(out, c < 0xA0 ? kWin1252Low[c - 0x80] : static_cast<char32_t>(c));
  }
  return out;
}

std::string Right(std::string_view s, int count) {
  size_t n = std::min(Count(count), s.size());
  return std::string(s.substr(s.size() - n));
}

int At(std::string_view needle, std::string_view haystack) {
  if (needle.empty()) return 0;
  size_t pos = haystack.find(needle);
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

int RAt(std::string_view needle, std::string_view haystack) {
  if (needle.empty()) return 0;
  size_t pos = haystack.rfind(needle);
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

bool Contains(std::string_view needle, std::string_view haystack) { return At(needle, haystack) > 0; }

std::string Replicate(std::string_view s, int count) {
  std::string out;
  if (s.empty()) return out;
  out.reserve(s.size() * Count(count));
  for (size_t i = 0; i < Count(count); ++i) out += s;
  return out;
}

std::string Space(int count) { return std::string(Count(count), ' '); }

std::string StrTran(std::string_view s, std::string_view search, std::string_view replace) {
  if (search.empty()) return std::string(s);
  std::string out;
  size_t from = 0;
  for (size_t pos; (pos = s.find(search, from)) != std::string_view::npos; from = pos + search.size()) {
    out += s.substr(from, pos - from);
    out += replace;
  }
  out += s.substr(from);
  return out;
}

}  // namespace runtime
