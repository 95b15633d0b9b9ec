/*
 * Checks, with worked numbers, how glass stock and service prices are derived and how bulk changes
 * move them. A purchase price runs through the DBSETCUT cascade, and the margin value it yields is
 * the base from which the toughened price levels are marked up. GlobalStockUpdate applies its
 * entries to a whole item and must end in a grid that DeriveStockPrices leaves unchanged. The
 * small builders give each test its own item and settings, so a test can alter them freely without
 * touching another. Service prices have rules of their own, in which 0 and -1 mean different
 * things.
 */
#include "didodevo/pricing/price_book.h"

#include <gtest/gtest.h>

#include <cmath>

#include "didodevo/pricing/price_rules.h"

namespace didodevo::pricing {
namespace {

// The mode picks which cell of a step is the input: "1" the dollar markup, "2" the percentage, "3"
// the unit price. The other two cells are computed from it.
CascadeModes Modes(const char* all) { return {all, all, all, all}; }

// Each step is written dollar, percent, unit. Cutting builds on the purchase price, wastage on
// cutting, and margin on wastage. Both manufactured steps also build on wastage: in the first case
// 7 and 8 are each added to 115, giving 122 and 123, not to the margin value of 135.
TEST(StockCascade, StepsByMode) {
  struct Case {
    const char* name;
    CascadeModes modes;
    StockCost in;
    StockCost want;
  };
  // Percentages are taken on the base of the step, so a wastage of 5 on 110 shows as 4.55. In the
  // second case 12.5 stays in its cell but counts as 12, so 200 gains 24. A base of 0 gives
  // percentage 0 instead of a division by zero. The 9999.99 cap touches the percentage alone: 200
  // on a base of 1 still gives a unit price of 201.
  const Case cases[] = {
      {"dollar markups flow down",
       Modes("1"),
       {100, {10, 0, 0}, {5, 0, 0}, {20, 0, 0}, {7, 0, 0}, {8, 0, 0}},
       {100, {10, 10, 110}, {5, 4.55, 115}, {20, 17.39, 135}, {7, 6.09, 122}, {8, 6.96, 123}}},
      {"percentages flow down, the whole percent applied",
       Modes("2"),
       {200, {0, 12.5, 0}, {0, 10, 0}, {0, 50, 0}, {0, 20, 0}, {0, 30, 0}},
       {200, {24, 12.5, 224}, {22.4, 10, 246.4}, {123.2, 50, 369.6}, {49.28, 20, 295.68}, {73.92, 30, 320.32}}},
      {"unit prices: cutting, wastage and margin may go negative, manufactured floor at 0",
       Modes("3"),
       {100, {0, 0, 90}, {0, 0, 95}, {0, 0, 80}, {0, 0, 80}, {0, 0, 120}},
       {100, {-10, 0, 90}, {5, 5.56, 95}, {-15, 0, 80}, {0, 0, 80}, {25, 26.32, 120}}},
      {"empty modes: cutting by percentage, the rest by unit price",
       Modes(""),
       {100, {0, 10, 0}, {0, 0, 120}, {0, 0, 130}, {0, 0, 125}, {0, 0, 140}},
       {100, {10, 10, 110}, {10, 9.09, 120}, {10, 8.33, 130}, {5, 4.17, 125}, {20, 16.67, 140}}},
      {"no purchase price, dollar cutting: no percentage, cut value the markup",
       Modes("1"),
       {0, {15, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
       {0, {15, 0, 15}, {0, 0, 15}, {0, 0, 15}, {0, 0, 15}, {0, 0, 15}}},
      {"a percentage is capped at 9999.99",
       Modes("1"),
       {1, {200, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
       {1, {200, 9999.99, 201}, {0, 0, 201}, {0, 0, 201}, {0, 0, 201}, {0, 0, 201}}},
      {"an amount from a percentage is capped only by its column",
       {"2", "1", "1", "1"},
       {50000, {0, 25, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
       {50000, {12500, 25, 62500}, {0, 0, 62500}, {0, 0, 62500}, {0, 0, 62500}, {0, 0, 62500}}},
      {"a negative dollar markup: percentage 0, unit below the base",
       Modes("1"),
       {100, {-20, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
       {100, {-20, 0, 80}, {0, 0, 80}, {0, 0, 80}, {0, 0, 80}, {0, 0, 80}}},
  };
  for (const Case& c : cases) {
    const StockCost got = DBSETCUT(c.in, c.modes);
    EXPECT_EQ(got.cutting, c.want.cutting) << c.name;
    EXPECT_EQ(got.wastage, c.want.wastage) << c.name;
    EXPECT_EQ(got.margin, c.want.margin) << c.name;
    EXPECT_EQ(got.manuf, c.want.manuf) << c.name;
    EXPECT_EQ(got.mant, c.want.mant) << c.name;
  }
}

TEST(StockCascade, ManufacturedStepsShareOneMode) {
  StockCost in{100, {0, 0, 100}, {0, 0, 100}, {0, 0, 0}, {10, 0, 0}, {0, 15, 0}};
  // The fourth mode governs both manufactured steps. Here it is the percentage, so the 10 dollars
  // typed for the first one are dropped, while 15 % of the wastage value of 100 gives 115 for the
  // second.
  CascadeModes modes{"3", "3", "3", "2"};
  const StockCost got = DBSETCUT(in, modes);
  EXPECT_EQ(got.manuf, (CascadeStep{0, 0, 100})) << "percentage 0 on the wastage value";
  EXPECT_EQ(got.mant, (CascadeStep{15, 15, 115}));
  // The margin is a branch of its own: it is not the manufactured base.
  in.margin = {0, 0, 500};
  EXPECT_EQ(DBSETCUT(in, modes).mant, got.mant);
}

// The level percentages of the examples: retail -150, then 10 and 10.
BookSettings Settings() {
  BookSettings s;
  // The array has eight entries for nine levels because level 2, the trade price, is the
  // reference. Index 0 belongs to level 1, and index 1 onwards to level 3 onwards. Positive
  // numbers are discounts, so -150 raises the price to two and a half times trade.
  s.levels = {-150, 10, 10, 0, 0, 0, 0, 0};
  s.roundCode = 1;
  return s;
}

// Fills only index 1, which is level 2, so a price found at another level must have been derived.
// These cells run percent, dollar, unit, whereas cascade steps start with the dollar, so brace
// lists for the two types are not interchangeable.
KindCells Level2(double unit, double dollar = 0, double percent = 0) {
  KindCells c{};
  c[1] = {percent, dollar, unit};
  return c;
}

TEST(PriceBreaks, DerivationFromTheTradeLevel) {
  BookSettings s = Settings();
  // With the first flag set, levels 3 and 4 both take their 10 % off the trade price and end at
  // 90. Markups are measured against the base of 40: retail at 250 is 210 above it, or 525 %.
  s.kind(StockKind::kToughened) = {"3", true, false, true};
  KindCells got = DerivePriceKind(Level2(100), StockKind::kToughened, 40, s);
  EXPECT_DOUBLE_EQ(got[0].unit, 250) << "retail -150 on trade 100";
  EXPECT_DOUBLE_EQ(got[0].dollar, 210);
  EXPECT_DOUBLE_EQ(got[0].percent, 525);
  EXPECT_DOUBLE_EQ(got[1].dollar, 60) << "level 2's markups from its unit price";
  EXPECT_DOUBLE_EQ(got[2].unit, 90);
  EXPECT_DOUBLE_EQ(got[3].unit, 90) << "each from level 2";

  // With the second flag set instead, the discounts compound: 100 becomes 90, and 10 % off that
  // gives 81.
  s.kind(StockKind::kToughened) = {"3", false, true, false};
  got = DerivePriceKind(Level2(100), StockKind::kToughened, 40, s);
  EXPECT_DOUBLE_EQ(got[2].unit, 90);
  EXPECT_DOUBLE_EQ(got[3].unit, 81) << "each from the one before";

  s.levels[2] = 100;
  got = DerivePriceKind(Level2(100), StockKind::kToughened, 40, s);
  EXPECT_DOUBLE_EQ(got[3].unit, 0) << "a discount of 100 % gives 0";

  got = DerivePriceKind(Level2(-30), StockKind::kToughened, 40, s);
  EXPECT_DOUBLE_EQ(got[1].unit, 0) << "a negative trade price becomes 0";
}

TEST(PriceBreaks, RoundingCodeOfThePage) {
  BookSettings s = Settings();
  s.levels = {0, 3, 0, 0, 0, 0, 0, 0};
  s.roundCode = 4;
  s.kind(StockKind::kCutToSize) = {"3", true, false, true};
  const KindCells got = DerivePriceKind(Level2(10.01), StockKind::kCutToSize, 5, s);
  EXPECT_DOUBLE_EQ(got[2].unit, 10) << "9.7097 to cents, then up to the next fifty cents";
  // The same derivation as the pricing page's.
  KindCells page = Level2(10.01);
  // The trade row has only a unit price so far. Its markups on the base of 5 are filled in first,
  // because the comparison below covers the markup cells as well as the units.
  page[1] = UnitLeft(page[1], 5);
  page = DeriveKind(page, StockKind::kCutToSize, 5, s.levels, 4, true);
  EXPECT_EQ(got, page);
}

TEST(PriceBreaks, UnchainedLevelsByTheirMode) {
  BookSettings s = Settings();
  KindCells in{};
  // The three cells disagree on purpose, so the result shows which one was read. At index 4 they
  // are 40 %, 6 dollars and 999. On a base of 50 these lead to 56 by dollar, 70 by percentage, and
  // 999 when the mode is empty.
  for (int l = 0; l < 9; ++l) in[l] = {10.0 * l, 2.0 + l, 999};
  s.kind(StockKind::kBlocks).mode = "1";
  KindCells got = DerivePriceKind(in, StockKind::kBlocks, 50, s);
  EXPECT_DOUBLE_EQ(got[4].unit, 50 + 6) << "a typed unit price gives way to base + markup";
  s.kind(StockKind::kBlocks).mode = "2";
  got = DerivePriceKind(in, StockKind::kBlocks, 50, s);
  EXPECT_DOUBLE_EQ(got[4].dollar, 20);
  EXPECT_DOUBLE_EQ(got[4].unit, 70);
  s.kind(StockKind::kBlocks).mode = "";
  got = DerivePriceKind(in, StockKind::kBlocks, 50, s);
  EXPECT_DOUBLE_EQ(got[4].unit, 999) << "no mode: the unit prices are the input";
  EXPECT_DOUBLE_EQ(got[4].dollar, 949);
}

// Levels are counted from 1 while the arrays start at 0. LevelPrice treats anything below 1 as
// level 1, replaces an empty level with level 2, and returns 0 above 9. An empty level 1 gets no
// such replacement.
TEST(PriceBreaks, LookupsByLevel) {
  const std::array<double, 9> cts = {11, 22, 33, 0, 0, 66, 77, 88, 99};
  const std::array<double, 9> empty2 = {11, 0, 33, 0, 0, 0, 0, 0, 0};
  const std::array<double, 9> empty1 = {0, 22, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    const char* name;
    const std::array<double, 9>& levels;
    int level;
    double want;
  };
  const Case cases[] = {
      {"level 1", cts, 1, 11},         {"level 0 is level 1", cts, 0, 11},
      {"negative level", cts, -3, 11}, {"level 2", cts, 2, 22},
      {"level 3", cts, 3, 33},         {"empty level 5 gives level 2", cts, 5, 22},
      {"level 9", cts, 9, 99},         {"above 9", cts, 10, 0},
      {"both empty", empty2, 5, 0},    {"no fallback at level 1", empty1, 1, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LevelPrice(c.levels, c.level), c.want) << c.name;

  const std::array<double, 9> sheets = {1, 2, 3, 4, 0, 6, 7, 8, 9};
  struct SheetCase {
    const char* name;
    int level, fallback;
    double want;
  };
  // A level from 1 to 9 reads the sheet prices and stands even at 0. Outside that range the
  // fallback level is looked up in the other price list, with its level 2 rule: fallback 4 is
  // empty there and gives 22. A fallback of 0 means none and gives 0, although LevelPrice itself
  // would read 0 as level 1.
  const SheetCase sheetCases[] = {
      {"own level even when 0", 5, 0, 0},
      {"own level", 3, 4, 3},
      {"no level, no fallback", 0, 0, 0},
      {"no level, fallback 3", 0, 3, 33},
      {"fallback to an empty break", 12, 4, 22},
      {"above 9, no fallback", 12, 0, 0},
      {"a negative fallback is level 1", 0, -1, 11},
  };
  for (const SheetCase& c : sheetCases) {
    EXPECT_DOUBLE_EQ(SheetPrice(sheets, cts, c.level, c.fallback), c.want) << c.name;
  }
}

// The arguments are whether a special row exists, its price, the list price, and whether only
// special prices count. The last flag turns a missing special price into 0 instead of the list
// price.
TEST(PriceBreaks, SpecialServicePrice) {
  EXPECT_DOUBLE_EQ(SpecialServicePrice(false, 0, 12.5, false), 12.5) << "no special row: the list price";
  EXPECT_DOUBLE_EQ(SpecialServicePrice(false, 0, 12.5, true), 0) << "special only";
  EXPECT_DOUBLE_EQ(SpecialServicePrice(true, 0, 12.5, false), 0) << "0 is a price";
  EXPECT_DOUBLE_EQ(SpecialServicePrice(true, -1, 12.5, false), 12.5) << "-1 is none";
  EXPECT_DOUBLE_EQ(SpecialServicePrice(true, -1, 12.5, true), 0);
  EXPECT_DOUBLE_EQ(SpecialServicePrice(true, 7.25, 12.5, true), 7.25);
}

StockPrices Item(double purchase) {
  StockPrices p;
  p.cost.purchase = purchase;
  return p;
}

BookSettings DollarBook() {
  BookSettings s = Settings();
  s.cascade = Modes("1");
  for (auto& k : s.kinds) k.mode = "1";
  return s;
}

// The dollar entry replaces the percentage and is not combined with it, so 100 with 10 dollars and
// 5 % becomes 110. A percentage of 2.5 counts as 2. The cap on percentage cells does not limit the
// purchase price.
TEST(GlobalStockUpdate, PurchasePrice) {
  struct Case {
    const char* name;
    double purchase, dollar, percent;
    double want;
  };
  const Case cases[] = {
      {"dollar wins over percentage", 100, 10, 5, 110},
      {"whole percentage only", 100, 0, 2.5, 102},
      {"never below 0", 3, -5, 0, 0},
      {"a rise past 9999.99 stands", 12000, 0, 5, 12600},
      {"a dollar rise", 12000, 600, 0, 12600},
      {"no entry", 55.55, 0, 0, 55.55},
  };
  for (const Case& c : cases) {
    GlobalStockEntries e;
    e.purchaseDollar = c.dollar;
    e.purchasePercent = c.percent;
    EXPECT_DOUBLE_EQ(GlobalStockUpdate(Item(c.purchase), e, DollarBook()).cost.purchase, c.want) << c.name;
  }
}

TEST(GlobalStockUpdate, ProcessingMarkupsAbsorbOrAdjust) {
  StockPrices item = Item(100);
  item.cost.cutting.dollar = 10;
  item.cost.wastage.dollar = 3;
  item.cost.margin.dollar = 20;
  GlobalStockEntries e;
  e.purchaseDollar = 4;
  // The purchase price rises by 4 and the unticked cutting and wastage markups shrink by the same
  // amount to soak it up: 10 becomes 6, and 3 stops at 0.
  StockPrices got = GlobalStockUpdate(item, e, DollarBook());
  EXPECT_DOUBLE_EQ(got.cost.cutting.dollar, 6);
  EXPECT_DOUBLE_EQ(got.cost.wastage.dollar, 0) << "not below 0";
  EXPECT_DOUBLE_EQ(got.cost.margin.dollar, 20) << "margin absorbs only when ticked";
  e.adjustMargin = true;
  EXPECT_DOUBLE_EQ(GlobalStockUpdate(item, e, DollarBook()).cost.margin.dollar, 16);

  e = {};
  // For cutting the tick works the other way round from margin: it ends the absorption and applies
  // the entry for that step, at index 0. Without an entry the markup stays at 10 even though the
  // purchase price moves.
  e.adjustCutting = true;
  e.processDollar[0] = 5;
  e.processPercent[0] = 10;
  EXPECT_DOUBLE_EQ(GlobalStockUpdate(item, e, DollarBook()).cost.cutting.dollar, 15) << "only the dollar entry";
  e.processDollar[0] = 0;
  EXPECT_DOUBLE_EQ(GlobalStockUpdate(item, e, DollarBook()).cost.cutting.dollar, 11);
  e.processPercent[0] = 0;
  e.purchaseDollar = 4;
  EXPECT_DOUBLE_EQ(GlobalStockUpdate(item, e, DollarBook()).cost.cutting.dollar, 10) << "ticked, no entry";
}

TEST(GlobalStockUpdate, FlowOnKeepsUnitPrices) {
  BookSettings s = DollarBook();
  StockPrices item = Item(100);
  for (int l = 0; l < 9; ++l) item.kind(StockKind::kToughened)[l].dollar = 2.0 + l;
  // Derives the unit prices from the markups first, so there is something to keep: the markup of 6
  // at index 4 makes 106 on a base of 100.
  item = DeriveStockPrices(item, s);
  GlobalStockEntries e;
  e.purchaseDollar = 3;
  e.adjustTough = true;
  e.adjustCutting = e.adjustWastage = true;  // the purchase move reaches the margin value
  e.keepUnitPrices = true;
  // The base rises to 103 while the unit prices are held, so markups give up 3 and the 6 becomes
  // 3. At index 0 the markup of 2 would become -1. It is set to 0 instead, and the unit price has
  // to rise from 102 to 103.
  const StockPrices got = GlobalStockUpdate(item, e, s);
  const KindCells& t = got.kind(StockKind::kToughened);
  EXPECT_DOUBLE_EQ(t[4].unit, item.kind(StockKind::kToughened)[4].unit);
  EXPECT_DOUBLE_EQ(t[4].dollar, 3);
  EXPECT_DOUBLE_EQ(t[0].dollar, 0) << "a markup pushed below 0 comes back to 0";
  EXPECT_DOUBLE_EQ(t[0].unit, 103);
}

TEST(GlobalStockUpdate, EachKindTakesItsOwnEntries) {
  BookSettings s = Settings();
  s.cascade = Modes("1");
  for (auto& k : s.kinds) k = {"3", true, false, true};
  StockPrices item = Item(50);
  item.kind(StockKind::kBlocks)[1].unit = 100;
  item.kind(StockKind::kSheets)[1].unit = 200;
  GlobalStockEntries e;
  // Entries are indexed by kind, then by level less one. Changing the trade level is enough here,
  // since the later levels are derived from it: 220 less 10 % is 198.
  e.percent[static_cast<int>(StockKind::kSheets)][1] = 10;  // a sheet entry without a block entry
  StockPrices got = GlobalStockUpdate(item, e, s);
  EXPECT_DOUBLE_EQ(got.kind(StockKind::kSheets)[1].unit, 220);
  EXPECT_DOUBLE_EQ(got.kind(StockKind::kBlocks)[1].unit, 100);
  EXPECT_DOUBLE_EQ(got.kind(StockKind::kSheets)[2].unit, 198) << "level 3 follows";

  // Unchained unit prices: every level moved, and its markups with it.
  for (auto& k : s.kinds) k = {"3", false, false, false};
  item.kind(StockKind::kToughened)[6] = {0, 0, 80};
  e = {};
  e.dollar[static_cast<int>(StockKind::kToughened)][6] = 5;
  got = GlobalStockUpdate(item, e, s);
  EXPECT_EQ(got.kind(StockKind::kToughened)[6], (LevelCells{70, 35, 85})) << "on a margin value of 50";
}

TEST(GlobalStockUpdate, TheGridIsThePagesAfterwards) {
  BookSettings s = Settings();
  s.roundCode = 3;
  s.cascade = {"2", "2", "2", "2"};
  s.kind(StockKind::kCutToSize) = {"2", true, false, true};
  s.kind(StockKind::kToughened) = {"1", false, true, false};
  StockPrices item = Item(37.4);
  item.cost.cutting.percent = 10;
  item.cost.wastage.percent = 5;
  item.cost.margin.percent = 30;
  item.kind(StockKind::kCutToSize)[1].percent = 40;
  item.kind(StockKind::kToughened)[1].dollar = 25;
  GlobalStockEntries e;
  e.purchasePercent = 7;
  const StockPrices got = GlobalStockUpdate(item, e, s);
  // Guards against an update that leaves cells out of step with each other. If a markup or unit
  // price were stale, a second derivation would change it.
  EXPECT_EQ(got, DeriveStockPrices(got, s)) << "deriving again changes nothing";
  EXPECT_DOUBLE_EQ(got.cost.purchase, 40.02);
  // The cut-to-size breaks come out of the rounding code.
  EXPECT_DOUBLE_EQ(std::fmod(std::round(got.kind(StockKind::kCutToSize)[2].unit * 100), 20), 0);
}

TEST(GlobalStockUpdate, EntriesGiven) {
  GlobalStockEntries e;
  EXPECT_FALSE(e.any());
  e.percent[3][8] = 1;
  EXPECT_TRUE(e.any());
  // The arguments are value, dollar entry, percentage entry. Here the percentage wins when both
  // are given, the reverse of the purchase price rule: 10 with 5 dollars and 10 % gives 11, not
  // 15.
  EXPECT_DOUBLE_EQ(BUTTONEVAL(-4, 0, 0), 0);
  EXPECT_DOUBLE_EQ(BUTTONEVAL(10, 5, 10), 11);
  EXPECT_DOUBLE_EQ(BUTTONEVAL(10, 5, 0), 15);
}

}  // namespace
}  // namespace didodevo::pricing

namespace didodevo::pricing {
namespace {

TEST(GlobalServicePrice, OnePrice) {
  struct Case {
    const char* name;
    double stored, percent;
    bool roundUp;
    double want;
  };
  // Rounding to ten cents goes upwards, so 13.574 becomes 13.6. A price already on ten cents must
  // stay there: 10 times 1.1 is slightly above 11 in binary, and a plain ceiling could push it to
  // 11.1.
  const Case cases[] = {
      {"ten per cent", 10, 10, false, 11},     {"to cents", 12.34, 10, false, 13.57},
      {"to ten cents", 12.34, 10, true, 13.6}, {"already ten cents", 10, 10, true, 11},
      {"0 stays 0", 0, 25, true, 0},           {"-100 % gives 0", 55, -100, false, 0},
      {"a cut", 20, -10, false, 18},           {"negative stays out", -3, 10, false, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(GlobalServicePrice(c.stored, c.percent, c.roundUp), c.want) << c.name;
  // The first 45 columns are numbered by two digits, the first from 1 to 9 and the second from 1
  // to 5, with the second running fastest. Index 12 is therefore 33, two full groups of five plus
  // two. The last five columns are M10 to M50.
  const auto an = ServicePriceColumns(kServiceAnnealed);
  EXPECT_EQ(an[0], "AN11");
  EXPECT_EQ(an[5], "AN21");
  EXPECT_EQ(an[44], "AN95");
  EXPECT_EQ(an[45], "ANM10");
  EXPECT_EQ(ServicePriceColumns(kServiceToughened)[49], "TOUGHM50");
  EXPECT_EQ(ServicePriceColumns(kServiceLaminated)[12], "LAM33");
}

// Unlike the list price, a special price uses -1 for none, and 0 is a real price. A cut that
// reaches 0 or below must therefore store -1, or the client would get the service free: 25 less
// 100 % gives -1, while a stored 0 stays 0.
TEST(GlobalServicePrice, ClientSpecialPrice) {
  struct Case {
    const char* name;
    double stored, percent;
    bool roundUp;
    double want;
  };
  const Case cases[] = {
      {"a rise", 10, 10, false, 11},
      {"to ten cents", 12.34, 10, true, 13.6},
      {"no percentage: untouched, not rounded", 12.34, 0, true, 12.34},
      {"0 is a price and stays", 0, 10, false, 0},
      {"-1 stays no special price", -1, 10, false, -1},
      {"a cut to nothing: no special price, not free", 25, -100, false, -1},
      {"a deep cut", 25, -150, false, -1},
      {"a cut", 25, -10, false, 22.5},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(SpecialServicePriceChange(c.stored, c.percent, c.roundUp), c.want) << c.name;
  }
}

}  // namespace
}  // namespace didodevo::pricing
