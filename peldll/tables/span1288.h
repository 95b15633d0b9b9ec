#pragma once
// Span1288: the span table of the selection wizard ("Span1288.dbf" in the
// data folder, no index): one row per glass type (GTYPEN) and nominal
// thickness, with four coefficients K1 to K4 (ASP<k><band>) of the curve
// that gives the maximum span under a design wind pressure, for each of
// nine aspect-ratio bands. Rows stand thinnest first within a glass type;
// the file is read in record order. Opens exclusively with no order.
#include <string>
#include <string_view>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace peldll {

#define TABLE_COLUMNS Span1288, "peldll/tables/span1288.def"
#include "peldll/tables/table_columns.h"

class Span1288 : public dbServerCommon {
 public:
  explicit Span1288(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description() { return Span1288Description(); }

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
