#include "quillet/edit_picture.h"

#include "platform/runtime/strfuncs.h"

namespace quil {

bool IsEditTemplateChar(char c) { return std::string_view("ANX9!YL#").find(c) != std::string_view::npos; }

namespace {

std::string Localise(const std::string& picture, const NumberLocale& l) {
  const size_t dollar = picture.rfind('$');
  if (dollar == std::string::npos || l.currencySymbol.empty()) return picture;
  // The rest after the last "$" without the one character that follows it.
  const std::string rest = dollar + 2 <= picture.size() ? picture.substr(dollar + 2) : std::string();
  const std::string& sym = l.currencySymbol;
  switch (l.currencyPosition) {
    case 1:
      return "@R " + rest + sym;
    case 2:
      return "@R " + sym + " " + rest;
    case 3:
      return "@R " + rest + " " + sym;
    default:
      return "@R " + sym + rest;
  }
}

}  // namespace

quilletFormattedString::quilletFormattedString(std::string picture, char type, NumberLocale locale)
    : assigned_(std::move(picture)), type_(type), locale_(std::move(locale)) {
  localised_ = Localise(assigned_, locale_);
}

std::string quilletFormattedString::Template() const {
  const std::string& p = localised_;
  if (!p.empty() && p[0] == '@') {
    const size_t blank = p.find(' ');
    return blank == std::string::npos ? std::string() : p.substr(blank + 1);
  }
  return p;
}

std::string quilletFormattedString::EmptyValue() const {
  std::string out;
  for (char c : Template()) {
    if (IsEditTemplateChar(c)) {
      out += ' ';
    } else if (type_ == 'N' && c == '.') {
      out += locale_.decimal;
    } else if (type_ == 'N' && c == ',') {
      out += locale_.thousands;
    } else {
      out += c;
    }
  }
  return out;
}

std::string quilletFormattedString::DeleteSelection(const std::string& text, int start, int end) const {
  std::string t = text;
  const int size = static_cast<int>(t.size());
  if (start < 0 || start >= size) return t;
  if (end <= start) end = start + 1;
  end = std::min(end, size);
  const size_t decPos = t.find(locale_.decimal);
  const int dec = decPos == std::string::npos ? -1 : static_cast<int>(decPos);
  const std::string tmpl = Template();
  auto editable = [&](int i) {
    return i >= static_cast<int>(tmpl.size()) || IsEditTemplateChar(tmpl[static_cast<size_t>(i)]);
  };
  if (type_ == 'N' && start < dec && dec < end - 1) {
    // The separator inside the selection stays: two deletions around it.
    std::string before = DeleteSelection(t, start, dec);
    const size_t d = before.find(locale_.decimal);
    if (d == std::string::npos) return before;
    return DeleteSelection(before, static_cast<int>(d) + 1, static_cast<int>(d) + 1 + (end - dec - 1));
  }
  if (type_ == 'N' && dec >= end) {
    // In the integer part: the digits to the left close up towards the point.
    for (char& c : t) {
      if (c == '-') c = ' ';
    }
    for (int i = end - 1; i >= start; --i) {
      if (!editable(i)) continue;
      t.erase(static_cast<size_t>(end - 1), 1);
      t.insert(t.begin(), ' ');
    }
    return t;
  }
  // Text, dates, the decimal part: the characters to the right close up.
  for (int i = end - 1; i >= start; --i) {
    if (!editable(i)) continue;
    t.erase(static_cast<size_t>(i), 1);
    const int fill = type_ == 'N' && dec >= 0 && i > dec ? '0' : ' ';
    t.push_back(static_cast<char>(fill));
  }
  return t;
}

}  // namespace quil
