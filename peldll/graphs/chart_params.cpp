/*
 * Turns a loosely filled parameter array into a complete one, in place. ValidateChartParams
 * settles the length first, because the helpers index without a bounds check, then runs Axis once
 * per axis and finishes with the shared positions. Within an axis the order matters: the defaults
 * for range, step and title are worked out from positions checked just before them. ChartParam,
 * ChartNumber and ChartColour read the result.
 */
#include "peldll/graphs/chart_params.h"

#include <cmath>

namespace peldll {

using runtime::Array;
using runtime::Value;

namespace {

// Both ends of the range are allowed; NaN and infinity are refused.
bool Number(const Value& v, double lo, double hi) {
  return v.isNumber() && std::isfinite(v.number()) && v.number() >= lo && v.number() <= hi;
}
bool Whole(const Value& v, double lo, double hi) { return Number(v, lo, hi) && std::floor(v.number()) == v.number(); }

Value& At(Array& a, int pos) { return a[static_cast<size_t>(pos - 1)]; }

void NumberOr(Array& a, int pos, double lo, double hi, double fallback) {
  if (!Number(At(a, pos), lo, hi)) At(a, pos) = Value(fallback);
}
void WholeOr(Array& a, int pos, double lo, double hi, double fallback) {
  if (!Whole(At(a, pos), lo, hi)) At(a, pos) = Value(fallback);
}
void OneOf(Array& a, int pos, std::initializer_list<double> allowed, double fallback) {
  const Value& v = At(a, pos);
  bool ok = false;
  for (double x : allowed) ok = ok || (v.isNumber() && v.number() == x);
  if (!ok) At(a, pos) = Value(fallback);
}
void ColourOr(Array& a, int pos, const QColor& fallback) {
  if (!Whole(At(a, pos), 0, 0xFFFFFF)) At(a, pos) = Value(ColourNumber(fallback));
}
// A plain 10 is stored as {10, 10}. In an array one bad element discards both, so a size is never
// half given and half default.
void FontOr(Array& a, int pos, double w, double h) {
  const Value& v = At(a, pos);
  if (Number(v, 2, 50)) {
    At(a, pos) = Value(Array{Value(v.number()), Value(v.number())});
    return;
  }
  if (v.isArray() && v.array().size() == 2 && Number(v.array()[0], 2, 50) && Number(v.array()[1], 2, 50)) return;
  At(a, pos) = Value(Array{Value(w), Value(h)});
}

// One axis: base 0 for the horizontal, 24 for the vertical.
void Axis(Array& a, int base, const ChartDefaults& d, bool vertical) {
  auto p = [base](int n) { return base + n; };
  NumberOr(a, p(1), -kChartBound, kChartBound, -100);
  NumberOr(a, p(2), -kChartBound, kChartBound, At(a, p(1)).number() + 200);
  const double first = At(a, p(1)).number();
  const double second = At(a, p(2)).number();
  // Whatever the caller put here is overwritten. Offsets 100 and -100 give 1, while the value
  // range below defaults to -100 up to 100, so the range alone does not show the direction.
  At(a, p(21)) = Value(first > second ? 1.0 : 0.0);
  NumberOr(a, p(3), -kChartBound, kChartBound, std::min(first, second));
  NumberOr(a, p(4), -kChartBound, kChartBound, std::max(first, second));
  // The given ends may run downwards, hence fabs. For -100 to 100 the range is 200: a step from
  // 0.2 to 200 is kept, anything else becomes 20.
  const double range = std::fabs(At(a, p(4)).number() - At(a, p(3)).number());
  NumberOr(a, p(5), range / 1000, range, range / 10);
  WholeOr(a, p(6), 0, 3, vertical ? 1 : 2);
  NumberOr(a, p(7), 0, 1000, 10);
  WholeOr(a, p(8), 0, 2, 0);
  WholeOr(a, p(9), 0, 3, 3);
  OneOf(a, p(10), {0, 1}, 0);
  At(a, p(11)) = Value();
  ColourOr(a, p(12), d.text);
  FontOr(a, p(13), 6, 9);
  NumberOr(a, p(14), -kChartBound, kChartBound, 0);
  if (!At(a, p(15)).isText()) At(a, p(15)) = Value(std::string());
  const bool titled = !At(a, p(15)).text().empty();
  OneOf(a, p(16), {0, 1, 2, 4}, titled ? 4 : 0);
  WholeOr(a, p(17), 0, 4, titled ? 4 : 0);
  // The two title positions are on or off together: a 0 in either one clears the other, even when
  // there is a title text.
  if (At(a, p(16)).number() == 0 || At(a, p(17)).number() == 0) {
    At(a, p(16)) = Value(0.0);
    At(a, p(17)) = Value(0.0);
  }
  ColourOr(a, p(18), d.text);
  FontOr(a, p(19), 8, 12);
  OneOf(a, p(20), {0, 1}, 0);
  ColourOr(a, p(22), d.line);
  WholeOr(a, p(23), 0, 3, 0);
  ColourOr(a, p(24), d.arrow);
}

}  // namespace

double ColourNumber(const QColor& c) { return c.red() + 256.0 * c.green() + 65536.0 * c.blue(); }
// The lowest byte is red: 65280 splits into 0, 255, 0, which is green. The cast needs a number
// that is not negative, as ColourOr ensures for the colour positions.
QColor NumberColour(double n) {
  const auto v = static_cast<uint32_t>(n);
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

void ValidateChartParams(Value& params, const ChartDefaults& d) {
  if (!params.isArray()) params = Value(Array{});
  Array& a = params.array();
  // Only ever lengthens: elements past the last position stay as the caller left them.
  if (a.size() < kChartParams) a.resize(kChartParams);
  Axis(a, 0, d, false);
  Axis(a, 24, d, true);
  WholeOr(a, 49, 1, 50, 1);
  ColourOr(a, 50, d.line);
  OneOf(a, 51, {0, 1}, 0);
  WholeOr(a, 52, 0, 3, 0);
  ColourOr(a, 53, d.fill);
  OneOf(a, 54, {0, 1}, 0);
  At(a, 55) = Value(Array{});
  WholeOr(a, 56, 0, 2, 0);
  ColourOr(a, 57, d.line);
  OneOf(a, 58, {4, 5}, 4);
  OneOf(a, 59, {4, 5}, 4);
}

const Value& ChartParam(const Value& params, int pos) {
  // A position past the array reads as unset, never past its end.
  static const Value kUnset;
  // Position 0 has to be caught here: it would pass the size test and then index with -1 turned
  // into a huge size_t.
  if (!params.isArray() || pos < 1 || static_cast<size_t>(pos) > params.array().size()) return kUnset;
  return params.array()[static_cast<size_t>(pos - 1)];
}
double ChartNumber(const Value& params, int pos) { return ChartParam(params, pos).number(); }
QColor ChartColour(const Value& params, int pos) { return NumberColour(ChartNumber(params, pos)); }

}  // namespace peldll
