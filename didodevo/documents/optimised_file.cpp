#include "didodevo/documents/optimised_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/runtime/number_read.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

constexpr std::size_t kMaxLine = 2048;
constexpr std::size_t kShortestRecord = 501;
constexpr std::size_t kQuantityAt = 69, kQuantityWidth = 4;      // positions 70-73
constexpr std::size_t kReferenceAt = 761, kReferenceWidth = 32;  // positions 762-793

// Digits only, at most maxDigits of them; empty text is none.
std::optional<std::int64_t> DigitsValue(const std::string& text, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const runtime::NumberRead n = runtime::ReadNumber(text, {static_cast<int>(maxDigits), 0});
  if (!n.ok) return std::nullopt;
  return static_cast<std::int64_t>(n.value);
}

// The next line (ended by CR LF, LF or a CR alone, as optimisers of either
// kind of system write them, or the last one unended) of at most max
// bytes. False when nothing is left or the line is longer: no optimiser
// writes such a line, so the file is read no further and nothing more of
// it is taken into memory.
bool BoundedLine(std::istream& in, std::string& line, std::size_t max) {
  line.clear();
  bool any = false;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      if (in.peek() == '\n') (void)in.get();
      return true;
    }
    if (line.size() == max) return false;
    line.push_back(static_cast<char>(c));
  }
  return any;
}

// A byte-order mark some editors put before the first line would move its
// columns.
void SkipByteOrderMark(std::istream& in) {
  static constexpr char kMark[] = "\xEF\xBB\xBF";
  for (int i = 0; i < 3; ++i) {
    if (in.peek() != static_cast<unsigned char>(kMark[i])) {
      for (int back = 0; back < i; ++back) (void)in.unget();
      return;
    }
    (void)in.get();
  }
}

bool Blank(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

std::vector<OptimisedLine> ReadOptimisedFile(std::istream& in, int maxPerLine) {
  std::vector<OptimisedLine> out;
  std::string line;
  SkipByteOrderMark(in);
  while (BoundedLine(in, line, kMaxLine)) {
    if (Blank(line)) break;
    if (line.size() < kShortestRecord || line.size() < kReferenceAt + kReferenceWidth) continue;
    const std::string ref = runtime::AllTrim(runtime::StrTran(line.substr(kReferenceAt, kReferenceWidth), "*"));
    const std::optional<std::int64_t> delref = DigitsValue(ref, 10);
    if (!delref || *delref == 0) continue;
    const std::string qty = runtime::AllTrim(line.substr(kQuantityAt, kQuantityWidth));
    std::optional<std::int64_t> quantity = qty.empty() ? std::optional<std::int64_t>(0) : DigitsValue(qty, 4);
    if (!quantity) continue;
    out.push_back({*delref, static_cast<int>(std::min<std::int64_t>(*quantity, maxPerLine))});
  }
  return out;
}

}  // namespace didodevo::documents
