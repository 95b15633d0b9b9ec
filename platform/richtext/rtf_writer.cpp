#include "platform/richtext/rtf_writer.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace richtext {

namespace {

// The Windows-1252 byte of a character, 0 when the code page lacks it.
unsigned char Cp1252Byte(char32_t c) {
  if (c >= 0xA0 && c <= 0xFF) return static_cast<unsigned char>(c);
  static constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                         0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] && kHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  return 0;
}

void AppendUnicode(std::string& out, char16_t unit, char32_t whole) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "\\u%d", static_cast<int>(static_cast<int16_t>(unit)));
  out += buf;
  const unsigned char b = Cp1252Byte(whole);
  if (b) {
    std::snprintf(buf, sizeof buf, "\\'%02x", b);
    out += buf;
  } else {
    out += '?';
  }
}

void AppendText(std::string& out, std::string_view utf8, bool newlineIsPar) {
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u == '\n' || u == 0x2028) {
      out += newlineIsPar ? "\\par " : "\\line ";
    } else if (u == '\r') {
      // "\r\n" is one line end; a lone "\r" is dropped.
    } else if (u >= 0x20 && u < 0x7F) {
      out += static_cast<char>(u);
    } else if (u < 0x20 || u == 0x7F) {
      // Other control characters have no place in a text.
    } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      const char16_t low = text[i + 1].unicode();
      const char32_t whole = QChar::surrogateToUcs4(u, low);
      AppendUnicode(out, u, whole);
      AppendUnicode(out, low, whole);
      ++i;
    } else {
      AppendUnicode(out, u, u);
    }
  }
}

void AppendWord(std::string& out, const char* word, long long n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "\\%s%lld", word, n);
  out += buf;
}

}  // namespace

std::string EscapeRtfText(std::string_view utf8) {
  std::string out;
  AppendText(out, utf8, true);
  return out;
}

std::string WriteRtf(const RichText& text) {
  std::vector<std::string> fonts;
  std::vector<uint32_t> colors;
  for (const Paragraph& p : text.paragraphs) {
    for (const Run& r : p.runs) {
      if (!r.format.font.empty() && std::find(fonts.begin(), fonts.end(), r.format.font) == fonts.end()) {
        fonts.push_back(r.format.font);
      }
      if (r.format.color && std::find(colors.begin(), colors.end(), *r.format.color) == colors.end()) {
        colors.push_back(*r.format.color);
      }
    }
  }
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\uc1";
  if (!fonts.empty()) {
    out += "{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i) {
      out += "{";
      AppendWord(out, "f", static_cast<long long>(i));
      out += "\\fnil\\fcharset0 ";
      AppendText(out, fonts[i], false);
      out += ";}";
    }
    out += "}";
  }
  if (!colors.empty()) {
    out += "{\\colortbl;";
    for (uint32_t c : colors) {
      AppendWord(out, "red", (c >> 16) & 0xFF);
      AppendWord(out, "green", (c >> 8) & 0xFF);
      AppendWord(out, "blue", c & 0xFF);
      out += ";";
    }
    out += "}";
  }
  out += "\n";
  for (size_t pi = 0; pi < text.paragraphs.size(); ++pi) {
    const Paragraph& p = text.paragraphs[pi];
    out += "\\pard";
    switch (p.align) {
      case Align::kLeft:
        out += "\\ql";
        break;
      case Align::kCenter:
        out += "\\qc";
        break;
      case Align::kRight:
        out += "\\qr";
        break;
      case Align::kJustify:
        out += "\\qj";
        break;
    }
    for (int t : p.tabs) AppendWord(out, "tx", t);
    out += " ";
    for (const Run& r : p.runs) {
      if (r.text.empty()) continue;
      out += "{\\plain";
      const CharFormat& f = r.format;
      if (!f.font.empty()) {
        AppendWord(out, "f", std::find(fonts.begin(), fonts.end(), f.font) - fonts.begin());
      }
      AppendWord(out, "fs", std::max(1LL, std::llround(f.size * 2)));
      if (f.bold) out += "\\b";
      if (f.italic) out += "\\i";
      if (f.underline) out += "\\ul";
      if (f.color) AppendWord(out, "cf", std::find(colors.begin(), colors.end(), *f.color) - colors.begin() + 1);
      out += " ";
      AppendText(out, r.text, false);
      out += "}";
    }
    const bool last = pi + 1 == text.paragraphs.size();
    if (!last || p.text().empty()) out += "\\par";
    out += "\n";
  }
  out += "}";
  return out;
}

}  // namespace richtext
