#include "didodevo/documents/optimised_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

constexpr std::size_t kMaxLine = 2048;
constexpr std::size_t kShortestRecord = 501;
constexpr std::size_t kQuantityAt = 69, kQuantityWidth = 4;      // positions 70-73
constexpr std::size_t kReferenceAt = 761, kReferenceWidth = 32;  // positions 762-793

// Digits only, at most maxDigits of them; empty text is none.
std::optional<std::int64_t> DigitsValue(const std::string& text, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  std::int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool Blank(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

std::vector<OptimisedLine> ReadOptimisedFile(std::istream& in, int maxPerLine) {
  std::vector<OptimisedLine> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLine) line.resize(kMaxLine);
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
