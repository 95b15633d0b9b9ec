#include "peldll/tables/span1288.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/strfuncs.h"

namespace peldll {

double Span1288::AspectRatio(double side1, double side2) {
  if (side1 <= 0 || side2 <= 0) return 0;
  return runtime::Round(std::max(side1, side2) / std::min(side1, side2), 4);
}

std::string Span1288::BandCode(double ratio) {
  struct Band {
    double bound;
    const char* code;
  };
  static constexpr Band kBands[] = {{1.00, "100"}, {1.25, "125"}, {1.50, "150"}, {1.75, "175"},
                                    {2.00, "200"}, {2.50, "250"}, {3.00, "300"}, {5.00, "500"}};
  if (ratio <= 0) return "000";
  for (const Band& b : kBands) {
    if (ratio <= b.bound) return b.code;
  }
  return "000";
}

double Span1288::SpanCurve(double pressure, double k1, double k2, double k3, double k4) {
  double w = pressure + k2;
  double span = w >= 0 ? k1 * std::pow(w, k3) + k4 : k1 * -std::pow(std::fabs(w), k3) + k4;
  return std::floor(span);
}

double Span1288::MaxSpan(double pressure, std::string_view band) {
  auto k = [&](int n) { return fieldGet("asp" + std::to_string(n) + std::string(band)).number(); };
  return SpanCurve(pressure, k(1), k(2), k(3), k(4));
}

}  // namespace peldll
