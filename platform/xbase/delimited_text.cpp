#include "platform/xbase/delimited_text.h"

#include <cstdio>
#include <functional>
#include <memory>

#include "platform/os/path_resolve.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/delimited_line.h"

namespace xbase {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string LineText(int line, const std::string& what) { return "Line " + std::to_string(line) + ": " + what; }

struct Line {
  std::string_view text;
  int number = 0;
  bool ended = false;  // a line end follows it
  bool last = false;   // nothing follows it
};

// The lines of bytes in turn, split at CR LF, LF or CR alone (a line end is
// the same byte in every encoding read here), up to an end-of-file byte at
// the end; problem set at a NUL byte or a stray end-of-file byte.
class Lines {
 public:
  explicit Lines(std::string_view bytes) : bytes_(bytes) {}
  bool next(Line* out) {
    if (i_ >= bytes_.size() || !problem.empty()) return false;
    ++number_;
    const size_t end = bytes_.find_first_of(std::string_view("\r\n\x1A\0", 4), i_);
    if (end != std::string_view::npos && bytes_[end] == '\0') {
      problem = LineText(number_, "holds a NUL byte");
      return false;
    }
    const size_t stop = end == std::string_view::npos ? bytes_.size() : end;
    *out = Line{bytes_.substr(i_, stop - i_), number_, false, false};
    i_ = stop;
    if (i_ < bytes_.size() && bytes_[i_] == '\x1A') {
      if (bytes_.find_first_not_of(std::string_view("\x1A\r\n"), i_) != std::string_view::npos) {
        problem = LineText(number_, "an end-of-file byte (0x1A) stands before the end of the file");
        return false;
      }
      out->ended = true;  // what was written ends here
      i_ = bytes_.size();
    } else if (i_ < bytes_.size()) {
      out->ended = true;
      i_ += bytes_[i_] == '\r' && i_ + 1 < bytes_.size() && bytes_[i_ + 1] == '\n' ? 2 : 1;
      // Only line ends and end-of-file bytes after it: the file's last line.
      if (bytes_.find_first_not_of(std::string_view("\x1A"), i_) == std::string_view::npos) i_ = bytes_.size();
    }
    out->last = i_ >= bytes_.size();
    return true;
  }
  std::string problem;

 private:
  std::string_view bytes_;
  size_t i_ = 0;
  int number_ = 0;
};

}  // namespace

std::string ForEachDelimitedRow(std::string_view bytes, CodePage cp, const std::function<bool(DelimitedRow&&)>& each,
                                bool* utf8) {
  const bool marked = bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
  if (marked) bytes.remove_prefix(kByteOrderMark.size());
  // What refuses the file before any value is read.
  {
    Lines lines(bytes);
    for (Line l; lines.next(&l);)
      if (marked && !runtime::ValidUtf8(l.text))
        return LineText(l.number, "is not UTF-8 text, as the file's byte order mark says");
    if (!lines.problem.empty()) return lines.problem;
  }
  const bool isUtf8 = marked || runtime::ValidUtf8(bytes);
  if (utf8) *utf8 = isUtf8;
  Lines lines(bytes);
  size_t firstCount = 0;
  bool first = true;
  for (Line l; lines.next(&l);) {
    if (l.text.find_first_not_of(' ') == std::string_view::npos) continue;
    const std::string text = isUtf8 ? std::string(l.text) : ToUtf8(l.text, cp);
    DelimitedLine split = SplitDelimitedLine(text);
    if (split.unclosedQuote) return LineText(l.number, "a quote is not closed");
    if (first) {
      firstCount = split.values.size();
      first = false;
    } else if (!l.ended && l.last && split.values.size() < firstCount) {
      return LineText(l.number, "the line is cut short (" + std::to_string(split.values.size()) + " of " +
                                    std::to_string(firstCount) + " values)");
    }
    if (!each(DelimitedRow{l.number, std::move(split.values)})) return {};
  }
  return {};
}

DelimitedText ReadDelimitedText(std::string_view bytes, CodePage cp) {
  DelimitedText out;
  out.problem = ForEachDelimitedRow(
      bytes, cp,
      [&](DelimitedRow&& row) {
        out.rows.push_back(std::move(row));
        return true;
      },
      &out.utf8);
  if (!out.problem.empty()) out.rows.clear();
  return out;
}

Status ReadDelimitedBytes(const std::string& path, std::string* bytes) {
  const std::string resolved = os::ResolvePath(path);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(resolved.empty() ? nullptr : std::fopen(resolved.c_str(), "rb"),
                                                     &std::fclose);
  if (!in) return Status(Code::kNotFound, "\"" + path + "\" cannot be read");
  bytes->clear();
  char buf[1 << 16];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0) bytes->append(buf, n);
  if (std::ferror(in.get())) return Status(Code::kIo, "\"" + path + "\" cannot be read");
  return Status::Ok();
}

}  // namespace xbase
