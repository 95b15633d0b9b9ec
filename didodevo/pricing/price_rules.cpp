/*
 * Holds the price arithmetic for stock and services as functions that keep no state between calls,
 * apart from one cached column limit. Markups, level discounts and cost lines round to cents at
 * set points, and the order of rounding and capping decides the result. UnitsForMethod gives the
 * starting units and pieces that a caller can feed into COSTCALCULATE, and DeriveServiceLevels
 * builds its levels on DBSETPCROUND.
 */
#include "didodevo/pricing/price_rules.h"

#include <algorithm>
#include <cmath>

#include "didodevo/data/stock/stock.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

using runtime::Round;

double StockAmountMax() {
  // Looked up on the first call and kept for the life of the program.
  static const double kMax = ColumnMax(didodevo::STOCK::Description(), "CTS1");
  return kMax;
}

double DBSETPCROUND(double v, double p) {
  if (v == 0) return 0;
  // 200 less 12.5 per cent is 175; a percentage above 100 would turn a positive amount negative
  // and gives 0 instead.
  return std::max(v * (100 - p) / 100, 0.0);
}

double PERCENTAGEINCREASE(double v, double p, int roundCode) {
  if (v <= 0) return 0;
  if (p != 0) v = v * (1 + p / 100);
  v = Round(v, 2);
  int unit = 0;
  switch (roundCode) {
    case 2:
      unit = 10;
      break;
    case 3:
      unit = 20;
      break;
    case 4:
      unit = 50;
      break;
    case 5:
      unit = 100;
      break;
    default:
      return v;
  }
  // Whole cents are held as integers so that the remainder test below is exact.
  const long long total = std::llround(v * 100);
  const long long dollars = total / 100;
  long long cents = total % 100;
  // With code 3, 12.34 has 34 cents, which go up to 40 and give 12.40. With code 5 they go up to
  // 100 and carry into the dollars, giving 13.00.
  if (cents != 0 && cents % unit != 0) cents = (cents / unit + 1) * unit;
  return Round(static_cast<double>(dollars) + static_cast<double>(cents) / 100, 2);
}

double CALCNUMERIC(double a, double b, double c, int decimals, double maximum) {
  // The test on b also prevents a division by zero.
  if (a == 0 || b == 0 || c == 0) return 0;
  double r = a * c / b;
  if (decimals != 0) r = Round(r, decimals);
  return std::clamp(r, 0.0, maximum);
}

double CALCNUMERIC1002(double a, double b) { return CALCNUMERIC(a, b, 100, 2, 9999.99); }

double SETNEGATIVE(double a, double b) {
  const double r = a - b >= 0 ? a - b : -b;
  return std::max(r, 0.0);
}

// Rounding to 3 decimals first keeps a stored 29 held as 28.9999999 from being cut to 28.
double WholePercent(double percent) { return std::trunc(Round(percent, 3)); }

int STOCKTHICKGET(double thickness, const std::array<double, 5>& limits) {
  // The first limit that fits wins, so the limits must ascend: with limits 4, 6, 10 and 12, a
  // thickness of 6 is band 2.
  for (int band = 0; band < 4; ++band) {
    if (thickness <= limits[band]) return band + 1;
  }
  return 5;
}

std::string BandCode(int band) { return std::string(1, static_cast<char>('0' + std::clamp(band, 1, 5))); }

EdgeWork EdgeRule(int edgeCode, double length, double width, int allowance) {
  // Pairs of short and long edges by code; row 0 repeats row 8 for codes out of range.
  static constexpr int kEdges[9][2] = {{2, 2}, {1, 0}, {0, 1}, {2, 0}, {0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}};
  const int row = edgeCode >= 1 && edgeCode <= 8 ? edgeCode : 0;
  const bool lengthIsLong = length > width;
  const double longSide = lengthIsLong ? length : width;
  const double shortSide = lengthIsLong ? width : length;
  EdgeWork w;
  w.shortEdges = kEdges[row][0];
  w.longEdges = kEdges[row][1];
  // Code 1 on 2000 by 1000 with an allowance of 3 processes one short edge: 1 metre, and 3 mm
  // added to the length.
  w.units = w.longEdges * longSide / 1000 + w.shortEdges * shortSide / 1000;
  // A short edge lies across the long side, so its allowance lengthens it.
  const int alongLong = allowance * w.shortEdges;
  const int alongShort = allowance * w.longEdges;
  w.lengthAllowance = lengthIsLong ? alongLong : alongShort;
  w.widthAllowance = lengthIsLong ? alongShort : alongLong;
  return w;
}

int ComplementaryEdges(int edgeCode) {
  // Each pair of codes adds up to all four edges: code 1 is one short edge, and code 6 is the
  // other short edge and both long ones.
  static constexpr int kRemaining[9] = {-1, 6, 7, 4, 3, 5, 1, 2, 0};
  return edgeCode >= 1 && edgeCode <= 8 ? kRemaining[edgeCode] : -1;
}

bool IsToughenedItem(double toughStat, bool toughScheduled) { return toughStat != 0 || toughScheduled; }

CostResult COSTCALCULATE(const CostInput& in) {
  CostResult out{in.cost, in.units, false};
  // This comes before the minimum, so a line with 0 units is not raised to it and keeps its cost.
  if (in.rate == 0 || in.units == 0 || in.zeroCost) return out;
  const double m = (in.docKind == 1 || in.docKind == 3) ? in.minimum : 0;
  auto percentOf = [&](double base) {
    double cost = base * in.rate * 0.01;
    if (m > 0) cost = std::max(cost, m);
    out.cost = Round(cost, 2);
    out.changed = true;
    return out;
  };
  switch (in.method) {
    case kItemPercentageGross:
      return percentOf(in.itemDebit);
    case kItemPercentageNett:
      return percentOf(in.itemNett);
    case kOrderPercentage:
      return percentOf(in.orderCost);
    default:
      break;
  }
  // Tested after the percentage methods, which do not depend on pieces.
  if (in.pieces == 0) return out;
  double units = in.units;
  if ((in.method == kArea || in.method == kLineal) && m > 0) units = std::max(units, m);
  // The cost uses the rounded units, so it agrees with the units returned. An area of 0.2 with a
  // minimum of 0.3, a rate of 10 and 4 pieces costs 12.00.
  out.units = Round(units, 4);
  out.cost = Round(in.rate * out.units * in.pieces, 2);
  out.changed = true;
  return out;
}

StartingUnits UnitsForMethod(int method, double itemPieces, double pieceArea) {
  switch (method) {
    case kEach:
      return {0, itemPieces};
    case kFlatPerItem:
      return {1, 1};
    case kArea:
      return {Round(pieceArea, 4), itemPieces};
    case kLineal:
      return {0, itemPieces};
    default:
      return {1, itemPieces};
  }
}

std::array<double, 9> DeriveServiceLevels(double level2, const std::array<double, 8>& percentages) {
  const double base = std::max(level2, 0.0);
  std::array<double, 9> levels{};
  levels[0] = Round(DBSETPCROUND(base, percentages[0]), 2);
  levels[1] = Round(base, 2);
  // The percentages skip level 2, so level 3 reads index 1 and level 9 index 7.
  for (int l = 3; l <= 9; ++l) levels[l - 1] = Round(DBSETPCROUND(base, percentages[l - 2]), 2);
  return levels;
}

}  // namespace didodevo::pricing
