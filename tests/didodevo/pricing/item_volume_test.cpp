/*
 * Runs single glass lines through a configured ITEMVOLUME and compares the chargeable quantity and
 * factor it returns, then does the same for the free oversize functions. Banded supplies the
 * shared band tables, and the case tables hold sizes in millimetres and expected areas in square
 * metres. CONFIGURE has to come before MINIMUMVOLUME for bands to count; without it a line is
 * charged on its own area.
 */
#include "didodevo/pricing/item_volume.h"

#include <gtest/gtest.h>

namespace didodevo::pricing {
namespace {

// A band is {from, up to, factor}, and a pane inside it is charged at the upper bound. Factor 0 in
// annealed band 1 comes out as 1. The laminated bands start at 0.1, which leaves a gap below them
// for a case to fall into.
ITEMVOLUME Banded(bool on = true) {
  ChargeBands annealed{};
  annealed[0] = {0, 0.5, 0};
  annealed[1] = {0.5, 1.0, 1.1};
  ChargeBands toughened{};
  toughened[0] = {0, 0.8, 1.25};
  ChargeBands laminated{};
  laminated[0] = {0.1, 0.6, 1.5};
  ITEMVOLUME v;
  v.CONFIGURE(on, annealed, toughened, laminated);
  return v;
}

TEST(ItemVolume, ChargeableQuantityAndFactor) {
  struct Case {
    const char* name;
    int length, width, pieces, stockType;
    bool laminated;
    int soldAs;
    bool noBands;
    int minItemSize;
    Volume want;
  };
  // Band 1: 400 x 500 is 0.2 m², raised to 0.5, times 3 pieces gives 1.5. The same pane on an
  // exempt line stays at 3 x 0.2 = 0.6.
  const Case cases[] = {
      {"small sheet charged at band 1's maximum", 400, 500, 3, 1, false, kSoldSheets, false, 0, {1.5, 1}},
      {"exactly 0.5 m² is band 1", 1000, 500, 2, 1, false, kSoldSheets, false, 0, {1.0, 1}},
      {"band 2 with its factor", 1000, 800, 2, 1, false, kSoldSheets, false, 0, {2.0, 1.1}},
      {"above every band: own area", 2000, 1000, 2, 1, false, kSoldSheets, false, 0, {4.0, 1}},
      {"exempt line", 400, 500, 3, 1, false, kSoldSheets, true, 0, {0.6, 1}},
      {"toughened bands", 500, 500, 2, 5, false, kSoldSheets, false, 0, {1.6, 1.25}},
      {"laminated bands", 500, 500, 1, 1, true, kSoldSheets, false, 0, {0.6, 1.5}},
      {"laminated below its first band", 300, 300, 1, 1, true, kSoldSheets, false, 0, {0.09, 1}},
      {"IGU stock never banded", 400, 500, 1, 7, false, kSoldSheets, false, 0, {0.2, 1}},
      {"IGU stock flagged laminated uses laminated", 400, 500, 1, 7, true, kSoldSheets, false, 0, {0.6, 1.5}},
      {"assembled, minimum 1 m²", 300, 300, 4, 7, false, kSoldAssembled, false, 2, {4.0, 1}},
      {"assembled, minimum 0.5 m²", 300, 300, 4, 7, false, kSoldAssembled, false, 1, {2.0, 1}},
      {"assembled, no minimum", 300, 300, 4, 7, false, kSoldAssembled, false, 0, {0.36, 1}},
      {"assembled, no sizes", 0, 0, 3, 7, false, kSoldAssembled, false, 2, {3.0, 1}},
      {"lengths", 2400, 0, 3, 4, false, kSoldLengths, false, 0, {7.2, 1}},
      {"lengths without a length", 0, 0, 3, 4, false, kSoldLengths, false, 0, {3, 1}},
      {"toughened in lengths without a length: by area", 0, 0, 3, 5, false, kSoldLengths, false, 0, {0, 1}},
      {"kilos", 1000, 1000, 3, 1, false, kSoldKilos, false, 0, {0, 1}},
      {"toughened in kilos: by area", 1000, 1000, 3, 5, false, kSoldKilos, false, 0, {3.0, 1}},
      {"units", 1000, 1000, 3, 2, false, kSoldUnits, false, 0, {3, 1}},
      {"toughened units by pieces", 1000, 1000, 3, 5, false, kSoldUnits, false, 0, {3, 1}},
      {"unset with both sizes: area", 1000, 2000, 1, 1, false, kSoldUnset, false, 0, {2.0, 1}},
      {"unset with a size missing: pieces", 1000, 0, 4, 1, false, kSoldUnset, false, 0, {4, 1}},
  };
  const ITEMVOLUME v = Banded();
  for (const Case& c : cases) {
    const Volume got =
        v.MINIMUMVOLUME(c.length, c.width, c.pieces, c.stockType, c.laminated, c.soldAs, c.noBands, c.minItemSize);
    // Quantities come from multiplied areas, so they are allowed a tiny difference; factors are
    // copied from a band or are 1.
    EXPECT_NEAR(got.quantity, c.want.quantity, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(got.factor, c.want.factor) << c.name;
  }
}

TEST(ItemVolume, BandsOffOrNeverConfigured) {
  for (const ITEMVOLUME& v : {Banded(false), ITEMVOLUME{}}) {
    const Volume got = v.MINIMUMVOLUME(400, 500, 3, 1, false, kSoldSheets, false, 0);
    EXPECT_NEAR(got.quantity, 0.6, 1e-9);
    EXPECT_DOUBLE_EQ(got.factor, 1);
  }
  EXPECT_DOUBLE_EQ(ITEMVOLUME{}.MINIMUMINVOICE(12.34), 12.34);
}

TEST(ItemVolume, AnInvertedBandNeverMatches) {
  ChargeBands a{};
  a[0] = {0.9, 0.1, 2};
  // The area 0.2 lies between 0.1 and 0.9, so sorting the first band's bounds would wrongly match
  // it. The search has to go on to this band, which charges 0.3 at 1.2.
  a[1] = {0.0, 0.3, 1.2};
  ITEMVOLUME v;
  v.CONFIGURE(true, a, {}, {});
  const Volume got = v.MINIMUMVOLUME(400, 500, 1, 1, false, kSoldSheets, false, 0);
  EXPECT_DOUBLE_EQ(got.quantity, 0.3);
  EXPECT_DOUBLE_EQ(got.factor, 1.2);
}

TEST(ItemVolume, OversizeEitherWayRound) {
  struct Case {
    const char* name;
    int length, width, limitLength, limitWidth;
    bool want;
  };
  // A limit of 0 leaves that direction free. With only a length limit of 2400, a 2500 x 100 pane
  // fits turned, its 100 side lying along the limit; at 2500 x 2500 neither side does.
  const Case cases[] = {
      {"fits", 2000, 1000, 2400, 1200, false},
      {"fits turned", 1000, 2000, 2400, 1200, false},
      {"on the limits", 2400, 1200, 2400, 1200, false},
      {"too long either way", 2500, 1000, 2400, 1200, true},
      {"too wide either way", 1300, 1300, 2400, 1200, true},
      {"long side within, turned", 1200, 2400, 2400, 1200, false},
      {"no limits", 9000, 9000, 0, 0, false},
      {"a length limit only", 2500, 100, 2400, 0, false},
      {"a length limit only, both sides over", 2500, 2500, 2400, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOversize(c.length, c.width, c.limitLength, c.limitWidth), c.want) << c.name;
  }
  EXPECT_DOUBLE_EQ(OversizeMarkup(2500, 1000, 2400, 1200, 12.5), 12.5);
  EXPECT_DOUBLE_EQ(OversizeMarkup(1000, 1000, 2400, 1200, 12.5), 0);
}

}  // namespace
}  // namespace didodevo::pricing
