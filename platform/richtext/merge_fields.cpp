#include "platform/richtext/merge_fields.h"

#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

namespace richtext {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The key at text[at] (a marker): its number and length, or nothing.
std::optional<std::pair<int, size_t>> KeyAt(std::string_view text, size_t at, const MergeSyntax& syntax) {
  if (at >= text.size() || text[at] != syntax.marker) return std::nullopt;
  if (at + 1 >= text.size() || !IsDigit(text[at + 1])) return std::nullopt;
  const int first = text[at + 1] - '0';
  if (first != 0 && at + 2 < text.size() && IsDigit(text[at + 2])) {
    const int two = first * 10 + (text[at + 2] - '0');
    if (two <= syntax.maxKey) return std::make_pair(two, size_t{3});
  }
  if (first > syntax.maxKey) return std::nullopt;
  return std::make_pair(first, size_t{2});
}

}  // namespace

std::string MergeText(std::string_view text, const MergeSyntax& syntax, const FieldValue& value) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (auto key = KeyAt(text, i, syntax)) {
      if (std::optional<std::string> v = value(key->first)) {
        out += *v;
        i += key->second;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

RichText MergeRichText(const RichText& text, const MergeSyntax& syntax, const FieldValue& value) {
  RichText out;
  for (const Paragraph& p : text.paragraphs) {
    const std::string all = p.text();
    std::vector<size_t> runOf;
    runOf.reserve(all.size());
    for (size_t r = 0; r < p.runs.size(); ++r) runOf.insert(runOf.end(), p.runs[r].text.size(), r);
    Paragraph cur;
    cur.align = p.align;
    cur.tabs = p.tabs;
    auto put = [&cur](std::string_view s, const CharFormat& f) {
      if (cur.runs.empty() || !(cur.runs.back().format == f)) cur.runs.push_back({std::string(), f});
      cur.runs.back().text += s;
    };
    for (size_t i = 0; i < all.size();) {
      const CharFormat& format = p.runs[runOf[i]].format;
      if (auto key = KeyAt(all, i, syntax)) {
        if (std::optional<std::string> v = value(key->first)) {
          std::string_view rest = *v;
          for (size_t nl; (nl = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(nl + 1)) {
            std::string_view line = rest.substr(0, nl);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            put(line, format);
            out.paragraphs.push_back(std::move(cur));
            cur = Paragraph();
            cur.align = p.align;
            cur.tabs = p.tabs;
          }
          put(rest, format);
          i += key->second;
          continue;
        }
      }
      put(std::string_view(&all[i], 1), format);
      ++i;
    }
    out.paragraphs.push_back(std::move(cur));
  }
  out.normalize();
  return out;
}

std::string MergeStored(std::string_view stored, const MergeSyntax& syntax, const FieldValue& value) {
  if (!LooksLikeRtf(stored)) return MergeText(stored, syntax, value);
  return WriteRtf(MergeRichText(ReadRtf(stored).text, syntax, value));
}

}  // namespace richtext
