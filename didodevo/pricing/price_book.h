#pragma once
// The stock price book on plain values: the cost cascade from the purchase
// price through cutting, wastage and margin to the manufactured prices, the
// derivation of a price kind's nine breaks (the same one the stock pricing
// page runs), the price look-ups by level, and one record of the global
// stock price update. Nothing here reads a table; the runs over the stock
// file and the windows call these.
#include <array>
#include <string>

#include "didodevo/pricing/stock_price_grid.h"

namespace didodevo::pricing {

// One step of the cascade, held three ways.
struct CascadeStep {
  double dollar = 0;   // N 10.2
  double percent = 0;  // N 8.3
  double unit = 0;     // N 10.2
  bool operator==(const CascadeStep&) const = default;
};

struct StockCost {
  double purchase = 0;  // N 12.2
  CascadeStep cutting;  // on the purchase price
  CascadeStep wastage;  // on the cut value
  CascadeStep margin;   // on the wastage value
  CascadeStep manuf;    // on the wastage value
  CascadeStep mant;     // on the wastage value
  bool operator==(const StockCost&) const = default;
};

// The markup modes of the steps: "1" the dollar markup is the input, "2"
// the percentage, "3" the unit price (STOCKXCUT, STOCKXWAS, STOCKXMAR,
// STOCKXMAN for both manufactured steps).
struct CascadeModes {
  std::string cutting, wastage, margin, manuf;
};

// The cascade from the cutting step down (cutting, then wastage and what
// follows it). An empty cutting mode takes the percentage as input; an
// empty mode of the other steps takes the unit price.
StockCost DBSETCUT(StockCost cost, const CascadeModes& modes);
// Wastage, then margin, manufactured annealed and toughened.
StockCost DBSETWASTE(StockCost cost, const CascadeModes& modes);
StockCost DBSETMARGIN(StockCost cost, const CascadeModes& modes);
// A manufactured unit price below the wastage value gives a markup of 0.
StockCost DBSETMANUF(StockCost cost, const CascadeModes& modes);
StockCost DBSETMANT(StockCost cost, const CascadeModes& modes);

// What a price kind's derivation reads of the settings.
struct KindSettings {
  std::string mode;              // "1", "2", "3"
  bool deriveFlag = false;       // levels from level 2 ...
  bool deriveFlagChain = false;  // ... or from the one before
  bool chainFlag = false;        // set: each level from level 2
};

struct BookSettings {
  CascadeModes cascade;
  std::array<KindSettings, 6> kinds{};  // by StockKind
  LevelPercentages levels{};            // STOCKMART, STOCKMAR1 .. STOCKMAR7
  int roundCode = 0;                    // STROUNDUP
  KindSettings& kind(StockKind k) { return kinds[static_cast<int>(k)]; }
  const KindSettings& kind(StockKind k) const { return kinds[static_cast<int>(k)]; }
};

// The base a kind's breaks are taken on: the purchase price for blocks and
// sheets, the margin value for the others.
double KindBase(const StockCost& cost, StockKind kind);

// A kind's nine breaks derived as the stock pricing page does: each level's
// other two values from the one its mode makes the input (levels other
// than 2 closed when a derive flag is set), then with a derive flag levels
// 1 and 3 to 9 from level 2 by the level percentages and the rounding code.
KindCells DerivePriceKind(const KindCells& cells, StockKind kind, double base, const BookSettings& settings);

// The price book of one stock item.
struct StockPrices {
  StockCost cost;
  std::array<KindCells, 6> kinds{};  // by StockKind
  KindCells& kind(StockKind k) { return kinds[static_cast<int>(k)]; }
  const KindCells& kind(StockKind k) const { return kinds[static_cast<int>(k)]; }
  bool operator==(const StockPrices&) const = default;
};

// The whole item: cascade from cutting, then every kind on its base.
StockPrices DeriveStockPrices(StockPrices prices, const BookSettings& settings);

// The look-ups by price level. levels[0] is level 1. Cut to size, toughened
// and both IGU kinds: level 1 and below level 1's price, levels 3 to 9
// level 2's price when their own is 0, above 9 nothing (0).
double LevelPrice(const std::array<double, 9>& levels, int level);
// Sheets and blocks: a level 1 to 9 its own price even when 0; any other
// level the cut-to-size price at the fallback level, 0 for fallback 0.
double SheetPrice(const std::array<double, 9>& sheets, const std::array<double, 9>& cutToSize, int level, int fallback);
// A client's price for a service column: the special price when there is
// one (0 or more; a negative special price or none means none), else the
// list price at the client's level, or 0 when only special prices count.
double SpecialServicePrice(bool hasSpecial, double special, double listPrice, bool specialOnly);

// The unit prices of a kind as the look-ups read them.
std::array<double, 9> UnitPrices(const KindCells& cells);

// One change of the global stock price window. An entry of 0 is no entry.
struct GlobalStockEntries {
  double purchaseDollar = 0, purchasePercent = 0;
  bool adjustCutting = false, adjustWastage = false, adjustMargin = false;
  bool adjustStock = false;                                  // blocks and sheets
  bool adjustTough = false;                                  // toughened and both IGU kinds
  bool adjustTrade = false;                                  // cut to size
  bool keepUnitPrices = false;                               // "Adjust Markups, Unit Price Unchanged"
  std::array<double, 3> processDollar{}, processPercent{};   // cutting, wastage, margin
  std::array<double, 2> manufDollar{}, manufPercent{};       // annealed, toughened
  std::array<std::array<double, 9>, 6> dollar{}, percent{};  // by StockKind, by level
  // Whether the entries change anything at all.
  bool any() const;
};

// The window's markup evaluator: the percentage wins over the dollar entry;
// without either the value, never below 0.
double BUTTONEVAL(double value, double dollar, double percent);

// One record of the global stock price update: the purchase price moved
// (never below 0, and a percentage rise capped only by the column), the
// processing markups adjusted or absorbing the move, the manufactured
// markups added to, each kind's breaks adjusted by its own mode and entries,
// and the whole item derived afterwards as the pricing page derives it.
StockPrices GlobalStockUpdate(StockPrices prices, const GlobalStockEntries& entries, const BookSettings& settings);

// The global service price update: one percentage per glass kind.
enum ServiceGlass { kServiceAnnealed = 0, kServiceToughened = 1, kServiceLaminated = 2 };
struct ServicePriceChange {
  std::array<double, 3> percent{};  // by ServiceGlass; 0 leaves that glass alone
  bool roundUp = false;             // to the next 10 cents
  bool any() const { return percent[0] != 0 || percent[1] != 0 || percent[2] != 0; }
};
// The 45 matrix columns (AN11 .. AN95, level then band) and the five
// minimum columns (ANM10 .. ANM50) of a glass kind.
std::array<std::string, 50> ServicePriceColumns(ServiceGlass glass);
// One new price: 0 stays 0, else raised by the percentage to cents and
// with roundUp to the next 10 cents.
double GlobalServicePrice(double stored, double percent, bool roundUp);
// A client's special service price after a global change: only prices
// above 0 move (0 is a price of nothing, below 0 no special price), by
// PERCENTAGEINCREASE with the ten-cent rounding when asked; a cut to 0 or
// below leaves the client without a special price (-1), so the list price
// applies rather than the service becoming free.
double SpecialServicePriceChange(double stored, double percent, bool roundUp);

}  // namespace didodevo::pricing
