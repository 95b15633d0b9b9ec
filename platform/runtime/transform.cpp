// Transform: a value shown through a picture of function codes and a template.
#include <cmath>
#include <string>

#include "platform/runtime/fixed_text.h"
#include "platform/runtime/strfuncs.h"

namespace runtime {

namespace {

struct Picture {
  std::string functions;  // letters after '@', upper case
  std::string tmpl;       // the template after the function part
  bool has(char f) const { return functions.find(f) != std::string::npos; }
};

Picture Parse(std::string_view picture) {
  Picture p;
  if (!picture.empty() && picture[0] == '@') {
    size_t end = picture.find(' ');
    p.functions = Upper(picture.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1));
    if (end != std::string_view::npos) p.tmpl = std::string(picture.substr(end + 1));
  } else {
    p.tmpl = std::string(picture);
  }
  return p;
}

// Characters of a UTF-8 text, so a literal such as a currency sign counts once.
size_t Width(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

bool IsDigitPosition(char c) { return c == '9' || c == '#' || c == '$' || c == '*'; }

// What an unused digit position shows: '$' and '*' fill, the others blank.
char FillOf(char c) { return c == '$' || c == '*' ? c : ' '; }

std::string Overflow(std::string_view tmpl) { return std::string(Width(tmpl), '*'); }

// Fills the template's digit positions with the number, right-aligned on the
// decimal point; thousands separators stand only between digits.
std::string FormatNumber(double rounded, int decimals, std::string_view tmpl) {
  size_t point = tmpl.find('.');
  size_t intEnd = point == std::string_view::npos ? tmpl.size() : point;
  size_t intPositions = 0;
  for (size_t i = 0; i < intEnd; ++i) intPositions += IsDigitPosition(tmpl[i]);

  bool negative = rounded < 0;
  std::string fixed = FixedText(std::fabs(rounded), decimals);
  size_t dot = fixed.find('.');
  std::string intDigits = fixed.substr(0, dot);
  std::string fraction = dot == std::string::npos ? std::string() : fixed.substr(dot + 1);
  size_t needed = intDigits.size() + (negative ? 1 : 0);
  if (intDigits == "0" && needed > intPositions) intDigits.clear(), --needed;
  if (needed > intPositions) return Overflow(tmpl);

  std::string out(tmpl);
  std::string freeAt(tmpl.size(), 0);  // positions the sign may take
  size_t left = intDigits.size();
  size_t firstDigit = intEnd;
  for (size_t i = intEnd; i-- > 0;) {
    char c = tmpl[i];
    if (IsDigitPosition(c)) {
      if (left > 0) {
        out[i] = intDigits[--left];
        firstDigit = i;
      } else {
        out[i] = FillOf(c);
        freeAt[i] = 1;
      }
    } else if (c == ',' && left == 0) {
      size_t j = i;
      while (j > 0 && !IsDigitPosition(tmpl[j - 1])) --j;
      out[i] = j > 0 ? FillOf(tmpl[j - 1]) : ' ';
      freeAt[i] = 1;
    }
  }
  if (negative) {
    size_t i = firstDigit;
    while (i > 0 && !freeAt[i - 1]) --i;
    if (i == 0) return Overflow(tmpl);
    out[i - 1] = '-';
  }
  size_t next = 0;
  for (size_t i = intEnd + 1; i < tmpl.size(); ++i)
    if (IsDigitPosition(tmpl[i])) out[i] = next < fraction.size() ? fraction[next++] : '0';
  return out;
}

int DecimalsOf(std::string_view tmpl) {
  size_t point = tmpl.find('.');
  if (point == std::string_view::npos) return 0;
  int n = 0;
  for (size_t i = point + 1; i < tmpl.size(); ++i) n += IsDigitPosition(tmpl[i]);
  return n;
}

// "@B": the same width, the text moved to the left.
std::string LeftJustify(const std::string& s) {
  std::string body = LTrim(s);
  return body + std::string(s.size() - body.size(), ' ');
}

std::string SwapSeparators(std::string s) {
  for (char& c : s) c = c == '.' ? ',' : (c == ',' ? '.' : c);
  return s;
}

std::string TransformNumber(double n, const Picture& p) {
  std::string out;
  bool zero;
  if (p.tmpl.empty()) {
    out = Str(n);
    zero = n == 0.0;
  } else {
    int decimals = DecimalsOf(p.tmpl);
    double rounded = Round(n, decimals);
    if (rounded == 0.0) rounded = 0.0;
    zero = rounded == 0.0;
    out = FormatNumber(rounded, decimals, p.tmpl);
  }
  if (p.has('Z') && zero) return std::string(Width(out), ' ');
  if (p.has('B')) out = LeftJustify(out);
  if (p.has('E')) out = SwapSeparators(std::move(out));
  return out;
}

bool IsTextPosition(char c) {
  return c == '9' || c == '#' || c == 'A' || c == 'N' || c == 'X' || c == '!' || c == 'L' || c == 'Y';
}

std::string TransformText(const std::string& text, const Picture& p) {
  std::string out;
  if (p.tmpl.empty()) {
    out = text;
  } else {
    // With "@R" literals are inserted; without it they stand in place of the
    // text's character at their position.
    bool insert = p.has('R');
    size_t next = 0;
    for (char c : p.tmpl) {
      if (IsTextPosition(c)) {
        char t = next < text.size() ? text[next] : ' ';
        ++next;
        out += c == '!' ? Upper(std::string_view(&t, 1))[0] : t;
      } else {
        out += c;
        if (!insert) ++next;
      }
    }
  }
  if (p.has('!')) out = Upper(out);
  if (p.has('Z') && Value(out).isEmpty()) return std::string(Width(out), ' ');
  if (p.has('B')) out = LeftJustify(out);
  return out;
}

}  // namespace

std::string Transform(const Value& value, std::string_view picture) {
  Picture p = Parse(picture);
  switch (value.kind()) {
    case Value::Kind::Number:
      return TransformNumber(value.number(), p);
    case Value::Kind::Text:
      return TransformText(value.text(), p);
    case Value::Kind::Date:
      return DTOC(value.date());
    case Value::Kind::Logic: {
      bool yesNo = p.has('Y') || p.tmpl.find('Y') != std::string::npos;
      return value.logic() ? (yesNo ? "Y" : "T") : (yesNo ? "N" : "F");
    }
    case Value::Kind::Nil:
    case Value::Kind::Array:
      return std::string();
  }
  return std::string();
}

}  // namespace runtime
