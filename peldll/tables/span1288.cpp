#include "peldll/tables/span1288.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/strfuncs.h"

namespace peldll {

const TableDesc& Span1288::Description() {
  // The coefficients stand band by band, K1 to K4 within each band.
  static const TableDesc desc{
      "Span1288", "Span1288.dbf", Folder::Data, false, 0,
      {
          Col("THICK", Span1288_THICK),
          Col("GTYPEN", Span1288_GTYPEN),
          Col("GLASSTYPE", Span1288_GLASSTYPE),
          Col("ASP1000", Span1288_ASP1000),
          Col("ASP2000", Span1288_ASP2000),
          Col("ASP3000", Span1288_ASP3000),
          Col("ASP4000", Span1288_ASP4000),
          Col("ASP1100", Span1288_ASP1100),
          Col("ASP2100", Span1288_ASP2100),
          Col("ASP3100", Span1288_ASP3100),
          Col("ASP4100", Span1288_ASP4100),
          Col("ASP1125", Span1288_ASP1125),
          Col("ASP2125", Span1288_ASP2125),
          Col("ASP3125", Span1288_ASP3125),
          Col("ASP4125", Span1288_ASP4125),
          Col("ASP1150", Span1288_ASP1150),
          Col("ASP2150", Span1288_ASP2150),
          Col("ASP3150", Span1288_ASP3150),
          Col("ASP4150", Span1288_ASP4150),
          Col("ASP1175", Span1288_ASP1175),
          Col("ASP2175", Span1288_ASP2175),
          Col("ASP3175", Span1288_ASP3175),
          Col("ASP4175", Span1288_ASP4175),
          Col("ASP1200", Span1288_ASP1200),
          Col("ASP2200", Span1288_ASP2200),
          Col("ASP3200", Span1288_ASP3200),
          Col("ASP4200", Span1288_ASP4200),
          Col("ASP1250", Span1288_ASP1250),
          Col("ASP2250", Span1288_ASP2250),
          Col("ASP3250", Span1288_ASP3250),
          Col("ASP4250", Span1288_ASP4250),
          Col("ASP1300", Span1288_ASP1300),
          Col("ASP2300", Span1288_ASP2300),
          Col("ASP3300", Span1288_ASP3300),
          Col("ASP4300", Span1288_ASP4300),
          Col("ASP1500", Span1288_ASP1500),
          Col("ASP2500", Span1288_ASP2500),
          Col("ASP3500", Span1288_ASP3500),
          Col("ASP4500", Span1288_ASP4500),
      },
      {},
  };
  return desc;
}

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
