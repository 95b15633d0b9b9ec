/*
 * Works out stock and service prices on values passed in and returned; the only state kept is two
 * cached column limits. DeriveStockPrices runs the cost cascade first, because each price kind is
 * based on the purchase price or the margin value it produces, and then derives the kinds. In
 * every step the mode decides which of dollar, percentage and unit is the input, and the other two
 * are recalculated from it. GlobalStockUpdate changes those inputs and ends with the same
 * derivation, so a change to a value that is not the input is overwritten.
 */
#include "didodevo/pricing/price_book.h"

#include <algorithm>

#include "didodevo/data/services/service_pricing.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/price_rules.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

using runtime::Round;

namespace {

// The markups and the purchase cost, each capped by its stock column.
double MarkupMax() {
  // Worked out from the column description on first use and then kept for the life of the program.
  static const double kMax = ColumnMax(didodevo::STOCK::Description(), "CUTTING");
  return kMax;
}
double PurchaseMax() {
  static const double kMax = ColumnMax(didodevo::STOCK::Description(), "PURCHASE");
  return kMax;
}

CascadeStep FromDollar(CascadeStep s, double base) {
  // The input is rounded before use, so base plus dollar equals the unit price to the cent: 5.00
  // on a base of 20.00 gives 25.00.
  s.dollar = Round(s.dollar, 2);
  s.percent = CALCNUMERIC1002(s.dollar, base);
  s.unit = Round(base + s.dollar, 2);
  return s;
}

CascadeStep FromPercent(CascadeStep s, double base) {
  // The amount is capped by its column, not by the percentage's.
  s.dollar = CALCNUMERIC(base, 100, WholePercent(s.percent), 2, StockAmountMax());
  s.unit = Round(base + s.dollar, 2);
  return s;
}

CascadeStep FromUnit(CascadeStep s, double base, bool floorMarkup) {
  s.dollar = floorMarkup ? Round(SETNEGATIVE(s.unit, base), 2) : Round(s.unit - base, 2);
  s.percent = CALCNUMERIC1002(s.dollar, base);
  return s;
}

// Wastage, margin and the manufactured steps: "2" percentage, "1" dollar,
// anything else the unit price.
CascadeStep Step(const CascadeStep& s, double base, const std::string& mode, bool floorMarkup) {
  if (mode == "2") return FromPercent(s, base);
  if (mode == "1") return FromDollar(s, base);
  return FromUnit(s, base, floorMarkup);
}

}  // namespace

StockCost DBSETCUT(StockCost cost, const CascadeModes& modes) {
  // Cutting cannot go through Step, whose fallback is the unit price; here an unknown or empty
  // mode means percentage.
  if (modes.cutting == "1") {
    cost.cutting = FromDollar(cost.cutting, cost.purchase);
  } else if (modes.cutting == "3") {
    cost.cutting = FromUnit(cost.cutting, cost.purchase, false);
  } else {
    cost.cutting = FromPercent(cost.cutting, cost.purchase);
  }
  return DBSETWASTE(cost, modes);
}

StockCost DBSETWASTE(StockCost cost, const CascadeModes& modes) {
  // Needs an up-to-date cutting unit. Margin and both manufactured steps all read the wastage unit
  // and not each other, so wastage must come first: purchase 100, cutting 10 dollars and wastage 5
  // dollars put all three on 115.
  cost.wastage = Step(cost.wastage, cost.cutting.unit, modes.wastage, false);
  cost = DBSETMARGIN(cost, modes);
  cost = DBSETMANUF(cost, modes);
  return DBSETMANT(cost, modes);
}

StockCost DBSETMARGIN(StockCost cost, const CascadeModes& modes) {
  cost.margin = Step(cost.margin, cost.wastage.unit, modes.margin, false);
  return cost;
}

StockCost DBSETMANUF(StockCost cost, const CascadeModes& modes) {
  cost.manuf = Step(cost.manuf, cost.wastage.unit, modes.manuf, true);
  return cost;
}

StockCost DBSETMANT(StockCost cost, const CascadeModes& modes) {
  cost.mant = Step(cost.mant, cost.wastage.unit, modes.manuf, true);
  return cost;
}

double KindBase(const StockCost& cost, StockKind kind) {
  return KindInfo(kind).baseIsPurchase ? cost.purchase : cost.margin.unit;
}

