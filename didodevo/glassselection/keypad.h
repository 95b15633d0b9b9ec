#pragma once
// The wizard's on-screen keypad as plain arithmetic: digits, the point and
// "C" typed into a value of a fixed width. A digit after the point goes
// into the next decimal place (never scaling the whole value), and a digit
// that the field has no place for is refused, so the value always reads
// as the field shows it.
namespace didodevo::glassselection {

class Keypad {
 public:
  // A field of intDigits places before the point and decimals after it
  // (a size: 4 and 0; the angle: 2 and 0; the wind display: 2 and 3).
  Keypad(int intDigits, int decimals) : intDigits_(intDigits), decimals_(decimals) {}

  // Starts from a value the field holds (typed at the keyboard, or put
  // there by the program); the next digit is a whole-number digit.
  void start(double value);
  // Appends a digit; false (value unchanged) when the field has no place.
  bool digit(int d);
  // The next digits are decimals; false when the field has none.
  bool point();
  void clear();
  double value() const { return value_; }

 private:
  int intDigits_, decimals_;
  double value_ = 0;
  int fraction_ = -1;  // decimals typed after the point; -1: no point yet
};

}  // namespace didodevo::glassselection
