// The client special price check of an item: the price kind, the level
// prices, the rate proposed and a special price that replaces it.
#include "didodevo/orders/special_check.h"

#include <gtest/gtest.h>

namespace didodevo::orders::items {
namespace {

// Follows an item's price from the choice of its kind, through the nine level breaks and the rate
// proposed at the client's level, to a special price that may take over. The breaks built here
// start each kind at a different price and fall level by level, cut to size from 100 to 60 and
// toughened from 200 to 160, so a price read from the wrong row shows. Early tests take the steps
// singly; CHECKSPECIAL then gives their results together.
StockBreaks Breaks() {
  StockBreaks b;
  for (int i = 0; i < 9; ++i) {
    b.cutToSize[i] = 100 - i * 5;
    b.tough[i] = 200 - i * 5;
    b.igu[i] = 300 - i * 5;
    b.iguTough[i] = 400 - i * 5;
    b.block[i] = 50 - i;
    b.sheet[i] = 60 - i;
  }
  return b;
}

TEST(SpecialCheck, ThePriceKindIsTheFirstRowWhoseConditionHolds) {
  // Block needs the tick, a size and a bulk level together; without the size or the level the row
  // gives cut to size. This client has a sheet level too, yet the row with everything set still
  // gives block.
  ClientLevels withBlock;
  withBlock.bulk = 3;
  withBlock.sheet = 4;
  struct Case {
    const char* name;
    int igu, type;
    bool block, size;
    ClientLevels levels;
    PriceKindId kind;
    const char* label;
  } const cases[] = {
      {"IGU 2", 2, 1, false, false, {}, PriceKindId::kIguTough, "Sheets - IGU Tough"},
      {"IGU 1 on tough sheets is IGU tough", 1, 5, false, false, {}, PriceKindId::kIguTough, "Sheets - IGU Tough"},
      {"IGU 1", 1, 7, false, false, {}, PriceKindId::kIgu, "Sheets - IGU"},
      {"block with a size and a bulk level", 0, 1, true, true, withBlock, PriceKindId::kBlock, "Sheets - Block"},
      {"block ticked without a size falls to cut to size", 0, 1, true, false, withBlock, PriceKindId::kCutToSize,
       "Sheets - CTS"},
      {"block without a bulk level", 0, 1, true, true, {}, PriceKindId::kCutToSize, "Sheets - CTS"},
      {"sheets with a size and a sheet level", 0, 12, false, true, withBlock, PriceKindId::kSheet, "Sheets - Sheets"},
      {"laminated is sheets", 0, 12, false, false, {}, PriceKindId::kCutToSize, "Sheets - CTS"},
      {"toughened", 0, 5, false, false, {}, PriceKindId::kToughened, "Toughened"},
      {"manufactured", 0, 3, false, false, {}, PriceKindId::kManufactured, "Manufactured"},
      {"lengths", 0, 4, false, false, {}, PriceKindId::kLengths, "Lengths"},
      {"units", 0, 2, false, false, {}, PriceKindId::kUnits, "Units"},
      {"template: none", 0, 6, false, false, {}, PriceKindId::kNone, ""},
      {"fencing: none", 0, 9, false, false, {}, PriceKindId::kNone, ""},
  };
  for (const Case& c : cases) {
    const PriceKindChoice k = ChoosePriceKind(c.igu, c.type, c.block, c.size, c.levels);
    EXPECT_EQ(k.kind, c.kind) << c.name;
    EXPECT_EQ(k.label, c.label) << c.name;
  }
}

TEST(SpecialCheck, NinePricesFillZeroLevelsFromLevelTwoExceptBlockAndSheet) {
  StockBreaks b = Breaks();
  // Index 4 is level 5. Zeroed, cut to size reads level 2 instead, 100 - 1 * 5 = 95, while block
  // keeps its 0.
  b.cutToSize[4] = 0;
  b.block[4] = 0;
  EXPECT_DOUBLE_EQ(NinePrices(PriceKindId::kCutToSize, b)[4], b.cutToSize[1]);
  EXPECT_DOUBLE_EQ(NinePrices(PriceKindId::kBlock, b)[4], 0);
  EXPECT_DOUBLE_EQ(NinePrices(PriceKindId::kToughened, b)[8], b.tough[8]);
}

TEST(SpecialCheck, TheLevelsGiveTheProposedRateAndTheMinimum) {
  const StockBreaks b = Breaks();
  ClientLevels l;
  // Levels count from 1 and the arrays from 0: level 3 reads index 2, 100 - 2 * 5 = 90, and 2.5 of
  // supply and fit makes 92.5. The block row below proposes that same 92.5 although its own level
  // price is 0.
  l.cutToSize = 3;
  l.tough = 1;
  l.bulk = 11;  // outside 1 to 9: the panel shows 0, the rate falls to cut to size
  struct Case {
    const char* name;
    PriceKindId kind;
    double level, proposed;
  } const cases[] = {
      {"cut to size level 3", PriceKindId::kCutToSize, 90, 92.5},
      {"toughened level 1", PriceKindId::kToughened, 200, 202.5},
      {"block outside the levels", PriceKindId::kBlock, 0, 92.5},
      {"IGU takes no supply and fit", PriceKindId::kIgu, 300, 300},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(LevelPriceOf(c.kind, b, l), c.level) << c.name;
    EXPECT_DOUBLE_EQ(ProposedRate(c.kind, b, l, 2.5), c.proposed) << c.name;
  }
}

TEST(SpecialCheck, ASpecialPriceReplacesTheRateByItsRules) {
  didodevo::PriceLine line;
  line.price = 125.5;
  didodevo::PriceLine second;
  second.price = 99;
  // Five different values, so the rate that comes back tells which special was taken.
  AnnealedSpecials all{1, 2, 3, 4, 5};
  struct Case {
    const char* name;
    // Filled by position, so a member moved in SpecialInput would shift these values: lines,
    // annealed specials, IGU kind, stock type, sold as, size, block tick, chosen line counted from
    // 0, supply and fit.
    SpecialInput in;
    SpecialRate out;
  };
  const Case cases[] = {
      {"no lines", {{}, all, 0, 1, 1}, {false, 0}},
      {"IGU tough line", {{line}, {}, 2, 5, 1}, {true, 125.5}},
      {"IGU with the second line chosen", {{line, second}, {}, 1, 1, 1, false, false, 1}, {true, 99}},
      {"tough sheets add supply and fit", {{line}, {}, 0, 5, 1, false, false, 0, 4.5}, {true, 130}},
      {"pack with a size and block", {{line}, all, 0, 1, 1, true, true}, {true, 1}},
      {"cases when pack is 0", {{line}, {0, 2, 3, 4, 5}, 0, 1, 1, true, true}, {true, 2}},
      {"block with a size not ticked", {{line}, all, 0, 1, 4, true, false}, {true, 3}},
      {"cut without a size, ticked", {{line}, all, 0, 1, 1, false, true}, {true, 4}},
      {"sheets without a size", {{line}, all, 0, 12, 1, false, false}, {true, 5}},
      {"sheets of 0 is no special", {{line}, {1, 2, 3, 4, 0}, 0, 1, 1, false, false}, {false, 0}},
      {"sold as units", {{line}, all, 0, 2, 2}, {false, 0}},
  };
  for (const Case& c : cases) {
    // A special of 0 counts as none: pack at 0 passes on to cases, and sheets at 0 leaves applies
    // false. Without a price line the annealed values are not used at all.
    const SpecialRate r = SETSPECIAL(c.in);
    EXPECT_EQ(r.applies, c.out.applies) << c.name;
    EXPECT_DOUBLE_EQ(r.rate, c.out.rate) << c.name;
  }
}

TEST(SpecialCheck, TheCheckProposesOnlyWhenAddingOrChangedExceptIgu) {
  SpecialCheckInput in;
  in.stockType = 1;
  in.levels.cutToSize = 2;
  in.breaks = Breaks();
  // 77 is in none of the breaks, so a rate left alone can be told from a proposed one.
  in.currentRate = 77;
  in.derivedRate = 77;
  SpecialCheck c = CHECKSPECIAL(in);
  EXPECT_EQ(c.choice.kind, PriceKindId::kCutToSize);
  EXPECT_DOUBLE_EQ(c.currentRate, 77) << "an item opened keeps its rate";
  // The minimum is filled even when no rate is proposed: level 9, 100 - 8 * 5 = 60.
  EXPECT_DOUBLE_EQ(c.minimumRate, in.breaks.cutToSize[8]);
  in.adding = true;
  c = CHECKSPECIAL(in);
  EXPECT_DOUBLE_EQ(c.currentRate, 95);
  EXPECT_DOUBLE_EQ(c.derivedRate, 95);

  in.adding = false;
  // With adding off again, the IGU setting alone moves the current rate to 300; the derived rate
  // stays at 77.
  in.iguSetting = 1;
  c = CHECKSPECIAL(in);
  EXPECT_DOUBLE_EQ(c.currentRate, 300) << "an IGU item takes its price break when viewed";
  EXPECT_DOUBLE_EQ(c.derivedRate, 77);

  in.iguSetting = 0;
  // A default price line is enough to let the annealed specials apply. The rate becomes the 42 set
  // for sheets, even though the item is not being added.
  in.special.lines = {didodevo::PriceLine{}};
  in.special.soldAs = 1;
  in.special.annealed.sheets = 42;
  c = CHECKSPECIAL(in);
  EXPECT_TRUE(c.special);
  EXPECT_DOUBLE_EQ(c.currentRate, 42);
  EXPECT_DOUBLE_EQ(c.levelPrice, 42);
  EXPECT_DOUBLE_EQ(c.minimumRate, in.breaks.cutToSize[8]) << "the minimum stays the level-9 break";

  // Stock type 8 has no price kind, hence no breaks to read: the minimum is the 33 passed as
  // second argument.
  SpecialCheckInput none;
  none.stockType = 8;
  none.currentRate = 12;
  c = CHECKSPECIAL(none, 33);
  EXPECT_EQ(c.choice.kind, PriceKindId::kNone);
  EXPECT_DOUBLE_EQ(c.minimumRate, 33);
  EXPECT_DOUBLE_EQ(c.currentRate, 12);
}

TEST(SpecialCheck, LevelNamesPaddedWithSpare) {
  // Five names for nine levels: the blank one and the four not given all become Spare, and the
  // spaces around Retail go.
  const std::array<std::string, 9> n = NineLevelNames({" Retail ", "Trade", "", "Builder", "Glazier"});
  EXPECT_EQ(n[0], "Retail");
  EXPECT_EQ(n[2], "Spare");
  EXPECT_EQ(n[4], "Glazier");
  for (int i = 5; i < 9; ++i) EXPECT_EQ(n[i], "Spare") << i;
}

TEST(SpecialCheck, IguSettings) {
  EXPECT_EQ(IguSetting(true, 2, 1), 2);
  EXPECT_EQ(IguSetting(false, 2, 1), 1);
  // The flag turns setting 1 on type 5 from 2 to 0. Setting 2 does not decide alone: type 12 gives
  // 1, type 7 gives 2.
  EXPECT_EQ(SpecialIguKind(true, 1, 5), 0);
  EXPECT_EQ(SpecialIguKind(false, 1, 5), 2);
  EXPECT_EQ(SpecialIguKind(false, 2, 12), 1);
  EXPECT_EQ(SpecialIguKind(false, 2, 7), 2);
}

}  // namespace
}  // namespace didodevo::orders::items
