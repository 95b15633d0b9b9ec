#include "quillet/numeric_keys.h"

#include <algorithm>

#include "platform/runtime/strfuncs.h"

namespace quil {

namespace {

bool IsNavigation(int key) {
  return key == keys::kEnd || key == keys::kHome || key == keys::kLeft || key == keys::kRight || key == keys::kEnter ||
         key == keys::kTab;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int CountDecimals(const std::string& tmpl) {
  const size_t dot = tmpl.rfind('.');
  if (dot == std::string::npos) return 0;
  int n = 0;
  for (size_t i = dot + 1; i < tmpl.size(); ++i) {
    if (IsEditTemplateChar(tmpl[i]) || tmpl[i] == '$' || tmpl[i] == '*') ++n;
  }
  return n;
}

}  // namespace

namespace {
bool& InsertToggled() {
  static bool toggled = false;
  return toggled;
}
}  // namespace

bool InsertToggleOff() { return !InsertToggled(); }
void ToggleInsert() { InsertToggled() = !InsertToggled(); }

NumericKeys::NumericKeys(const quilletFormattedString& picture, int decimals, int length, NumberLocale locale)
    : picture_(picture), decimals_(decimals), length_(length), locale_(std::move(locale)) {
  if (decimals_ < 0) decimals_ = CountDecimals(picture_.Template());
  formatChars_ = std::string(1, locale_.thousands) + "()$ " + locale_.currencySymbol;
  if (length_ <= 0) length_ = static_cast<int>(picture_.Template().size());
}

int NumericKeys::decPos(const std::string& text) const {
  const size_t p = text.find(locale_.decimal);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

double NumericKeys::NumberOf(const std::string& text) const {
  std::string kept;
  for (char c : text) {
    if (formatChars_.find(c) != std::string::npos) continue;
    kept += c == locale_.decimal ? '.' : c;
  }
  return runtime::Val(kept);
}

std::string NumericKeys::Format(double n) const { return format(n); }

std::string NumericKeys::format(double n) const {
  std::string out = runtime::Transform(runtime::Value(n), picture_.Picture());
  if (locale_.decimal != '.' || locale_.thousands != ',') {
    for (char& c : out) {
      if (c == '.') {
        c = '\x01';
      } else if (c == ',') {
        c = locale_.thousands;
      }
    }
    for (char& c : out) {
      if (c == '\x01') c = locale_.decimal;
    }
  }
  return out;
}

std::string NumericKeys::SetField(const std::string& text, int factor) {
  if (text.find(':') != std::string::npos) {
    std::string kept;
    for (char c : text) {
      if (c != ':') kept += c;
    }
    return format(runtime::Val(runtime::AllTrim(kept)));
  }
  const double n = NumberOf(text) * factor;
  const std::string out = format(n);
  if (lNegative && n != 0) lNegative = false;
  return out;
}

std::string NumericKeys::PasteChars(const std::string& clipboard) const {
  std::string out;
  for (char c : clipboard) {
    if (formatChars_.find(c) == std::string::npos) out += c;
  }
  return out;
}

KeyResult NumericKeys::onChar(char ch, const EditState& state) {
  return process(true, static_cast<unsigned char>(ch), false, state);
}

KeyResult NumericKeys::onKeyDown(int key, bool shift, const EditState& state) {
  return process(false, key, shift, state);
}

// One keystroke's working state, from the text handed in to the text
// written back.
struct NumericKeys::Stroke {
  bool isChar;
  int key;
  bool shift;
  const EditState& in;
  char ch;
  int start, end;
  std::string text, entryText;
  int pos;
  int decimals;
  bool inDecimals = false;
  bool replaced = false;
  int sepAtSelection = 0;  // 1-based separator position found while deleting a selection
  std::string intPart, fracPart;
  int decIndex = 0;
  KeyResult r;

  Stroke(bool isChar, int key, bool shift, const EditState& in, int decimals)
      : isChar(isChar),
        key(key),
        shift(shift),
        in(in),
        ch(isChar ? static_cast<char>(key) : '\0'),
        start(in.start),
        end(in.end),
        text(in.text),
        entryText(in.text),
        pos(in.start),
        decimals(decimals) {
    r.state = in;
  }
  bool down(int k) const { return !isChar && key == k; }
  bool deleting() const { return down(keys::kBackspace) || down(keys::kDelete); }
  std::string zeros() const { return std::string(static_cast<size_t>(decimals), '0'); }
};

KeyResult NumericKeys::process(bool isChar, int key, bool shift, const EditState& in) {
  Stroke s(isChar, key, shift, in, decimals_);

  // 1. A whole-text unit that is no longer selected as a whole.
  if (lReplaceAll && !(s.start == 0 && s.end == static_cast<int>(s.text.size()))) lReplaceAll = false;

  // 2. An empty edit starts from the blank template, all of it selected.
  if (s.start == 0 && runtime::AllTrim(s.text).empty()) {
    s.text = s.entryText = picture_.EmptyValue();
    s.end = static_cast<int>(s.text.size());
    s.pos = 0;
  }

  findCaret(s);
  overwriteNext(s);
  deleteSelection(s);
  dropCurrencySymbol(s);
  if (navigateOut(s)) return s.r;
  splitParts(s);
  if (lReplaceAll) {
    if (!replaceWhole(s)) return s.r;
  } else {
    if (!otherKey(s)) return s.r;
    backspaceOrDelete(s);
  }
  return writeBack(s);
}

// 3. Where the caret is: in the decimals, or on the separator with the
// decimals selected after it.
void NumericKeys::findCaret(Stroke& s) const {
  if (s.decimals <= 0) return;
  if (!picture_.Picture().empty() && picture_.Template().find('.') == std::string::npos) {
    s.decimals = 0;
    return;
  }
  const int p = decPos(s.text) + 1;  // 1-based, 0 none
  if (p > 0 && p < s.start + 1) {
    s.inDecimals = true;
  } else if (p > 0 && p == s.start + 1 && s.end > s.start + 1) {
    s.inDecimals = true;
    ++s.start;
  }
}

// 4. Overwrite: the character after the caret (and a separator) is replaced.
void NumericKeys::overwriteNext(Stroke& s) const {
  if (!(insertOff_ && (overwrite_ == 1 || overwrite_ == 2) && s.start == s.end && !IsNavigation(s.key) &&
        s.key != keys::kBackspace && s.key != keys::kDelete))
    return;
  int n = 1;
  if (s.start < static_cast<int>(s.text.size()) && s.text[static_cast<size_t>(s.start)] == locale_.thousands) n = 2;
  if (s.start + n <= static_cast<int>(s.text.size())) s.end = s.start + n;
}

// 5. A selection is deleted first.
void NumericKeys::deleteSelection(Stroke& s) {
  if (s.start == s.end || lReplaceAll) return;
  if (s.start == 0 && s.end == static_cast<int>(s.text.size())) {
    lReplaceAll = true;
    s.inDecimals = false;
    return;
  }
  if (IsNavigation(s.key)) return;
  const int p = decPos(s.text) + 1;
  if (p > 0 && s.end >= p) {
    s.sepAtSelection = p;
    std::string intPart = s.text.substr(0, static_cast<size_t>(p - 1));
    std::string fracPart = s.text.substr(static_cast<size_t>(p));
    if (s.start < static_cast<int>(intPart.size())) {
      const int count = std::min(s.end - s.start, static_cast<int>(intPart.size()) - s.start);
      intPart.erase(static_cast<size_t>(s.start), static_cast<size_t>(count));
    }
    if (s.end > p) {
      if (s.start < p) {
        fracPart.erase(0, static_cast<size_t>(std::min(s.end - p, static_cast<int>(fracPart.size()))));
      } else {
        const int from = s.start - p;
        if (from < static_cast<int>(fracPart.size())) {
          fracPart.erase(static_cast<size_t>(from), static_cast<size_t>(s.end - s.start));
        }
      }
    }
    s.text = SetField(intPart + locale_.decimal + fracPart, 1);
    if (s.inDecimals) {
      s.pos = s.deleting() ? s.start : s.start + 1;
    } else {
      s.start = s.end = s.pos = std::max(0, decPos(s.text));
    }
  } else {
    s.text.erase(static_cast<size_t>(s.start), static_cast<size_t>(s.end - s.start));
    s.pos = s.start;
  }
  if (s.deleting()) {
    ++s.start;
    s.replaced = true;
  } else {
    s.replaced = s.isChar;
  }
}

// 6. The currency symbol gives way to a blank.
void NumericKeys::dropCurrencySymbol(Stroke& s) const {
  if (locale_.currencySymbol.empty()) return;
  const size_t at = s.text.find(locale_.currencySymbol);
  if (at != std::string::npos) s.text.replace(at, locale_.currencySymbol.size(), " ");
}

// 7. Navigation ends a selection without writing; the edit moves the caret.
// True when that is what the key did.
bool NumericKeys::navigateOut(Stroke& s) {
  if (!(!s.isChar && IsNavigation(s.key) && (lReplaceAll || s.start != s.end))) return false;
  const EditState& in = s.in;
  lReplaceAll = false;
  s.r.handled = false;
  s.r.state.text = in.text;
  if (s.key == keys::kLeft) {
    s.r.state.start = s.r.state.end = in.start == in.end ? in.start : in.start + 1;
  } else if (s.key == keys::kRight) {
    s.r.state.start = s.r.state.end = in.start == in.end ? in.end : in.end - 1;
  }
  s.r.written = s.key == keys::kLeft || s.key == keys::kRight;
  return true;
}

// 8. Integer and decimal parts.
void NumericKeys::splitParts(Stroke& s) const {
  if (s.decimals <= 0) {
    s.intPart = s.text;
    return;
  }
  const int p = decPos(s.text) + 1;
  if (runtime::AllTrim(s.text).empty() || p == 0) {
    s.intPart = "0";
    s.fracPart = "0";
  } else {
    s.intPart = s.text.substr(0, static_cast<size_t>(p - 1));
    s.fracPart = s.text.substr(static_cast<size_t>(p));
  }
  if (s.inDecimals) s.decIndex = s.start - static_cast<int>(s.intPart.size());
}

std::string NumericKeys::joined(const Stroke& s, const std::string& i, const std::string& f) const {
  return s.decimals > 0 ? i + locale_.decimal +
                              f.substr(0, static_cast<size_t>(std::min<int>(s.decimals, static_cast<int>(f.size()))))
                        : i;
}

// 9. The first keystroke replaces the whole value. False when the key is
// not taken (the result is final).
bool NumericKeys::replaceWhole(Stroke& s) {
  bool apply = true;
  const char ch = s.ch;
  if (s.isChar && (ch == '.' || ch == ',')) {
    if (s.inDecimals || s.decimals == 0) {
      apply = false;
    } else {
      s.inDecimals = true;
      s.intPart = "0";
      s.fracPart = s.zeros();
      ++s.pos;
    }
  } else if (s.isChar && ch == '-') {
    lNegative = true;
    s.intPart = "0";
    s.fracPart = s.zeros();
  } else if (s.isChar && (IsDigit(ch) || ch == '+')) {
    s.intPart = ch == '+' ? "0" : std::string(1, ch);
    s.fracPart = s.zeros();
  } else if (s.deleting()) {
    s.intPart = "0";
    s.fracPart = s.zeros();
  } else {
    apply = false;
  }
  if (!apply) {
    s.r.handled = true;
    return false;
  }
  s.text = SetField(joined(s, s.intPart, s.fracPart), lNegative ? -1 : 1);
  lReplaceAll = false;
  const int p = decPos(s.text);
  if (s.decimals > 0) {
    s.pos = s.inDecimals ? p + 1 : p;
  } else {
    s.pos = static_cast<int>(s.text.size());
  }
  return true;
}

// 10. Other keystrokes. False when the result is final.
bool NumericKeys::otherKey(Stroke& s) {
  const char ch = s.ch;
  const std::string& text = s.text;
  if (s.down(keys::kEnd)) {
    s.inDecimals = s.decimals > 0;
    s.r.handled = false;
    return false;
  }
  if (s.down(keys::kHome)) {
    if (!s.shift) s.inDecimals = false;
    s.r.handled = false;
    return false;
  }
  if (s.down(keys::kLeft) || s.down(keys::kRight)) {
    s.r.handled = false;
    return false;
  }
  if (s.isChar && ch == '-' && text.find('-') == std::string::npos) {
    if (runtime::Val(runtime::AllTrim(s.intPart)) == 0 && runtime::Val(s.fracPart) == 0) {
      lNegative = true;
    } else if (static_cast<int>(runtime::AllTrim(text).size()) < length_) {
      s.text = SetField(joined(s, s.intPart, s.fracPart), -1);
    } else {
      s.r.refused = true;
      return false;
    }
  } else if (s.isChar && ch == '+' && text.find('-') != std::string::npos) {
    s.text = SetField(joined(s, s.intPart, s.fracPart), -1);
  } else if (s.isChar && (ch == '.' || ch == ',')) {
    if (!s.inDecimals && s.decimals > 0) {
      s.r.state.start = s.r.state.end = decPos(text) + 1;
      s.r.state.text = text;
      s.r.written = true;
      return false;
    }
    s.r.handled = true;
    return false;
  } else if (s.isChar && IsDigit(ch) && s.inDecimals) {
    const int at = std::clamp(s.decIndex - 1, 0, static_cast<int>(s.fracPart.size()));
    s.fracPart.insert(static_cast<size_t>(at), 1, ch);
    s.fracPart = s.fracPart.substr(0, static_cast<size_t>(s.decimals));
    s.text = SetField(s.intPart + locale_.decimal + s.fracPart, lNegative ? -1 : 1);
    if (!s.replaced) ++s.pos;
  } else if (s.isChar && IsDigit(ch)) {
    return integerDigit(s);
  }
  // Any other character: ignored, the text formatted again.
  return true;
}

// A digit in the integer part. False when it is refused.
bool NumericKeys::integerDigit(Stroke& s) {
  const char ch = s.ch;
  const int maxLen = length_;
  const int len = length_;
  std::string& intPart = s.intPart;
  int& start = s.start;
  int steps = 0;
  if (start > 0 && start <= static_cast<int>(intPart.size()) && intPart[static_cast<size_t>(start - 1)] == ' ') {
    while (start < static_cast<int>(intPart.size()) &&
           (intPart[static_cast<size_t>(start)] == ' ' || intPart[static_cast<size_t>(start)] == '-' ||
            intPart[static_cast<size_t>(start)] == ':')) {
      ++start;
      ++steps;
    }
    s.pos = start;
  }
  const bool zeroInt =
      runtime::Val(runtime::StrTran(runtime::AllTrim(intPart), std::string(1, locale_.thousands))) == 0;
  const bool zeroEntry = NumberOf(s.entryText) == 0;
  std::string candidate;
  const int at = std::clamp(start, 0, static_cast<int>(intPart.size()));
  if (s.decimals > 0) {
    const std::string whole =
        runtime::AllTrim(intPart + locale_.decimal + s.fracPart.substr(0, static_cast<size_t>(s.decimals)));
    if (static_cast<int>(whole.size()) < maxLen || zeroInt) {
      if (zeroInt && (zeroEntry || (s.sepAtSelection > 0 && s.end >= s.sepAtSelection - 1))) {
        intPart = std::string(1, ch);
        s.pos = static_cast<int>(s.text.size()) + 1;
        s.replaced = false;
      } else {
        intPart.insert(static_cast<size_t>(at), 1, ch);
        s.pos = s.end + steps;
      }
    } else {
      s.r.refused = true;
      return false;
    }
    candidate = runtime::Right(intPart + locale_.decimal + s.fracPart.substr(0, static_cast<size_t>(s.decimals)), len);
  } else {
    const bool full = static_cast<int>(runtime::AllTrim(intPart).size()) >= maxLen;
    if (picture_.Type() != 'C' || full) {
      if (full) {
        s.r.refused = true;
        return false;
      }
      if (zeroInt && zeroEntry) {
        intPart = std::string(1, ch);
        s.pos = len;
      } else {
        intPart.insert(static_cast<size_t>(at), 1, ch);
        s.pos = s.end + steps;
      }
    } else {
      intPart.insert(static_cast<size_t>(at), 1, ch);
      s.pos = s.end + steps;
    }
    candidate = runtime::Right(intPart, len);
  }
  s.text = SetField(candidate, lNegative ? -1 : 1);
  return true;
}

// 11. Backspace and Delete.
void NumericKeys::backspaceOrDelete(Stroke& s) {
  if (!s.deleting() || s.replaced) return;
  const bool back = s.key == keys::kBackspace;
  std::string& intPart = s.intPart;
  std::string& fracPart = s.fracPart;
  const int start = s.start;
  if (s.inDecimals) {
    if (back) {
      if (s.decIndex <= 1) {
        fracPart.clear();
        s.pos = std::max(0, decPos(s.text));
        s.inDecimals = false;
      } else {
        fracPart.erase(static_cast<size_t>(s.decIndex - 2), 1);
        --s.pos;
      }
    } else if (s.decIndex - 1 < static_cast<int>(fracPart.size())) {
      fracPart.erase(static_cast<size_t>(s.decIndex - 1), 1);
    }
    while (static_cast<int>(fracPart.size()) < s.decimals) fracPart += '0';
  } else {
    if (back) {
      if (start >= 2 && start <= static_cast<int>(intPart.size())) {
        const char removed = intPart[static_cast<size_t>(start - 1)];
        intPart.erase(static_cast<size_t>(start - 1), 1);
        if (removed == locale_.thousands) intPart.erase(static_cast<size_t>(start - 2), 1);
      } else if (start == 1 && !intPart.empty()) {
        intPart.erase(0, 1);
      }
    } else if (start < static_cast<int>(intPart.size())) {
      intPart.erase(static_cast<size_t>(start), 1);
      ++s.pos;
    }
  }
  const char type = picture_.Type();
  if (type == 'N') {
    s.text = SetField(joined(s, intPart, fracPart), 1);
    std::string shown = runtime::AllTrim(s.text);
    if (!shown.empty() && shown[0] == '$') shown.erase(0, 1);
    if (NumberOf(shown) == 0) s.pos = s.decimals > 0 ? std::max(0, decPos(s.text)) : static_cast<int>(s.text.size());
  } else if (type == 'C') {
    s.text = SetField(intPart, 1);
  }
}

// 12. The caret stays in the integer part unless it went into the
// decimals. 13. Write back.
KeyResult NumericKeys::writeBack(Stroke& s) {
  if (!s.inDecimals && s.decimals > 0 && !s.replaced) {
    const int p = decPos(s.text);
    if (p >= 0 && s.pos >= p) s.pos = p;
  }
  if (s.text.find('*') != std::string::npos) {
    s.r.refused = true;
    return s.r;
  }
  s.text = SetField(s.text, 1);
  s.r.written = true;
  s.r.state.text = s.text;
  s.pos = std::clamp(s.pos, 0, static_cast<int>(s.text.size()));
  s.r.state.start = s.r.state.end = s.pos;
  return s.r;
}

}  // namespace quil
