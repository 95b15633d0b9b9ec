/*
 * Turns a column's number into a rights word; the negated range test also catches NaN.
 */
#include "didodevo/data/settings/security_word.h"

#include <cmath>

namespace didodevo {

SecurityWord SecurityWordFromValue(double value) {
  if (!(value >= 0 && value <= 4294967295.0) || value != std::floor(value)) return 0;
  return static_cast<SecurityWord>(value);
}

}  // namespace didodevo
