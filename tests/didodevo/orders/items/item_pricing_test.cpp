// The price arithmetic of an order item as the form runs it while typed.
#include "didodevo/orders/item_pricing.h"

#include <gtest/gtest.h>

#include <string>

namespace didodevo::orders::items {
namespace item_pricing_test {

// Exercises the price arithmetic as plain functions, without any tables: rate bounds, oversize
// surcharge, discount forms, the whole line through SETTOTAL, rates worked back from typed
// amounts, the minimum rate, tax and volume. The larger tests walk an array of cases and stream
// the case's name, so a failure says which row broke. Sheet makes the baseline input that cases
// alter, and BandedVolume the volume rules with a charge band. Conversions are also run both ways:
// a surcharge folded into a stored discount is taken out again, and a rate worked back from a nett
// is priced again by SETTOTAL.
struct VarianceCase {
  const char* name;
  double rate, reference, variMin, variMax;
  bool overrideRight;
  bool stands;
};

// A bound is a percentage of the reference: with 10 under and 15 over, a reference of 100 admits
// 90 to 115, both ends included. Zero has two readings: both bounds at 0 lift the check, while a
// single 0 allows nothing on its side, so 99 fails against 0 and 5. With a reference of 0 there is
// nothing to take a percentage of, and the typed rate stands.
TEST(ItemPricing, CostVarianceHoldsATypedRateWithinTheBounds) {
  const VarianceCase cases[] = {
      {"equal", 50, 50, 10, 10, false, true},
      {"no reference", 5, 0, 10, 10, false, true},
      {"20 % under with 10 % allowed", 80, 100, 10, 10, false, false},
      {"20 % under with the right", 80, 100, 10, 10, true, true},
      {"exactly 10 % under", 90, 100, 10, 10, false, true},
      {"exactly 15 % over", 115, 100, 10, 15, false, true},
      {"just past 15 % over", 115.01, 100, 10, 15, false, false},
      {"both bounds unset allow any rate", 1, 100, 0, 0, false, true},
      {"only the upper set: nothing under", 99, 100, 0, 5, false, false},
  };
  for (const VarianceCase& c : cases) {
    const VarianceBounds b = VarianceFromSettings(c.variMin, c.variMax, c.overrideRight);
    EXPECT_EQ(CHECKCOSTVARIANCE(c.rate, c.reference, b), c.stands) << c.name;
  }
}

// Sizes are in millimetres; surcharge is the percentage expected back, 0 for a piece that pays
// none.
struct OversizeCase {
  const char* name;
  int length, width;
  OversizeLimits limits;
  double surcharge;
};

// 3000 x 2000 against 2400 x 1800 fails as it lies because 3000 is over 2400, and turned because
// 3000 is over 1800. A percentage of 0 charges nothing whatever the size. A limit of 0 is still a
// limit, one that no piece can meet, so even 100 x 100 pays the 12.5.
TEST(ItemPricing, OversizeMeansFittingTheLimitsInNeitherOrientation) {
  const OversizeCase cases[] = {
      {"over both limits both ways", 3000, 2500, {2400, 1800, 10}, 10},
      {"fits neither way though one side is under the larger limit", 3000, 2000, {2400, 1800, 10}, 10},
      {"fits turned", 1800, 2400, {2400, 1800, 10}, 0},
      {"fits as it is", 2400, 1800, {2400, 1800, 10}, 0},
      {"long but narrow fits turned", 1700, 2300, {2400, 1800, 10}, 0},
      {"too long either way", 2500, 1000, {2400, 1800, 10}, 10},
      {"no percentage", 5000, 5000, {2400, 1800, 0}, 0},
      {"a limit of 0: every piece pays", 100, 100, {0, 1800, 12.5}, 12.5},
  };
  for (const OversizeCase& c : cases) {
    EXPECT_DOUBLE_EQ(OversizeSurcharge(c.length, c.width, c.limits), c.surcharge) << c.name;
    // The same percentage in discount terms: a surcharge of 10 comes back as -10.
    EXPECT_DOUBLE_EQ(CHECKOVERSIZESTOCK(c.length, c.width, c.limits), c.surcharge == 0 ? 0 : -c.surcharge) << c.name;
  }
}

// A surcharge counts as a negative discount, but the two are multiplied, not added: a discount of
// 5 with a surcharge of 10 would add up to -5, which is not the nett the customer pays.
TEST(ItemPricing, TheUsersDiscountIsKeptApartFromTheSurcharge) {
  EXPECT_DOUBLE_EQ(StoredDiscount(5, 0), 5);
  EXPECT_DOUBLE_EQ(StoredDiscount(0, 10), -10);
  // 95 % of 110 %: the item stores one percentage that gives the same nett.
  EXPECT_DOUBLE_EQ(StoredDiscount(5, 10), -4.5);
  // The way back divides the surcharge out: 104.5 / 1.10 leaves 95, so the user's 5 reappears.
  EXPECT_DOUBLE_EQ(UserDiscount(-4.5, 10), 5);
  EXPECT_DOUBLE_EQ(UserDiscount(7, 0), 7);
  // The cap only lowers a discount: 30 becomes 15 and 10 stays. A cap of 0 means no cap, not no
  // discount, and a negative discount, being a surcharge, passes through.
  EXPECT_DOUBLE_EQ(CappedDiscount(30, 15), 15);
  EXPECT_DOUBLE_EQ(CappedDiscount(10, 15), 10);
  EXPECT_DOUBLE_EQ(CappedDiscount(30, 0), 30);
  EXPECT_DOUBLE_EQ(CappedDiscount(-5, 15), -5);
  EXPECT_DOUBLE_EQ(CappedDiscount(0, 15), 0);
}

// An item volume with one annealed band: pieces up to 0.5 m2 are charged
// as 0.5 m2 at a factor of 1.5.
didodevo::pricing::ITEMVOLUME BandedVolume() {
  didodevo::pricing::ITEMVOLUME v;
  // Value-initialised, so the bands not filled below hold no leftover memory.
  didodevo::pricing::ChargeBands annealed{};
  annealed[0] = {0, 0.5, 1.5};
  v.CONFIGURE(true, annealed, {}, {});
  return v;
}

ItemPriceInput Sheet(int pieces, int length, int width, double rate) {
  ItemPriceInput in;
  in.volume.pieces = pieces;
  in.volume.length = length;
  in.volume.width = width;
  in.volume.soldAs = 1;
  in.volume.stockType = 1;
  in.groupType = 1;
  // Rate and reference start equal, so the variance check has no difference to act on. The
  // reference must be set for this rate to count: a case that puts baseCost to 0 is priced from
  // shownUnitCost instead.
  in.unitCost = rate;
  in.baseCost = rate;
  return in;
}

// The shown rate is the unit cost times the band's factor, the nett is metres x shown rate less
// the stored discount, and services are added after the discount. So 2.5 x 40 = 100, less 10 % is
// 90, plus 12.50 is 102.50. In the band, 0.4 x 0.5 = 0.2 m2 is charged as 0.5 at 20 x 1.5 = 30,
// which gives 15.
TEST(ItemPricing, SetTotalPricesTheLineFromQuantityRateDiscountAndServices) {
  const didodevo::pricing::ITEMVOLUME plain;
  const didodevo::pricing::ITEMVOLUME banded = BandedVolume();
  struct Case {
    const char* name;
    ItemPriceInput in;
    // Points at one of the two locals above, which outlive the cases.
    const didodevo::pricing::ITEMVOLUME* volume;
    bool priced;
    double metres, factor, shown, stored, nett, total;
  };
  // Takes the input by value, so a change made for one case cannot reach another.
  auto with = [](ItemPriceInput in, auto change) {
    change(in);
    return in;
  };
  const Case cases[] = {
      {"2 pieces of 1000 x 1250 at 40", Sheet(2, 1000, 1250, 40), &plain, true, 2.5, 1, 40, 0, 100, 100},
      {"10 % discount and 12.50 of services",
       with(Sheet(2, 1000, 1250, 40), [](auto& i) { i.discount = 10, i.services = 12.5; }), &plain, true, 2.5, 1, 40,
       10, 90, 102.5},
      {"delivered 3 of 5: every amount uses 3", with(Sheet(5, 1000, 1000, 10), [](auto& i) { i.delivered = 3; }),
       &plain, true, 3, 1, 10, 0, 30, 30},
      {"no pieces: nothing changes", Sheet(0, 1000, 1000, 10), &plain, false, 0, 1, 0, 0, 0, 0},
      {"sheets without a width: nothing changes", Sheet(1, 1000, 0, 10), &plain, false, 0, 1, 0, 0, 0, 0},
      {"lengths with a length alone",
       with(Sheet(2, 2500, 0, 4), [](auto& i) { i.groupType = 4, i.volume.stockType = 4, i.volume.soldAs = 3; }),
       &plain, true, 5, 1, 4, 0, 20, 20},
      {"units without sizes by the piece",
       with(Sheet(3, 0, 0, 7), [](auto& i) { i.groupType = 2, i.volume.stockType = 2, i.volume.soldAs = 2; }), &plain,
       true, 3, 1, 7, 0, 21, 21},
      {"a small piece at the band's area and factor", Sheet(1, 400, 500, 20), &banded, true, 0.5, 1.5, 30, 0, 15, 15},
      {"a rate outside the bounds goes back to the reference",
       with(Sheet(1, 1000, 1000, 50),
            [](auto& i) { i.baseCost = 100, i.variance = VarianceFromSettings(10, 10, false); }),
       &plain, true, 1, 1, 100, 0, 100, 100},
      {"without a reference the shown rate stands",
       with(Sheet(1, 1000, 1000, 50), [](auto& i) { i.baseCost = 0, i.shownUnitCost = 33; }), &plain, true, 1, 1, 33, 0,
       33, 33},
      {"minimum per piece raises the nett", with(Sheet(4, 1000, 1000, 10), [](auto& i) { i.minPiecePrice = 15; }),
       &plain, true, 4, 1, 10, 0, 60, 60},
      {"a size change on toughened glass adds the surcharge and keeps the discount",
       with(Sheet(1, 3000, 2500, 10),
            [](auto& i) {
              // The surcharge is worked out anew because the size changed: 7.5 m2 x 10 = 75, at
              // 104.5 % is 78.375, rounded to 78.38.
              i.groupType = 5, i.volume.stockType = 5, i.discount = 5, i.sizeChanged = true;
              i.oversize = {2400, 1800, 10};
            }),
       &plain, true, 7.5, 1, 10, -4.5, 78.38, 78.38},
      {"no size change: the surcharge in force stays",
       with(Sheet(1, 1000, 1000, 10),
            [](auto& i) {
              // The piece would fit these limits, yet they are not consulted without a size
              // change, so the 10 in force still counts and 10 becomes 11.
              i.groupType = 5, i.volume.stockType = 5, i.surcharge = 10, i.oversize = {2400, 1800, 10};
            }),
       &plain, true, 1, 1, 10, -10, 11, 11},
      {"a size change that fits drops the surcharge, not the discount",
       with(Sheet(1, 1000, 1000, 10),
            [](auto& i) {
              // The fitting size clears the old surcharge of 10, leaving the discount of 20 as the
              // stored figure.
              i.groupType = 7, i.volume.stockType = 7, i.surcharge = 10, i.discount = 20, i.sizeChanged = true;
              i.oversize = {2400, 1800, 10};
            }),
       &plain, true, 1, 1, 10, 20, 8, 8},
  };
  for (const Case& c : cases) {
    const ItemPrice p = SETTOTAL(c.in, *c.volume);
    EXPECT_EQ(p.priced, c.priced) << c.name;
    // For an input that cannot be priced only a nett of 0 is checked; the other expected columns
    // of such a row are placeholders.
    if (!c.priced) {
      EXPECT_DOUBLE_EQ(p.nett, c.in.unitCost * 0) << c.name;
      continue;
    }
    EXPECT_NEAR(p.metres, c.metres, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(p.minFactor, c.factor) << c.name;
    EXPECT_NEAR(p.shownUnitCost, c.shown, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(p.storedDiscount, c.stored) << c.name;
    EXPECT_DOUBLE_EQ(p.nett, c.nett) << c.name;
    EXPECT_DOUBLE_EQ(p.total, c.total) << c.name;
    EXPECT_DOUBLE_EQ(p.discount, c.in.discount) << c.name << ": the user's discount is never overwritten";
  }
}

// A typed rate already includes the band's factor, so it is divided out: 12 / 1.5 = 8. A typed 0
// gives 0 even when 8 is passed as the third argument.
TEST(ItemPricing, RatesWorkedBackFromTypedValues) {
  EXPECT_DOUBLE_EQ(UnitCostFromTyped(12, 1.5, 0), 8);
  EXPECT_DOUBLE_EQ(UnitCostFromTyped(0, 1.5, 8), 0);
  EXPECT_DOUBLE_EQ(UnitCostFromTyped(12, 1.5, 8), 8);

  // 100 / (2 x 0.9 x 1) = 55.5556.
  const RateBack r = UnitCostFromNett(100, 2, 10, 1);
  // Stops the test here when no rate came back, since the lines below dereference it.
  ASSERT_TRUE(r.unitCost);
  EXPECT_NEAR(*r.unitCost, 55.5556, 1e-4);
  // The rate worked back gives the typed nett again.
  ItemPriceInput in = Sheet(2, 1000, 1000, *r.unitCost);
  in.discount = 10;
  // The rate has to keep its decimals: at 55.56 the line would be 2 x 55.56 x 0.9 = 100.008 and
  // round to 100.01.
  EXPECT_DOUBLE_EQ(SETTOTAL(in, didodevo::pricing::ITEMVOLUME()).nett, 100);
  // A rate is worked back only when the present one does not give the typed nett: 2 x 40 x 0.9 is
  // 72, so 100 needs it and 72 does not.
  EXPECT_TRUE(NettNeedsRateBack(100, 2, 40, 10, 1));
  EXPECT_FALSE(NettNeedsRateBack(72, 2, 40, 10, 1));
  EXPECT_TRUE(NettNeedsRateBack(5, 2, 0, 0, 1));
}

// Volume, factor and the share left after discount are all divisors. A discount of 120 would not
// divide by zero but would give a negative rate, so it is refused like 100. A factor of 0 is told
// with the same text as no volume.
TEST(ItemPricing, ANettThatCannotBeWorkedBackIsRefusedNotDividedByZero) {
  struct Case {
    const char* name;
    double volume, discount, factor;
    const char* refusal;
  } const cases[] = {
      {"no volume", 0, 0, 1, kNettNoVolumeText},
      {"a full discount", 2, 100, 1, kNettFullDiscountText},
      {"more than a full discount", 2, 120, 1, kNettFullDiscountText},
      {"no factor", 2, 0, 0, kNettNoVolumeText},
  };
  for (const Case& c : cases) {
    const RateBack r = UnitCostFromNett(100, c.volume, c.discount, c.factor);
    EXPECT_FALSE(r.unitCost) << c.name;
    EXPECT_EQ(r.refusal, c.refusal) << c.name;
  }
}

// The figure compared is nett / metres, not the shown rate: 15 / 2 = 7.5 fails although 12 is
// shown, and 26.4 / 2 = 13.2 passes. Without metres it falls back to 12 less 10 %, 10.8. A minimum
// of 0 has its own outcome, so a caller can tell it from a rate that passed.
TEST(ItemPricing, TheMinimumRateIsHeldAgainstTheEffectiveNettPerUnit) {
  struct Case {
    const char* name;
    bool on;
    double nett, metres, shown, discount, minimum;
    MinimumRate outcome;
  } const cases[] = {
      {"setting off", false, 10, 1, 10, 0, 12, MinimumRate::kClear},
      {"rate below the minimum", true, 20, 2, 10, 0, 12, MinimumRate::kBelowMinimum},
      {"rate equal to the minimum", true, 24, 2, 12, 0, 12, MinimumRate::kClear},
      {"a large discount takes the nett below", true, 12, 2, 12, 50, 12, MinimumRate::kBelowMinimum},
      {"a typed sub-total takes it below", true, 15, 2, 12, 0, 12, MinimumRate::kBelowMinimum},
      {"a surcharge keeps it above", true, 26.4, 2, 12, -10, 12, MinimumRate::kClear},
      {"no volume: the shown rate less the discount", true, 0, 0, 12, 10, 12, MinimumRate::kBelowMinimum},
      {"no minimum could be found", true, 100, 2, 50, 0, 0, MinimumRate::kNoMinimum},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MinimumRateCheck(c.on, c.nett, c.metres, c.shown, c.discount, c.minimum), c.outcome) << c.name;
}

TEST(ItemPricing, TaxFraction) {
  EXPECT_DOUBLE_EQ(GSTRATEPC(12.5), 0.125);
  EXPECT_DOUBLE_EQ(GSTRATEPC(10), 0.1);
  EXPECT_DOUBLE_EQ(GSTRATEPC(0), 0);
  EXPECT_TRUE(ISIGUTYPE(7));
  EXPECT_TRUE(ISIGUTYPE(11));
  EXPECT_FALSE(ISIGUTYPE(5));
}

TEST(ItemPricing, VolumeOfAnIguPickIsChargedAsAssembledWithTheOrdersExemption) {
  const didodevo::pricing::ITEMVOLUME v;
  VolumeInput in;
  in.length = 500, in.width = 500, in.pieces = 2, in.soldAs = 1, in.stockType = 7, in.pickedGroup = 7;
  in.minItemSize = 2;
  // Each piece raised to one square metre by the header's minimum item size.
  EXPECT_DOUBLE_EQ(SETVOLUME(in, v).quantity, 2.0);
  // The minimum comes with the header, so without one the true area counts: 2 x 0.25 m2.
  in.hasHeader = false;
  EXPECT_DOUBLE_EQ(SETVOLUME(in, v).quantity, 0.5);
  // No pieces give a quantity of 0 while the second value stays 1.
  in.pieces = 0;
  EXPECT_EQ(SETVOLUME(in, v), (didodevo::pricing::Volume{0, 1}));
}

}  // namespace item_pricing_test
}  // namespace didodevo::orders::items
