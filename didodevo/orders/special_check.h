#pragma once
// The client special price check of the item form as plain values: which
// price kind an item falls under, the price at the client's level with the
// nine price breaks of the kind, the rate proposed, the minimum rate (the
// level-9 break), and whether a client special price replaces the rate.
#include <array>
#include <string>
#include <vector>

#include "didodevo/data/services/prices.h"

namespace didodevo::orders::items {

// The price kinds of stock.
enum class PriceKindId {
  kNone,
  kIguTough,
  kIgu,
  kBlock,
  kSheet,
  kCutToSize,
  kToughened,
  kManufactured,
  kLengths,
  kUnits
};

// The code tables that name the nine levels of a kind.
enum class LevelNames { kToughCutToSize, kCutToSize, kBlock };

struct PriceKindChoice {
  PriceKindId kind = PriceKindId::kNone;
  std::string label;  // "Sheets - IGU Tough", ..., "Units"; empty for none
  LevelNames names = LevelNames::kCutToSize;
};

// The client's levels, one per kind (CLIENT STOCKRATE... fields).
struct ClientLevels {
  int iguTough = 0, igu = 0, bulk = 0, sheet = 0, cutToSize = 0, tough = 0, manufactured = 0, lengths = 0, units = 0;
};
// A stock's price breaks as stored, levels 1 to 9 of each kind.
struct StockBreaks {
  std::array<double, 9> iguTough{}, igu{}, block{}, sheet{}, cutToSize{}, tough{};
};

// The IGU setting an item is priced by: the form's own while adding, else
// the item's IGU; then as SETSPECIAL: 1 on Tough Sheets (5) becomes 2, 2 on
// Sheets or Laminated (1, 12) becomes 1.
int IguSetting(bool adding, int formIgu, int itemIgu);
int SpecialIguKind(bool adding, int itemIgu, int stockType);

// The first kind whose condition holds (IGU tough, IGU, block, sheet,
// cut-to-size, toughened, manufactured, lengths, units); kNone for a stock
// type 6 to 11 without an IGU setting.
PriceKindChoice ChoosePriceKind(int iguSetting, int stockType, bool blockTicked, bool sizeChosen,
                                const ClientLevels& levels);
// The client's level of a kind.
int LevelOf(PriceKindId kind, const ClientLevels& levels);
// The nine prices the panel shows: block and sheet as stored; the others
// levels 1 and 2 as stored and 3 to 9 the level-2 price where 0.
std::array<double, 9> NinePrices(PriceKindId kind, const StockBreaks& breaks);
// The panel's price at the client's level (block and sheet with a
// cut-to-size level of 0).
double LevelPriceOf(PriceKindId kind, const StockBreaks& breaks, const ClientLevels& levels);
// The rate proposed: IGU kinds the level price; others the level price
// plus the supply-and-fit price, block and sheet falling through to the
// client's cut-to-size price for a level outside 1 to 9.
double ProposedRate(PriceKindId kind, const StockBreaks& breaks, const ClientLevels& levels, double supplyAndFit);

// DISPLAYMARKUPLABEL's names: cut or padded to nine, each trimmed, an
// empty one "Spare".
std::array<std::string, 9> NineLevelNames(const std::vector<std::string>& names);

// What SETSPECIAL takes from the client's special price lines of the
// stock (PRICESEEK) and the special record's five annealed prices.
struct AnnealedSpecials {
  double pack = 0, cases = 0, block = 0, cut = 0, sheets = 0;
};
struct SpecialInput {
  std::vector<didodevo::PriceLine> lines;  // PRICESEEK's lines, empty: no special price
  AnnealedSpecials annealed;               // the found record's prices
  int iguKind = 0;
  int stockType = 0;
  int soldAs = 0;
  bool sizeChosen = false;
  bool blockTicked = false;
  int chosenLine = 0;  // the list's current entry (index into lines) when several
  double supplyAndFit = 0;
};
struct SpecialRate {
  bool applies = false;
  double rate = 0;
};
SpecialRate SETSPECIAL(const SpecialInput& in);

// CHECKSPECIAL's outcome for the form.
struct SpecialCheckInput {
  int iguSetting = 0;
  int stockType = 0;
  bool blockTicked = false;
  bool sizeChosen = false;
  bool adding = false;
  bool changed = false;
  ClientLevels levels;
  StockBreaks breaks;
  double supplyAndFit = 0;
  double currentRate = 0;
  double derivedRate = 0;
  SpecialInput special;  // its stockType, sizeChosen and blockTicked are taken from the fields above
};
struct SpecialCheck {
  PriceKindChoice choice;  // kNone: the panel keeps what it showed
  int clientLevel = 0;
  double levelPrice = 0;         // MARKUPPRICE (the special rate when special)
  std::array<double, 9> nine{};  // MARKUPPRICE1..9
  double minimumRate = 0;        // the level-9 price of the kind (kept when kNone)
  bool special = false;          // MARKUPRATE shows "Special"
  double currentRate = 0;
  double derivedRate = 0;
};
SpecialCheck CHECKSPECIAL(const SpecialCheckInput& in, double previousMinimum = 0);

}  // namespace didodevo::orders::items
