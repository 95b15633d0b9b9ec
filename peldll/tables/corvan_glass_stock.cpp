#include "peldll/tables/corvan_glass_stock.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "helpers/pel3dll/weight.h"

namespace peldll {

namespace {
// A size taken as a 32-bit whole number (toward zero), held within range.
int32_t WholeSize(double size) {
  if (std::isnan(size)) return 0;
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(size, lo, hi));
}
}  // namespace

bool CorvanGlassStock::Has(uint32_t bit) {
  auto bits = static_cast<uint32_t>(static_cast<int64_t>(GTYPEN()));
  return (bits & bit) != 0;
}

double CorvanGlassStock::WeightActual(double width, double height) {
  int32_t w = WholeSize(width);
  int32_t h = WholeSize(height);
  if (w == 0 || h == 0) return 0;
  double area = static_cast<double>(w) * static_cast<double>(h) / 1000000.0;
  return pel3dll::WeightCalc(area, fieldGet("THICK").number());
}

double CorvanGlassStock::WeightMetre() { return pel3dll::WeightCalc(1, fieldGet("THICK").number()); }

}  // namespace peldll