KindCells DerivePriceKind(const KindCells& cells, StockKind kind, double base, const BookSettings& settings) {
  const KindSettings& k = settings.kind(kind);
  const bool derived = k.deriveFlag || k.deriveFlagChain;
  KindCells out = cells;
  for (int l = 1; l <= 9; ++l) {
    // With a derive flag only level 2 is worked from its own input; the other levels are filled
    // from it after the loop, which is why that call comes last.
    if (derived && l != 2) continue;
    LevelCells& c = out[l - 1];
    if (k.mode == "1") {
      c = DollarLeft(c, base);
    } else if (k.mode == "2") {
      c = PercentLeft(c, base);
    } else {
      c = UnitLeft(c, base);
    }
  }
  if (derived) out = DeriveKind(out, kind, base, settings.levels, settings.roundCode, k.chainFlag);
  return out;
}

StockPrices DeriveStockPrices(StockPrices prices, const BookSettings& settings) {
  prices.cost = DBSETCUT(prices.cost, settings.cascade);
  for (StockKind kind : kStockKinds) {
    prices.kind(kind) = DerivePriceKind(prices.kind(kind), kind, KindBase(prices.cost, kind), settings);
  }
  return prices;
}

double LevelPrice(const std::array<double, 9>& levels, int level) {
  if (level <= 1) return levels[0];
  if (level > 9) return 0;
  const double own = levels[level - 1];
  // If level 2 is 50 and level 5 is 0, asking for level 5 gives 50. Level 2 has no fallback, so
  // its own 0 is returned.
  return (level >= 3 && own == 0) ? levels[1] : own;
}

double SheetPrice(const std::array<double, 9>& sheets, const std::array<double, 9>& cutToSize, int level,
                  int fallback) {
  if (level >= 1 && level <= 9) return sheets[level - 1];
  return fallback == 0 ? 0 : LevelPrice(cutToSize, fallback);
}

double SpecialServicePrice(bool hasSpecial, double special, double listPrice, bool specialOnly) {
  // The -1 stands for no special price, which keeps a real special price of 0 distinct from none.
  return didodevo::services::ResolvedServicePrice(hasSpecial ? special : -1, specialOnly ? 0 : listPrice);
}

std::array<double, 9> UnitPrices(const KindCells& cells) {
  std::array<double, 9> out{};
  for (int l = 0; l < 9; ++l) out[l] = cells[l].unit;
  return out;
}

bool GlobalStockEntries::any() const {
  auto nonzero = [](const auto& a) { return std::any_of(a.begin(), a.end(), [](double v) { return v != 0; }); };
  // The tick boxes are not looked at, so a change made only of ticks counts as no entry. Negative
  // entries do count.
  if (purchaseDollar != 0 || purchasePercent != 0) return true;
  if (nonzero(processDollar) || nonzero(processPercent) || nonzero(manufDollar) || nonzero(manufPercent)) return true;
  for (int k = 0; k < 6; ++k) {
    if (nonzero(dollar[k]) || nonzero(percent[k])) return true;
  }
  return false;
}

double BUTTONEVAL(double value, double dollar, double percent) {
  // Only the last line has a floor: 10 with a dollar entry of -15 gives -5, so a caller that needs
  // 0 as the minimum must apply it. A negative value without entries becomes 0.
  if (percent != 0) return value * (100 + percent) / 100;
  if (dollar != 0) return value + dollar;
  return std::max(value, 0.0);
}

namespace {

// One processing markup: an entry when its box is ticked, else the
// absorption of the purchase move (cutting and wastage when the box is
// clear, margin when it is ticked).
double ProcessMarkup(double markup, bool ticked, bool absorbWhenTicked, double dollar, double percent,
                     double difference) {
  // Here the dollar entry wins over the percentage, the reverse of BUTTONEVAL. Entries for a box
  // that is clear are ignored.
  if (ticked && dollar != 0) return std::max(Round(markup + dollar, 2), 0.0);
  if (ticked && percent != 0) return CALCNUMERIC(markup, 100, WholePercent(100 + percent), 2, MarkupMax());
  // If the purchase price rises by 10, a markup of 25 drops to 15 and one of 6 stops at 0. A
  // falling purchase price raises the markup.
  if (difference != 0 && ticked == absorbWhenTicked) return std::max(Round(markup - difference, 2), 0.0);
  return markup;
}

bool Gate(const GlobalStockEntries& e, StockKind kind) {
  switch (kind) {
    case StockKind::kBlocks:
    case StockKind::kSheets:
      return e.adjustStock;
    case StockKind::kCutToSize:
      return e.adjustTrade;
    default:
      return e.adjustTough;
  }
}

// A kind's own entries, by its own mode; the derivation follows later.
void AdjustKind(KindCells& cells, StockKind kind, const GlobalStockEntries& e, const KindSettings& k,
                double difference) {
  const int i = static_cast<int>(kind);
  if (Gate(e, kind) && e.keepUnitPrices) {
    // For a kind in dollar mode on the purchase price, this holds the unit price: purchase 100 to
    // 110 turns a markup of 30 into 20, still 130.
    for (LevelCells& c : cells) c.dollar = Round(c.dollar - difference, 2);
  }
  const auto& d = e.dollar[i];
  const auto& p = e.percent[i];
  if (k.mode == "1") {
    for (int l = 0; l < 9; ++l) cells[l].dollar = Round(BUTTONEVAL(cells[l].dollar, d[l], p[l]), 2);
  } else if (k.mode == "2") {
    // Percentage entries are added as points, so 25 with an entry of 5 becomes 30. Dollar entries
    // are not read in this mode.
    for (int l = 0; l < 9; ++l) cells[l].percent = Round(cells[l].percent + p[l], 3);
  } else if (k.deriveFlag || k.deriveFlagChain) {
    // The other levels follow level 2.
    double& u = cells[1].unit;
    if (p[1] != 0) {
      u = std::max(Round(u * (100 + p[1]) / 100, 2), 0.0);
    } else if (d[1] != 0) {
      u = std::max(Round(u + d[1], 2), 0.0);
    }
  } else {
    for (int l = 0; l < 9; ++l) cells[l].unit = std::max(Round(BUTTONEVAL(cells[l].unit, d[l], p[l]), 2), 0.0);
  }
}

}  // namespace

