#pragma once
// Test helpers: a model written as one line that a table of cases can hold,
// and short builders of models.
#include <cstdio>
#include <string>

#include "platform/richtext/rich_text.h"

namespace richtext_test {

// Paragraphs joined by " | "; a paragraph starts with "=C ", "=R " or "=J "
// when not left-aligned and "tabs(720,1440) " when it has tab stops; a run
// in the default format is its text, any other "[b i u f=Font s=10 c=ff0000|text]".
inline std::string Dump(const richtext::RichText& t) {
  std::string out;
  for (size_t i = 0; i < t.paragraphs.size(); ++i) {
    const richtext::Paragraph& p = t.paragraphs[i];
    if (i) out += " | ";
    if (p.align == richtext::Align::kCenter) out += "=C ";
    if (p.align == richtext::Align::kRight) out += "=R ";
    if (p.align == richtext::Align::kJustify) out += "=J ";
    if (!p.tabs.empty()) {
      out += "tabs(";
      for (size_t k = 0; k < p.tabs.size(); ++k) out += (k ? "," : "") + std::to_string(p.tabs[k]);
      out += ") ";
    }
    for (const richtext::Run& r : p.runs) {
      std::string flags;
      auto add = [&flags](const std::string& f) { flags += (flags.empty() ? "" : " ") + f; };
      if (r.format.bold) add("b");
      if (r.format.italic) add("i");
      if (r.format.underline) add("u");
      if (!r.format.font.empty()) add("f=" + r.format.font);
      if (r.format.size != 12) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "s=%g", r.format.size);
        add(buf);
      }
      if (r.format.color) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "c=%06x", static_cast<unsigned>(*r.format.color));
        add(buf);
      }
      out += flags.empty() ? r.text : "[" + flags + "|" + r.text + "]";
    }
  }
  return out;
}

inline richtext::CharFormat Format(bool b, bool i, bool u, std::string font = {}, double size = 12,
                                   std::optional<uint32_t> color = std::nullopt) {
  richtext::CharFormat f;
  f.bold = b;
  f.italic = i;
  f.underline = u;
  f.font = std::move(font);
  f.size = size;
  f.color = color;
  return f;
}

inline richtext::Paragraph Para(std::vector<richtext::Run> runs, richtext::Align align = richtext::Align::kLeft,
                                std::vector<int> tabs = {}) {
  richtext::Paragraph p;
  p.runs = std::move(runs);
  p.align = align;
  p.tabs = std::move(tabs);
  return p;
}

}  // namespace richtext_test
