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

KeyResult NumericKeys::process(bool isChar, int key, bool shift, const EditState& in) {
  KeyResult r;
  r.state = in;
  const char ch = isChar ? static_cast<char>(key) : '\0';
  const char dec = locale_.decimal;
  const char thou = locale_.thousands;
  int start = in.start, end = in.end;
  std::string text = in.text;
  std::string entryText = text;
  int pos = start;
  int decimals = decimals_;
  const int maxLen = length_;
  const int len = length_;
  const char type = picture_.Type();
  bool inDecimals = false;
  bool replaced = false;
  bool apply = true;
  int sepAtSelection = 0;  // 1-based separator position found while deleting a selection

  // 1. A whole-text unit that is no longer selected as a whole.
  if (lReplaceAll && !(start == 0 && end == static_cast<int>(text.size()))) lReplaceAll = false;

  // 2. An empty edit starts from the blank template, all of it selected.
  if (start == 0 && runtime::AllTrim(text).empty()) {
    text = entryText = picture_.EmptyValue();
    end = static_cast<int>(text.size());
    pos = 0;
  }

  // 3. Where the caret is.
  if (decimals > 0) {
    if (!picture_.Picture().empty() && picture_.Template().find('.') == std::string::npos) {
      decimals = 0;
    } else {
      const int p = decPos(text) + 1;  // 1-based, 0 none
      if (p > 0 && p < start + 1) {
        inDecimals = true;
      } else if (p > 0 && p == start + 1 && end > start + 1) {
        inDecimals = true;
        ++start;
      }
    }
  }

  // 4. Overwrite: the character after the caret (and a separator) is replaced.
  if (insertOff_ && (overwrite_ == 1 || overwrite_ == 2) && start == end && !IsNavigation(key) &&
      key != keys::kBackspace && key != keys::kDelete) {
    int n = 1;
    if (start < static_cast<int>(text.size()) && text[static_cast<size_t>(start)] == thou) n = 2;
    if (start + n <= static_cast<int>(text.size())) end = start + n;
  }

  // 5. A selection is deleted first.
  if (start != end && !lReplaceAll) {
    if (start == 0 && end == static_cast<int>(text.size())) {
      lReplaceAll = true;
      inDecimals = false;
    } else if (!IsNavigation(key)) {
      const int p = decPos(text) + 1;
      if (p > 0 && end >= p) {
        sepAtSelection = p;
        std::string intPart = text.substr(0, static_cast<size_t>(p - 1));
        std::string fracPart = text.substr(static_cast<size_t>(p));
        if (start < static_cast<int>(intPart.size())) {
          const int count = std::min(end - start, static_cast<int>(intPart.size()) - start);
          intPart.erase(static_cast<size_t>(start), static_cast<size_t>(count));
        }
        if (end > p) {
          if (start < p) {
            fracPart.erase(0, static_cast<size_t>(std::min(end - p, static_cast<int>(fracPart.size()))));
          } else {
            const int from = start - p;
            if (from < static_cast<int>(fracPart.size())) {
              fracPart.erase(static_cast<size_t>(from), static_cast<size_t>(end - start));
            }
          }
        }
        text = SetField(intPart + dec + fracPart, 1);
        if (inDecimals) {
          pos = (!isChar && (key == keys::kDelete || key == keys::kBackspace)) ? start : start + 1;
        } else {
          start = end = pos = std::max(0, decPos(text));
        }
      } else {
        text.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
        pos = start;
      }
      if (!isChar && (key == keys::kDelete || key == keys::kBackspace)) {
        ++start;
        replaced = true;
      } else {
        replaced = isChar;
      }
    }
  }

  // 6. The currency symbol gives way to a blank.
  if (!locale_.currencySymbol.empty()) {
    const size_t at = text.find(locale_.currencySymbol);
    if (at != std::string::npos) text.replace(at, locale_.currencySymbol.size(), " ");
  }

  // 7. Navigation ends a selection without writing; the edit moves the caret.
  if (!isChar && IsNavigation(key) && (lReplaceAll || start != end)) {
    lReplaceAll = false;
    r.handled = false;
    r.state.text = in.text;
    if (key == keys::kLeft) {
      r.state.start = r.state.end = in.start == in.end ? in.start : in.start + 1;
    } else if (key == keys::kRight) {
      r.state.start = r.state.end = in.start == in.end ? in.end : in.end - 1;
    }
    r.written = key == keys::kLeft || key == keys::kRight;
    return r;
  }

  // 8. Integer and decimal parts.
  std::string intPart, fracPart;
  int decIndex = 0;
  if (decimals > 0) {
    const int p = decPos(text) + 1;
    if (runtime::AllTrim(text).empty() || p == 0) {
      intPart = "0";
      fracPart = "0";
    } else {
      intPart = text.substr(0, static_cast<size_t>(p - 1));
      fracPart = text.substr(static_cast<size_t>(p));
    }
    if (inDecimals) decIndex = start - static_cast<int>(intPart.size());
  } else {
    intPart = text;
  }
  auto zeros = [&] { return std::string(static_cast<size_t>(decimals), '0'); };
  auto joined = [&](const std::string& i, const std::string& f) {
    return decimals > 0
               ? i + dec + f.substr(0, static_cast<size_t>(std::min<int>(decimals, static_cast<int>(f.size()))))
               : i;
  };

  if (lReplaceAll) {
    // 9. The first keystroke replaces the whole value.
    if (isChar && (ch == '.' || ch == ',')) {
      if (inDecimals || decimals == 0) {
        apply = false;
      } else {
        inDecimals = true;
        intPart = "0";
        fracPart = zeros();
        ++pos;
      }
    } else if (isChar && ch == '-') {
      lNegative = true;
      intPart = "0";
      fracPart = zeros();
    } else if (isChar && (IsDigit(ch) || ch == '+')) {
      intPart = ch == '+' ? "0" : std::string(1, ch);
      fracPart = zeros();
    } else if (!isChar && (key == keys::kBackspace || key == keys::kDelete)) {
      intPart = "0";
      fracPart = zeros();
    } else {
      apply = false;
    }
    if (apply) {
      text = SetField(joined(intPart, fracPart), lNegative ? -1 : 1);
      lReplaceAll = false;
      const int p = decPos(text);
      if (decimals > 0) {
        pos = inDecimals ? p + 1 : p;
      } else {
        pos = static_cast<int>(text.size());
      }
    } else {
      r.handled = true;
      return r;
    }
  } else {
    // 10. Other keystrokes.
    if (!isChar && key == keys::kEnd) {
      inDecimals = decimals > 0;
      r.handled = false;
      return r;
    } else if (!isChar && key == keys::kHome) {
      if (!shift) inDecimals = false;
      r.handled = false;
      return r;
    } else if (!isChar && (key == keys::kLeft || key == keys::kRight)) {
      r.handled = false;
      return r;
    } else if (isChar && ch == '-' && text.find('-') == std::string::npos) {
      if (runtime::Val(runtime::AllTrim(intPart)) == 0 && runtime::Val(fracPart) == 0) {
        lNegative = true;
      } else if (static_cast<int>(runtime::AllTrim(text).size()) < maxLen) {
        text = SetField(joined(intPart, fracPart), -1);
      } else {
        r.refused = true;
        return r;
      }
    } else if (isChar && ch == '+' && text.find('-') != std::string::npos) {
      text = SetField(joined(intPart, fracPart), -1);
    } else if (isChar && (ch == '.' || ch == ',')) {
      if (!inDecimals && decimals > 0) {
        r.state.start = r.state.end = decPos(text) + 1;
        r.state.text = text;
        r.written = true;
        return r;
      }
      r.handled = true;
      return r;
    } else if (isChar && IsDigit(ch) && inDecimals) {
      const int at = std::clamp(decIndex - 1, 0, static_cast<int>(fracPart.size()));
      fracPart.insert(static_cast<size_t>(at), 1, ch);
      fracPart = fracPart.substr(0, static_cast<size_t>(decimals));
      text = SetField(intPart + dec + fracPart, lNegative ? -1 : 1);
      if (!replaced) ++pos;
    } else if (isChar && IsDigit(ch)) {
      // A digit in the integer part.
      int steps = 0;
      if (start > 0 && start <= static_cast<int>(intPart.size()) && intPart[static_cast<size_t>(start - 1)] == ' ') {
        while (start < static_cast<int>(intPart.size()) &&
               (intPart[static_cast<size_t>(start)] == ' ' || intPart[static_cast<size_t>(start)] == '-' ||
                intPart[static_cast<size_t>(start)] == ':')) {
          ++start;
          ++steps;
        }
        pos = start;
      }
      const bool zeroInt = runtime::Val(runtime::StrTran(runtime::AllTrim(intPart), std::string(1, thou))) == 0;
      const bool zeroEntry = NumberOf(entryText) == 0;
      std::string candidate;
      const int at = std::clamp(start, 0, static_cast<int>(intPart.size()));
      if (decimals > 0) {
        const std::string whole = runtime::AllTrim(intPart + dec + fracPart.substr(0, static_cast<size_t>(decimals)));
        if (static_cast<int>(whole.size()) < maxLen || zeroInt) {
          if (zeroInt && (zeroEntry || (sepAtSelection > 0 && end >= sepAtSelection - 1))) {
            intPart = std::string(1, ch);
            pos = static_cast<int>(text.size()) + 1;
            replaced = false;
          } else {
            intPart.insert(static_cast<size_t>(at), 1, ch);
            pos = end + steps;
          }
        } else {
          r.refused = true;
          return r;
        }
        candidate = runtime::Right(intPart + dec + fracPart.substr(0, static_cast<size_t>(decimals)), len);
      } else {
        const bool full = static_cast<int>(runtime::AllTrim(intPart).size()) >= maxLen;
        if (type != 'C' || full) {
          if (full) {
            r.refused = true;
            return r;
          }
          if (zeroInt && zeroEntry) {
            intPart = std::string(1, ch);
            pos = len;
          } else {
            intPart.insert(static_cast<size_t>(at), 1, ch);
            pos = end + steps;
          }
        } else {
          intPart.insert(static_cast<size_t>(at), 1, ch);
          pos = end + steps;
        }
        candidate = runtime::Right(intPart, len);
      }
      text = SetField(candidate, lNegative ? -1 : 1);
    } else if (isChar) {
      // Any other character: ignored, the text formatted again.
    }

    // 11. Backspace and Delete.
    if (!isChar && (key == keys::kBackspace || key == keys::kDelete) && !replaced) {
      if (inDecimals) {
        if (key == keys::kBackspace) {
          if (decIndex <= 1) {
            fracPart.clear();
            pos = std::max(0, decPos(text));
            inDecimals = false;
          } else {
            fracPart.erase(static_cast<size_t>(decIndex - 2), 1);
            --pos;
          }
        } else if (decIndex - 1 < static_cast<int>(fracPart.size())) {
          fracPart.erase(static_cast<size_t>(decIndex - 1), 1);
        }
        while (static_cast<int>(fracPart.size()) < decimals) fracPart += '0';
      } else {
        if (key == keys::kBackspace) {
          if (start >= 2 && start <= static_cast<int>(intPart.size())) {
            const char removed = intPart[static_cast<size_t>(start - 1)];
            intPart.erase(static_cast<size_t>(start - 1), 1);
            if (removed == thou) intPart.erase(static_cast<size_t>(start - 2), 1);
          } else if (start == 1 && !intPart.empty()) {
            intPart.erase(0, 1);
          }
        } else if (start < static_cast<int>(intPart.size())) {
          intPart.erase(static_cast<size_t>(start), 1);
          ++pos;
        }
      }
      if (type == 'N') {
        text = SetField(joined(intPart, fracPart), 1);
        std::string shown = runtime::AllTrim(text);
        if (!shown.empty() && shown[0] == '$') shown.erase(0, 1);
        if (NumberOf(shown) == 0) pos = decimals > 0 ? std::max(0, decPos(text)) : static_cast<int>(text.size());
      } else if (type == 'C') {
        text = SetField(intPart, 1);
      }
    }
  }

  // 12. The caret stays in the integer part unless it went into the decimals.
  if (!inDecimals && decimals > 0 && !replaced) {
    const int p = decPos(text);
    if (p >= 0 && pos >= p) pos = p;
  }

  // 13. Write back.
  if (text.find('*') != std::string::npos) {
    r.refused = true;
    return r;
  }
  text = SetField(text, 1);
  r.written = true;
  r.state.text = text;
  pos = std::clamp(pos, 0, static_cast<int>(text.size()));
  r.state.start = r.state.end = pos;
  return r;
}

}  // namespace quil