StockPrices GlobalStockUpdate(StockPrices prices, const GlobalStockEntries& e, const BookSettings& settings) {
  StockCost& cost = prices.cost;
  const double old = cost.purchase;
  if (e.purchaseDollar != 0) {
    cost.purchase = std::max(Round(cost.purchase + e.purchaseDollar, 2), 0.0);
  } else if (e.purchasePercent != 0) {
    cost.purchase = CALCNUMERIC(cost.purchase, 100, WholePercent(100 + e.purchasePercent), 2, PurchaseMax());
  }
  // Taken after the floor and cap, so it is the real move: 10 with an entry of -15 stops at 0 and
  // gives -10.
  const double difference = Round(cost.purchase - old, 2);

  cost.cutting.dollar =
      ProcessMarkup(cost.cutting.dollar, e.adjustCutting, false, e.processDollar[0], e.processPercent[0], difference);
  cost.wastage.dollar =
      ProcessMarkup(cost.wastage.dollar, e.adjustWastage, false, e.processDollar[1], e.processPercent[1], difference);
  cost.margin.dollar =
      ProcessMarkup(cost.margin.dollar, e.adjustMargin, true, e.processDollar[2], e.processPercent[2], difference);
  // Both forms are moved without a tick box, because the mode decides only later which one is the
  // input.
  cost.manuf.dollar = Round(cost.manuf.dollar + e.manufDollar[0], 2);
  cost.manuf.percent = Round(cost.manuf.percent + e.manufPercent[0], 3);
  cost.mant.dollar = Round(cost.mant.dollar + e.manufDollar[1], 2);
  cost.mant.percent = Round(cost.mant.percent + e.manufPercent[1], 3);

  for (StockKind kind : kStockKinds) AdjustKind(prices.kind(kind), kind, e, settings.kind(kind), difference);
  return DeriveStockPrices(prices, settings);
}

std::array<std::string, 50> ServicePriceColumns(ServiceGlass glass) {
  static const char* const kPrefix[] = {"AN", "TOUGH", "LAM"};
  // The prefixes must stay in ServiceGlass order. Laminated level 3 band 2 is LAM32 at index 11;
  // the minimum columns start at index 45.
  const std::string p = kPrefix[glass];
  std::array<std::string, 50> out;
  int i = 0;
  for (int level = 1; level <= 9; ++level) {
    for (int band = 1; band <= 5; ++band) out[i++] = p + std::to_string(level) + std::to_string(band);
  }
  for (int band = 1; band <= 5; ++band) out[i++] = p + "M" + std::to_string(band) + "0";
  return out;
}

double GlobalServicePrice(double stored, double percent, bool roundUp) {
  if (stored == 0) return 0;
  return PERCENTAGEINCREASE(stored, percent, roundUp ? 2 : 1);
}

double SpecialServicePriceChange(double stored, double percent, bool roundUp) {
  // A percentage of 0 returns the price before any rounding, so roundUp alone does not move a
  // special price.
  if (stored <= 0 || percent == 0) return stored;
  const double v = PERCENTAGEINCREASE(stored, percent, roundUp ? 2 : 1);
  return v > 0 ? v : -1;
}

}  // namespace didodevo::pricing
