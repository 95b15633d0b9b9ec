/*
 * Does the keypad's arithmetic on the value itself, with fraction_ deciding whether a digit
 * extends the whole part or fills the next decimal place.
 */
#include "didodevo/glassselection/keypad.h"

#include <cmath>

#include "platform/runtime/strfuncs.h"

namespace didodevo::glassselection {

void Keypad::start(double value) {
  value_ = value;
  fraction_ = -1;
}

bool Keypad::digit(int d) {
  if (d < 0 || d > 9) return false;
  if (fraction_ >= 0) {
    if (fraction_ >= decimals_) return false;
    ++fraction_;
    value_ = runtime::Round(value_ + d / std::pow(10.0, fraction_), fraction_);
    return true;
  }
  const double next = std::trunc(value_) * 10 + d;
  // With intDigits_ 4, 123 then 4 gives 1234; a further digit would reach 10000 or more and is
  // refused.
  if (next >= std::pow(10.0, intDigits_)) return false;
  value_ = next;
  return true;
}

bool Keypad::point() {
  if (decimals_ <= 0) return false;
  if (fraction_ < 0) {
    fraction_ = 0;
    value_ = std::trunc(value_);
  }
  return true;
}

void Keypad::clear() {
  value_ = 0;
  fraction_ = -1;
}

}  // namespace didodevo::glassselection
