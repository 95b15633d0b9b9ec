#pragma once
// The price arithmetic of services and stock, on plain values: level
// discounts and rounding codes, markups from percentages and back, thickness
// bands, the edge rule of lineal services and the cost of a service line.
// The windows and the table-bound methods call these; nothing here reads a
// table or a control.
#include <array>
#include <string>

#include "didodevo/data/money.h"

namespace didodevo::pricing {

// The largest value a receiving column holds (money.h).
using didodevo::ColumnMax;
// The largest amount of a stock price column (N 10.2), from the stock
// table's description.
double StockAmountMax();

// The amount less p per cent: 0 for an amount of 0, v * (100 - p) / 100
// otherwise, never below 0. Not rounded: the value is rounded where it is
// stored. A negative p is a markup.
double DBSETPCROUND(double v, double p);

// The amount raised by p per cent, rounded to cents (half away from zero),
// then its cents raised to the next multiple of the rounding unit of the
// code: 2 ten cents, 3 twenty, 4 fifty, 5 a whole dollar. Codes 0 and 1, and
// codes outside 0 to 5, round to cents only. Cents already a multiple of the
// unit stay. An amount of 0 or less gives 0.
double PERCENTAGEINCREASE(double v, double p, int roundCode);

// a * c / b, rounded to `decimals` when not 0; 0 when a, b or c is 0; never
// below 0 and never above `maximum`, the largest value of the column that
// receives it (a stock amount column unless told). c is a whole number:
// callers pass WholePercent of a stored percentage.
double CALCNUMERIC(double a, double b, double c, int decimals, double maximum = StockAmountMax());
// a as a percentage of b: CALCNUMERIC(a, b, 100, 2) capped at 9999.99, the
// largest two-decimal value of a percentage column (N 8.3).
double CALCNUMERIC1002(double a, double b);
// a - b when that is not negative, else -b; then never below 0. For a base b
// of 0 or more: the markup of a over b, or 0 when a is below b.
double SETNEGATIVE(double a, double b);
// The whole-number percentage taken into a markup: the fraction is dropped
// (12.5 % of 200 is 24.00).
double WholePercent(double percent);

// The thickness band 1 to 5 of a glass thickness against the band limits
// SWID1 to SWID5: 1 up to and including the first limit, ..., 4 up to the
// fourth, 5 above it. The fifth limit is only the shown bound of band 5.
int STOCKTHICKGET(double thickness, const std::array<double, 5>& limits);
// "1" to "5".
std::string BandCode(int band);

// The edge rule. An edge code 1 to 8 (any other counts as 8, all four
// edges) on an item of length and width in mm, with A mm of allowance per
// processed edge. L is the longer side (the width when they are equal), S
// the shorter; a short edge adds A along the long side, a long edge along
// the short side.
struct EdgeWork {
  int shortEdges = 0;
  int longEdges = 0;
  double units = 0;         // lineal metres processed (not rounded)
  int lengthAllowance = 0;  // mm the processing adds to the length
  int widthAllowance = 0;   // mm it adds to the width
  bool operator==(const EdgeWork&) const = default;
};
EdgeWork EdgeRule(int edgeCode, double length, double width, int allowance);
// The edges left unprocessed by an edge code: 1->6, 2->7, 3->4, 4->3, 5->5,
// 6->1, 7->2, 8->0 (none); -1 for a code outside 1 to 8.
int ComplementaryEdges(int edgeCode);

// Whether an item is toughened, one rule for every service form and for the
// arris fitting: it has a toughening station, or a toughening date is set.
bool IsToughenedItem(double toughStat, bool toughScheduled);

// The pricing methods of a service (SERVICE.PRICING).
enum PricingMethod {
  kEach = 1,
  kArea = 2,
  kLineal = 3,
  kItemPercentageGross = 4,
  kOrderPercentage = 5,
  kItemPercentageNett = 6,
  kFlatPerItem = 7,
};

// The boxes of a service line as COSTCALCULATE sees them.
struct CostInput {
  int method = kEach;
  double rate = 0;   // unit cost
  double units = 0;  // units per piece
  double pieces = 0;
  double minimum = 0;    // the service's minimum for the item's stock type
  int docKind = 0;       // 1 order item, 3 quote item: only these take minimums
  double itemDebit = 0;  // gross of the item
  double itemNett = 0;
  double orderCost = 0;  // goods total of the order header
  bool zeroCost = false;
  double cost = 0;  // the cost box as it stands
};
struct CostResult {
  double cost = 0;       // cents
  double units = 0;      // possibly raised to the minimum (4 decimals)
  bool changed = false;  // false: the boxes keep their values
};
// The cost of a service line: nothing changes for a rate or units of 0 or a
// ticked zero-cost box. Percentage methods take rate per cent of the item's
// gross, its nett or the order's cost, raised to the minimum; "Area" and
// "Lineal" raise the units per piece to the minimum, then rate * units *
// pieces; "Each", "Flat Per Item" and unknown methods rate * units * pieces.
// Methods by pieces change nothing when pieces is 0.
CostResult COSTCALCULATE(const CostInput& in);

// The units and pieces a service choice starts from (the form's boxes and
// any re-pricing of a line): "Each" and "Lineal" 0 units, "Flat Per Item" 1
// unit of 1 piece, "Area" the area of one piece, the others 1 unit.
struct StartingUnits {
  double units = 0;
  double pieces = 0;
};
StartingUnits UnitsForMethod(int method, double itemPieces, double pieceArea);

// The nine level prices of one thickness band derived from its level-2
// price by the level percentages (level 1 and levels 3 to 9 in that order):
// DBSETPCROUND of level 2, each rounded to cents. A negative level 2 counts
// as 0, so every level is 0.
std::array<double, 9> DeriveServiceLevels(double level2, const std::array<double, 8>& percentages);

}  // namespace didodevo::pricing
