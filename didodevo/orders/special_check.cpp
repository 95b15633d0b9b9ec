/*
 * Works out an item's rate from plain values and keeps no state between calls. CHECKSPECIAL runs
 * the sequence: ChoosePriceKind picks the kind, LevelOf and LevelPriceOf give the client's level
 * and its price, NinePrices gives the breaks and the minimum, and ProposedRate gives the rate.
 * SETSPECIAL comes after these, so a client special price replaces the rate and level price they
 * produced.
 */
#include "didodevo/orders/special_check.h"

#include <algorithm>

#include "didodevo/pricing/price_book.h"

namespace didodevo::orders::items {
namespace {

bool SheetType(int stockType) { return stockType == 1 || stockType == 12; }

const std::array<double, 9>& BreaksOf(PriceKindId kind, const StockBreaks& b) {
  switch (kind) {
    case PriceKindId::kIguTough:
      return b.iguTough;
    case PriceKindId::kIgu:
      return b.igu;
    case PriceKindId::kBlock:
      return b.block;
    case PriceKindId::kSheet:
      return b.sheet;
    case PriceKindId::kToughened:
      return b.tough;
    // Manufactured, lengths and units have no breaks of their own here and share the cut-to-size
    // array.
    default:
      return b.cutToSize;
  }
}

bool IguKind(PriceKindId kind) { return kind == PriceKindId::kIguTough || kind == PriceKindId::kIgu; }

// The block look-up: its own levels 1 to 9, else the sheet look-up.
double BlockPrice(const StockBreaks& b, int level, int cutToSizeLevel) {
  if (level >= 1 && level <= 9) return b.block[level - 1];
  return didodevo::pricing::SheetPrice(b.sheet, b.cutToSize, level, cutToSizeLevel);
}

}  // namespace

int IguSetting(bool adding, int formIgu, int itemIgu) { return adding ? formIgu : itemIgu; }

int SpecialIguKind(bool adding, int itemIgu, int stockType) {
  // While adding, the result is 0 whatever the item holds, because neither correction below
  // touches 0; SETSPECIAL then skips its IGU branch for that value.
  int kind = adding ? 0 : itemIgu;
  if (kind == 1 && stockType == 5) kind = 2;
  if (kind == 2 && SheetType(stockType)) kind = 1;
  return kind;
}

PriceKindChoice ChoosePriceKind(int iguSetting, int stockType, bool blockTicked, bool sizeChosen,
                                const ClientLevels& levels) {
  // The order of the tests decides. A setting of 2 is IGU tough even on stock type 1, a setting of
  // 1 on type 5 is also IGU tough, and sheet stock reaches the tests further down only without an
  // IGU setting.
  if (iguSetting == 2 || (iguSetting > 0 && stockType == 5))
    return {PriceKindId::kIguTough, "Sheets - IGU Tough", LevelNames::kToughCutToSize};
  if (iguSetting == 1 || (iguSetting > 0 && SheetType(stockType)))
    return {PriceKindId::kIgu, "Sheets - IGU", LevelNames::kCutToSize};
  if (SheetType(stockType)) {
    // A client level of 0 means the kind is not offered. A ticked block with a bulk level of 0
    // goes to cut-to-size, not to the sheet kind, even when the client has a sheet level.
    if (blockTicked && levels.bulk != 0 && sizeChosen)
      return {PriceKindId::kBlock, "Sheets - Block", LevelNames::kBlock};
    if (!blockTicked && levels.sheet != 0 && sizeChosen)
      return {PriceKindId::kSheet, "Sheets - Sheets", LevelNames::kBlock};
    return {PriceKindId::kCutToSize, "Sheets - CTS", LevelNames::kCutToSize};
  }
  switch (stockType) {
    case 5:
      return {PriceKindId::kToughened, "Toughened", LevelNames::kToughCutToSize};
    case 3:
      return {PriceKindId::kManufactured, "Manufactured", LevelNames::kCutToSize};
    case 4:
      return {PriceKindId::kLengths, "Lengths", LevelNames::kCutToSize};
    case 2:
      return {PriceKindId::kUnits, "Units", LevelNames::kCutToSize};
    default:
      return {};
  }
}

int LevelOf(PriceKindId kind, const ClientLevels& l) {
  switch (kind) {
    case PriceKindId::kIguTough:
      return l.iguTough;
    case PriceKindId::kIgu:
      return l.igu;
    case PriceKindId::kBlock:
      return l.bulk;
    case PriceKindId::kSheet:
      return l.sheet;
    case PriceKindId::kCutToSize:
      return l.cutToSize;
    case PriceKindId::kToughened:
      return l.tough;
    case PriceKindId::kManufactured:
      return l.manufactured;
    case PriceKindId::kLengths:
      return l.lengths;
    case PriceKindId::kUnits:
      return l.units;
    case PriceKindId::kNone:
      break;
  }
  return 0;
}

std::array<double, 9> NinePrices(PriceKindId kind, const StockBreaks& breaks) {
  std::array<double, 9> nine = BreaksOf(kind, breaks);
  if (kind == PriceKindId::kBlock || kind == PriceKindId::kSheet || kind == PriceKindId::kNone) return nine;
  // Index 1 is level 2. Stored prices of 10, 8, 0, 7 and then zeros become 10, 8, 8, 7 and then
  // 8s, so the level-9 entry that CHECKSPECIAL takes as the minimum is 8. If level 2 is 0 as well,
  // the gaps stay 0.
  for (int i = 2; i < 9; ++i)
    if (nine[i] == 0) nine[i] = nine[1];
  return nine;
}

double LevelPriceOf(PriceKindId kind, const StockBreaks& breaks, const ClientLevels& levels) {
  const int level = LevelOf(kind, levels);
  switch (kind) {
    case PriceKindId::kNone:
      return 0;
    case PriceKindId::kBlock:
      // The 0 stands in place of the client's cut-to-size level, which ProposedRate does pass, so
      // the price shown and the rate proposed can differ for block and sheet.
      return BlockPrice(breaks, level, 0);
    case PriceKindId::kSheet:
      return didodevo::pricing::SheetPrice(breaks.sheet, breaks.cutToSize, level, 0);
    default:
      return didodevo::pricing::LevelPrice(BreaksOf(kind, breaks), level);
  }
}

double ProposedRate(PriceKindId kind, const StockBreaks& breaks, const ClientLevels& levels, double supplyAndFit) {
  if (kind == PriceKindId::kNone) return 0;
  // Returns before the supply-and-fit price is added, so an IGU rate is the bare level price.
  if (IguKind(kind)) return LevelPriceOf(kind, breaks, levels);
  const int level = LevelOf(kind, levels);
  double price = 0;
  if (kind == PriceKindId::kBlock)
    price = BlockPrice(breaks, level, levels.cutToSize);
  else if (kind == PriceKindId::kSheet)
    price = didodevo::pricing::SheetPrice(breaks.sheet, breaks.cutToSize, level, levels.cutToSize);
  else
    price = LevelPriceOf(kind, breaks, levels);
  return price + supplyAndFit;
}

std::array<std::string, 9> NineLevelNames(const std::vector<std::string>& names) {
  std::array<std::string, 9> out;
  for (size_t i = 0; i < out.size(); ++i) {
    std::string n = i < names.size() ? names[i] : std::string();
    while (!n.empty() && n.back() == ' ') n.pop_back();
    while (!n.empty() && n.front() == ' ') n.erase(n.begin());
    out[i] = n.empty() ? "Spare" : n;
  }
  return out;
}

SpecialRate SETSPECIAL(const SpecialInput& in) {
  // Needed before the code below, which takes front() and clamps to size minus one; neither works
  // on an empty list.
  if (in.lines.empty()) return {};
  if (in.iguKind == 1 || in.iguKind == 2) {
    // An out-of-range choice is pulled to the nearest line: with three lines, 5 picks index 2 and
    // -1 picks index 0.
    const size_t i =
        in.lines.size() == 1 ? 0 : static_cast<size_t>(std::clamp<int>(in.chosenLine, 0, int(in.lines.size()) - 1));
    return {true, in.lines[i].price};
  }
  if (in.stockType == 5 && in.soldAs == 1) return {true, in.lines.front().price + in.supplyAndFit};
  if (in.soldAs == 1 || in.soldAs == 4) {
    const AnnealedSpecials& a = in.annealed;
    // A price of 0 counts as not set and passes to the next test, so pack wins over cases. Without
    // a chosen size, a ticked block with no cut price still reaches the sheets price. With a
    // chosen size there is no such fallback, and no special applies.
    if (in.sizeChosen && in.blockTicked && a.pack != 0) return {true, a.pack};
    if (in.sizeChosen && in.blockTicked && a.cases != 0) return {true, a.cases};
    if (in.sizeChosen && !in.blockTicked && a.block != 0) return {true, a.block};
    if (!in.sizeChosen && in.blockTicked && a.cut != 0) return {true, a.cut};
    if (!in.sizeChosen && a.sheets != 0) return {true, a.sheets};
  }
  return {};
}

SpecialCheck CHECKSPECIAL(const SpecialCheckInput& in, double previousMinimum) {
  SpecialCheck out;
  out.currentRate = in.currentRate;
  out.derivedRate = in.derivedRate;
  out.minimumRate = previousMinimum;
  out.choice = ChoosePriceKind(in.iguSetting, in.stockType, in.blockTicked, in.sizeChosen, in.levels);
  const bool derive = in.adding || in.changed;
  if (out.choice.kind != PriceKindId::kNone) {
    out.clientLevel = LevelOf(out.choice.kind, in.levels);
    out.levelPrice = LevelPriceOf(out.choice.kind, in.breaks, in.levels);
    out.nine = NinePrices(out.choice.kind, in.breaks);
    out.minimumRate = out.nine[8];
    // An IGU rate is set again on each check, while other kinds keep the rate passed in unless the
    // item is being added or has changed.
    if (IguKind(out.choice.kind))
      out.currentRate = out.levelPrice;
    else if (derive)
      out.currentRate = ProposedRate(out.choice.kind, in.breaks, in.levels, in.supplyAndFit);
  }
  // Works on a copy so that the three shared fields agree with those that chose the kind; iguKind
  // and soldAs stay as the caller gave them.
  SpecialInput special = in.special;
  special.stockType = in.stockType;
  special.sizeChosen = in.sizeChosen;
  special.blockTicked = in.blockTicked;
  const SpecialRate s = SETSPECIAL(special);
  // Applies even when no kind was found or nothing changed. The minimum and the nine prices are
  // left as they were.
  if (s.applies) {
    out.special = true;
    out.currentRate = s.rate;
    out.levelPrice = s.rate;
  }
  // Must come last so that it records the special rate too: a level price of 20 with 5 for supply
  // and fit proposes 25, but a special of 18 makes both rates 18.
  if (derive) out.derivedRate = out.currentRate;
  return out;
}

}  // namespace didodevo::orders::items
