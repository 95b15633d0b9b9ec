#pragma once
// The span check of the wind-loading selection, over the rows of the span
// table (Span1288.dbf): does a row's glass carry a pane of the entered size
// under the ultimate design pressure, and does the pane stay within the
// serviceability limit of the table's last row. Plain functions over rows
// read once from the file, so that tests need no file.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace didodevo::glassselection {

// One row of the span table: nominal thickness, glass-type code and the
// coefficients K1..K4 of each of the nine support bands.
struct SpanRow {
  double thick = 0;
  int gtypen = 0;
  // k[band][0..3] with bands in the order 000, 100, 125, 150, 175, 200,
  // 250, 300, 500.
  std::array<std::array<double, 4>, 9> k{};
};

// Position of a band code ("000" ... "500") in SpanRow::k; -1 for none.
int BandIndex(const std::string& band);
// The band of an aspect ratio: "000" for 0 and above 5, else the first
// band whose bound the ratio does not exceed (a bound belongs to it).
std::string BandOf(double aspectRatio);

// The row's allowable span in mm at the pressure for the band: with
// w = p + K2, K1 * w^K3 + K4 (the power keeps the sign of w), rounded
// down. None when the curve has no value there (w = 0 with a negative
// exponent, or a result that is not a finite number).
std::optional<double> SpanGet(const SpanRow& row, double pressure, const std::string& band);

// SPANALLOWABLE: the span formula as a plain calculation, multiplier *
// (pressure + offset)^exponent + addend, made whole toward zero; no
// rounding down first and no signed power: a negative base with a
// fractional exponent (no real value) gives 0.
long SpanAllowable(double multiplier, double offset, double exponent, double addend, double pressure);

// Minimum actual thickness of a glass type at a nominal thickness; 0
// where none is given.
double MinimumThickness(int glassType, double nominalThickness);

// The check of `row` against the table's `last` row (the serviceability
// row). False when the ultimate span is not more than size 2, and false
// when the serviceability ratio cannot be formed (no minimum thickness, or
// no curve value): a glass the table cannot speak for does not pass.
bool SpanCheck(const SpanRow& row, const SpanRow& last, double ultimatePressure, double serviceabilityPressure,
               double aspectRatio, double size1, double size2, double ultimateFactor, double serviceabilityFactor,
               int glassType);

// Reads the span table's visible rows in record order, opened shared and
// read-only. None when the file is missing or cannot be read (error says
// why).
std::optional<std::vector<SpanRow>> ReadSpanTable(const std::string& dataFolder, std::string* error = nullptr);

// The wind list: per glass type annealed (1), toughened (4), heat
// strengthened (8) and laminated (2, also for rows coded 2048 and 8192),
// the first row in record order that passes, as {thickness text with two
// decimals, "Annealed Glass" .., code}.
struct WindRow {
  std::string thickness, description;
  int code;
  bool operator==(const WindRow&) const = default;
};
std::vector<WindRow> WindLoadingSpanCheck(const std::vector<SpanRow>& rows, double ultimatePressure,
                                          double serviceabilityPressure, double ultimateFactor,
                                          double serviceabilityFactor, double aspectRatio, double size1, double size2);

}  // namespace didodevo::glassselection
