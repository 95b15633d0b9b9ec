#pragma once
// Span1288: the span table of the selection wizard ("Span1288.dbf" in the
// data folder, no index): one row per glass type (GTYPEN) and nominal
// thickness, with four coefficients K1 to K4 (ASP<k><band>) of the curve
// that gives the maximum span under a design wind pressure, for each of
// nine aspect-ratio bands. Rows stand thinnest first within a glass type;
// the file is read in record order. Opens exclusively with no order.
#include <string>
#include <string_view>

#include "peldll/tables/db_server.h"

namespace peldll {

inline constexpr ColumnFormat Span1288_THICK = OwnFormat("THICK", "Thick", "Span1288_THICK", 'N', 5, 2);
inline constexpr ColumnFormat Span1288_GTYPEN = OwnFormat("GTYPEN", "Gtypen", "Span1288_GTYPEN", 'N', 10);
inline constexpr ColumnFormat Span1288_GLASSTYPE = OwnFormat("GLASSTYPE", "Glasstype", "Span1288_GLASSTYPE", 'C', 10);
inline constexpr ColumnFormat Span1288_ASP1000 = OwnFormat("ASP1000", "Asp1000", "Span1288_ASP1000", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP2000 = OwnFormat("ASP2000", "Asp2000", "Span1288_ASP2000", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP3000 = OwnFormat("ASP3000", "Asp3000", "Span1288_ASP3000", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP4000 = OwnFormat("ASP4000", "Asp4000", "Span1288_ASP4000", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP1100 = OwnFormat("ASP1100", "Asp1100", "Span1288_ASP1100", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP2100 = OwnFormat("ASP2100", "Asp2100", "Span1288_ASP2100", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP3100 = OwnFormat("ASP3100", "Asp3100", "Span1288_ASP3100", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP4100 = OwnFormat("ASP4100", "Asp4100", "Span1288_ASP4100", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP1125 = OwnFormat("ASP1125", "Asp1125", "Span1288_ASP1125", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP2125 = OwnFormat("ASP2125", "Asp2125", "Span1288_ASP2125", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP3125 = OwnFormat("ASP3125", "Asp3125", "Span1288_ASP3125", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP4125 = OwnFormat("ASP4125", "Asp4125", "Span1288_ASP4125", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP1150 = OwnFormat("ASP1150", "Asp1150", "Span1288_ASP1150", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP2150 = OwnFormat("ASP2150", "Asp2150", "Span1288_ASP2150", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP3150 = OwnFormat("ASP3150", "Asp3150", "Span1288_ASP3150", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP4150 = OwnFormat("ASP4150", "Asp4150", "Span1288_ASP4150", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP1175 = OwnFormat("ASP1175", "Asp1175", "Span1288_ASP1175", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP2175 = OwnFormat("ASP2175", "Asp2175", "Span1288_ASP2175", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP3175 = OwnFormat("ASP3175", "Asp3175", "Span1288_ASP3175", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP4175 = OwnFormat("ASP4175", "Asp4175", "Span1288_ASP4175", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP1200 = OwnFormat("ASP1200", "Asp1200", "Span1288_ASP1200", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP2200 = OwnFormat("ASP2200", "Asp2200", "Span1288_ASP2200", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP3200 = OwnFormat("ASP3200", "Asp3200", "Span1288_ASP3200", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP4200 = OwnFormat("ASP4200", "Asp4200", "Span1288_ASP4200", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP1250 = OwnFormat("ASP1250", "Asp1250", "Span1288_ASP1250", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP2250 = OwnFormat("ASP2250", "Asp2250", "Span1288_ASP2250", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP3250 = OwnFormat("ASP3250", "Asp3250", "Span1288_ASP3250", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP4250 = OwnFormat("ASP4250", "Asp4250", "Span1288_ASP4250", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP1300 = OwnFormat("ASP1300", "Asp1300", "Span1288_ASP1300", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP2300 = OwnFormat("ASP2300", "Asp2300", "Span1288_ASP2300", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP3300 = OwnFormat("ASP3300", "Asp3300", "Span1288_ASP3300", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP4300 = OwnFormat("ASP4300", "Asp4300", "Span1288_ASP4300", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP1500 = OwnFormat("ASP1500", "Asp1500", "Span1288_ASP1500", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP2500 = OwnFormat("ASP2500", "Asp2500", "Span1288_ASP2500", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP3500 = OwnFormat("ASP3500", "Asp3500", "Span1288_ASP3500", 'N', 15, 7);
inline constexpr ColumnFormat Span1288_ASP4500 = OwnFormat("ASP4500", "Asp4500", "Span1288_ASP4500", 'N', 15, 7);

class Span1288 : public dbServerCommon {
 public:
  explicit Span1288(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description();

  // The longer side over the shorter, rounded to 4 decimals; 0 when a side
  // is 0 or less (no ratio: the curve of band "000" applies).
  static double AspectRatio(double side1, double side2);
  // The band code of an aspect ratio: "100" up to 1.00, "125" up to 1.25,
  // "150", "175", "200", "250", "300", "500" up to 5.00 (a bound belongs to
  // the lower band); "000" for a ratio of 0 (glass on two edges) or above 5.
  static std::string BandCode(double ratio);
  // The maximum span in mm at pressure p (kPa): with w = p + K2,
  // K1 * w^K3 + K4 when w >= 0, K1 * -(|w|^K3) + K4 when w < 0, rounded down.
  static double SpanCurve(double pressure, double k1, double k2, double k3, double k4);
  // The current row's curve for the band at that pressure.
  double MaxSpan(double pressure, std::string_view band);
};

}  // namespace peldll
