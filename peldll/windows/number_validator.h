#pragma once
// The typing rule of a number edit: only what can become a number of the
// field's shape gets in as it is typed (digits, one decimal point within
// the field's decimals, a leading minus when the field takes negatives, no
// more digits than the field holds). Letters are refused at the key, never
// dropped later. A digit of another script (Arabic-Indic, Devanagari,
// full-width) is put in as the ASCII digit of its value, so the text reads
// back as the number typed.
#include <QValidator>

namespace peldll {

class NumberValidator : public QValidator {
  Q_OBJECT

 public:
  // width and decimals as the field's structure gives them (5.2: 12.34).
  NumberValidator(int width, int decimals, bool negatives, QObject* parent = nullptr);

  State validate(QString& input, int& pos) const override;

  int width() const { return width_; }
  int decimals() const { return decimals_; }

 private:
  int width_;
  int decimals_;
  bool negatives_;
};

}  // namespace peldll
