#include "peldll/windows/number_validator.h"

namespace peldll {

NumberValidator::NumberValidator(int width, int decimals, bool negatives, QObject* parent)
    : QValidator(parent), width_(width), decimals_(decimals), negatives_(negatives) {}

QValidator::State NumberValidator::validate(QString& input, int&) const {
  // The forms read the text back as a number, which knows ASCII digits
  // only: a digit of another script is written as the ASCII digit it is.
  for (QChar& c : input) {
    if (c.isDigit() && c.unicode() > 0x7F) c = QChar(u'0' + c.digitValue());
  }
  const QString text = input.trimmed();
  if (text.isEmpty()) return Intermediate;
  int at = 0;
  if (text[0] == '-') {
    if (!negatives_) return Invalid;
    at = 1;
  }
  int whole = 0, fraction = 0;
  bool point = false;
  for (int i = at; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == '.') {
      if (point || decimals_ == 0) return Invalid;
      point = true;
    } else if (c >= '0' && c <= '9') {
      (point ? fraction : whole)++;
    } else {
      return Invalid;
    }
  }
  // The field's width holds the sign, the whole digits, the point and the decimals.
  const int wholeRoom = width_ - (decimals_ > 0 ? decimals_ + 1 : 0) - at;
  if (fraction > decimals_ || whole > wholeRoom) return Invalid;
  return whole + fraction == 0 ? Intermediate : Acceptable;
}

}  // namespace peldll
