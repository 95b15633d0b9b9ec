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

constexpr std::size_t kMaxSkipped = std::size_t(1) << 20;

enum class Got { kNone, kLine, kLong, kEndless };

// The next line (ended by CR LF, LF or a CR alone, as optimisers of either
// kind of system write them, or the last one unended), of which at most
// max bytes are kept: a longer one is read past to its end (kLong), up to
// skip bytes (kEndless past them: the reading goes no further).
Got BoundedLine(std::istream& in, std::string& line, std::size_t max, std::size_t skip) {
  line.clear();
  bool any = false;
  std::size_t length = 0;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    any = true;
    if (c == '\n') return length > max ? Got::kLong : Got::kLine;
    if (c == '\r') {
      if (in.peek() == '\n') (void)in.get();
      return length > max ? Got::kLong : Got::kLine;
    }
    if (++length > skip) return Got::kEndless;
    if (length <= max) line.push_back(static_cast<char>(c));
  }
  if (!any) return Got::kNone;
  return length > max ? Got::kLong : Got::kLine;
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

OptimisedRead ReadOptimisedFileWhole(std::istream& in, int maxPerLine) {
  OptimisedRead out;
  std::string line;
  SkipByteOrderMark(in);
  for (int number = 1;; ++number) {
    const Got got = BoundedLine(in, line, kMaxLine, kMaxSkipped);
    if (got == Got::kNone) break;
    if (got == Got::kEndless) {
      out.stoppedAt = number;
      break;
    }
    if (got == Got::kLong) {
      out.unused.push_back(number);
      continue;
    }
    if (Blank(line)) break;
    if (line.size() < kShortestRecord) continue;
    const auto unused = [&] { out.unused.push_back(number); };
    if (line.size() < kReferenceAt + kReferenceWidth) {
      unused();
      continue;
    }
    const std::string ref = runtime::AllTrim(runtime::StrTran(line.substr(kReferenceAt, kReferenceWidth), "*"));
    const std::optional<std::int64_t> delref = DigitsValue(ref, 10);
    if (!delref || *delref == 0) {
      unused();
      continue;
    }
    const std::string qty = runtime::AllTrim(line.substr(kQuantityAt, kQuantityWidth));
    std::optional<std::int64_t> quantity = qty.empty() ? std::optional<std::int64_t>(0) : DigitsValue(qty, 4);
    if (!quantity) {
      unused();
      continue;
    }
    out.lines.push_back({*delref, static_cast<int>(std::min<std::int64_t>(*quantity, maxPerLine))});
  }
  return out;
}

std::vector<OptimisedLine> ReadOptimisedFile(std::istream& in, int maxPerLine) {
  return ReadOptimisedFileWhole(in, maxPerLine).lines;
}

}  // namespace didodevo::documents
