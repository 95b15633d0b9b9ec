/*
 * Moves price book figures between named table columns and the plain BookSettings and StockPrices
 * structs. Reading takes whatever record the server is positioned on. Listing returns name and
 * value pairs and leaves storing them to the caller. Both directions take their column names from
 * the same step table and StockColumns lookup, so a stock record is read and listed in the same
 * order of steps, kinds and levels.
 */
#include "didodevo/pricing/price_book_columns.h"

#include "didodevo/pricing/stock_price_grid.h"
#include "didodevo/pricing/table_values.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/data_server.h"

namespace didodevo::pricing {

namespace {

std::string Text(xbase::DataServer& s, std::string_view column) { return runtime::AllTrim(TextIn(s, column)); }

struct StepColumns {
  const char* dollar;
  const char* percent;
  const char* unit;
};
// Row order must match StepOf, since one number indexes both; a row moved in one alone would put a
// step's figures under another step's columns.
constexpr StepColumns kSteps[] = {{"CUTTING", "CUTTINGPC", "CUTVAL"},
                                  {"WASTE", "WASTEPC", "WASTEVAL"},
                                  {"MARGIN", "MARGINPC", "MARGINVAL"},
                                  {"MANUF", "MANUFPC", "MANUFVAL"},
                                  {"MANT", "MANTPC", "MANTVAL"}};

// Returns a pointer into the caller's cost, so it lives no longer than that object; i must be 0 to
// 4.
CascadeStep* StepOf(StockCost& cost, int i) {
  CascadeStep* steps[] = {&cost.cutting, &cost.wastage, &cost.margin, &cost.manuf, &cost.mant};
  return steps[i];
}

}  // namespace

BookSettings ReadBookSettings(xbase::DataServer& gcp) {
  BookSettings s;
  // A closed table or a position past the last record leaves the BookSettings defaults.
  if (!gcp.isOpen() || gcp.eof()) return s;
  s.cascade = {Text(gcp, "STOCKXCUT"), Text(gcp, "STOCKXWAS"), Text(gcp, "STOCKXMAR"), Text(gcp, "STOCKXMAN")};
  for (StockKind kind : kStockKinds) {
    const StockKindInfo& k = KindInfo(kind);
    s.kind(kind) = {Text(gcp, k.modeColumn), LogicIn(gcp, k.deriveFlag), LogicIn(gcp, k.deriveFlagChain),
                    LogicIn(gcp, k.chainFlag)};
  }
  s.levels[0] = NumberIn(gcp, "STOCKMART");
  for (int i = 1; i < 8; ++i) s.levels[i] = NumberIn(gcp, "STOCKMAR" + std::to_string(i));
  s.roundCode = static_cast<int>(NumberIn(gcp, "STROUNDUP"));
  return s;
}

StockPrices ReadStockPrices(xbase::DataServer& stock) {
  StockPrices p;
  p.cost.purchase = NumberIn(stock, "PURCHASE");
  for (int i = 0; i < 5; ++i) {
    *StepOf(p.cost, i) = {NumberIn(stock, kSteps[i].dollar), NumberIn(stock, kSteps[i].percent),
                          NumberIn(stock, kSteps[i].unit)};
  }
  for (StockKind kind : kStockKinds) {
    for (int l = 1; l <= 9; ++l) {
      const LevelColumns c = StockColumns(kind, l);
      // Filled by position: level cells go percent, dollar, unit, while the cascade steps above go
      // dollar, percent, unit.
      p.kind(kind)[l - 1] = {NumberIn(stock, c.percent), NumberIn(stock, c.dollar), NumberIn(stock, c.unit)};
    }
  }
  return p;
}

std::vector<std::pair<std::string, double>> StockPriceColumns(const StockPrices& prices) {
  std::vector<std::pair<std::string, double>> out;
  // One purchase price, 5 steps of 3 columns, and 162 = 6 kinds x 9 levels x 3 cells.
  out.reserve(1 + 15 + 162);
  out.emplace_back("PURCHASE", prices.cost.purchase);
  // StepOf takes a non-const object, so it gets a copy and the caller's prices stay untouched.
  StockCost cost = prices.cost;
  for (int i = 0; i < 5; ++i) {
    const CascadeStep& s = *StepOf(cost, i);
    out.emplace_back(kSteps[i].dollar, s.dollar);
    out.emplace_back(kSteps[i].percent, s.percent);
    out.emplace_back(kSteps[i].unit, s.unit);
  }
  for (StockKind kind : kStockKinds) {
    for (int l = 1; l <= 9; ++l) {
      const LevelColumns c = StockColumns(kind, l);
      const LevelCells& v = prices.kind(kind)[l - 1];
      out.emplace_back(c.percent, v.percent);
      out.emplace_back(c.dollar, v.dollar);
      out.emplace_back(c.unit, v.unit);
    }
  }
  return out;
}

}  // namespace didodevo::pricing
