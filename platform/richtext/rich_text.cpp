/*
 * Converts between the model and plain text, where text with "\n" line ends comes back the same,
 * and joins runs that differ in nothing but their cut.
 */
#include "platform/richtext/rich_text.h"

namespace richtext {

std::string Paragraph::text() const {
  std::string s;
  for (const Run& r : runs) s += r.text;
  return s;
}

std::string RichText::plainText() const {
  std::string s;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    if (i) s += '\n';
    s += paragraphs[i].text();
  }
  return s;
}

void RichText::normalize() {
  for (Paragraph& p : paragraphs) {
    std::vector<Run> joined;
    for (Run& r : p.runs) {
      if (r.text.empty()) continue;
      // Compares with the last run kept, so two equal runs also join across an empty one.
      if (!joined.empty() && joined.back().format == r.format) {
        joined.back().text += r.text;
      } else {
        joined.push_back(std::move(r));
      }
    }
    p.runs = std::move(joined);
  }
}

RichText FromPlainText(const std::string& text) {
  RichText doc;
  Paragraph p;
  std::string line;
  auto end = [&] {
    if (!line.empty()) p.runs.push_back({std::move(line), {}});
    line.clear();
    doc.paragraphs.push_back(std::move(p));
    p = Paragraph();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // Steps over the "\n" of "\r\n", which would otherwise add an empty paragraph.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      end();
    } else {
      line += c;
    }
  }
  // The last line has no line end of its own: "a\n" gives two paragraphs, and an empty text gives
  // one.
  end();
  return doc;
}

}  // namespace richtext
