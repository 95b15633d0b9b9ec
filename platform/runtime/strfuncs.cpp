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

std::string Left(std::string_view s, int count) { return std::string(s.substr(0, Count(count))); }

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
