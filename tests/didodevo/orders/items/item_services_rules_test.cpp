// The rules of the services an item takes on save: units, allowances,
// station, rate and cost of a line.
#include <gtest/gtest.h>

#include "didodevo/data/services/service_pricing.h"
#include "didodevo/orders/item_services_save.h"

namespace didodevo::orders::items {
namespace {

// Checks the service rules as plain functions, from the units of one piece to the cost of a line.
// SERVICEUNITS turns sizes and an edge code into units for a single piece, and ServiceLineCost
// then multiplies by rate and pieces or takes a percentage instead. Long and short go by the
// actual sizes, not by which is called length, so 800 x 1200 has the same long side as 1200 x 800.
TEST(ItemServicesRules, UnitsByPricingMethodAndEdgeCode) {
  struct Case {
    const char* name;
    int pricing, length, width;
    double units;
    int edges;
    double expected;
  } const cases[] = {
      {"area: one piece", didodevo::pricing::kArea, 1200, 800, 5, 8, 0.96},
      {"lineal one short side", didodevo::pricing::kLineal, 1200, 800, 0, 1, 0.8},
      {"lineal one long side", didodevo::pricing::kLineal, 800, 1200, 0, 2, 1.2},
      {"lineal two short", didodevo::pricing::kLineal, 1200, 800, 0, 3, 1.6},
      {"lineal two long", didodevo::pricing::kLineal, 1200, 800, 0, 4, 2.4},
      {"lineal long and short", didodevo::pricing::kLineal, 1200, 800, 0, 5, 2.0},
      {"lineal two long one short", didodevo::pricing::kLineal, 1200, 800, 0, 6, 3.2},
      {"lineal one long two short", didodevo::pricing::kLineal, 1200, 800, 0, 7, 2.8},
      {"lineal all four", didodevo::pricing::kLineal, 1200, 800, 0, 8, 4.0},
      {"lineal unknown code: all four", didodevo::pricing::kLineal, 1200, 800, 0, 0, 4.0},
      {"each keeps its units", didodevo::pricing::kEach, 1200, 800, 3, 8, 3},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(SERVICEUNITS(c.pricing, c.length, c.width, c.units, c.edges), c.expected, 1e-9) << c.name;
}

// The pair is the allowance on length, then on width. Work on a long edge takes from the shorter
// dimension and the reverse: code 6, two long and one short, at 2 each gives 2 on the length of
// 1000 and 4 on the width of 600. Turning the piece swaps the pair.
TEST(ItemServicesRules, ZeroFlagAllowancesFollowTheEdgesAndTheLongerSide) {
  EXPECT_EQ(ZeroFlagAllowances(2, 6, 1000, 600), (std::pair<int, int>{2, 4}));
  EXPECT_EQ(ZeroFlagAllowances(2, 6, 600, 1000), (std::pair<int, int>{4, 2}));
  EXPECT_EQ(ZeroFlagAllowances(3, 1, 1000, 600), (std::pair<int, int>{3, 0}));
  EXPECT_EQ(ZeroFlagAllowances(3, 4, 1000, 600), (std::pair<int, int>{0, 6}));
  EXPECT_EQ(ZeroFlagAllowances(3, 8, 1000, 600), (std::pair<int, int>{6, 6}));
}

TEST(ItemServicesRules, StationRateAndComment) {
  EXPECT_EQ(GETITEMSTATIONREF(0, 9, 4), 4) << "no toughening station on the item";
  // The second argument is used only when the item has a toughening station and it is not 0
  // itself; otherwise the third stands.
  EXPECT_EQ(GETITEMSTATIONREF(12, 9, 4), 9);
  EXPECT_EQ(GETITEMSTATIONREF(12, 0, 4), 4);
  // Only a negative special means there is none, so 0 cannot be used as the marker for a missing
  // price.
  EXPECT_DOUBLE_EQ(services::ResolvedServicePrice(-1, 8.5), 8.5) << "no special price";
  EXPECT_DOUBLE_EQ(services::ResolvedServicePrice(0, 8.5), 0) << "a special of 0.00 is a free service agreed";
  EXPECT_DOUBLE_EQ(services::ResolvedServicePrice(3.25, 8.5), 3.25);
  // Trailing blanks of the name are trimmed before the fixed words are added.
  EXPECT_EQ(EdgeWorkComment("ARRIS EDGE   "), "Arris Edge All Non Processed Edges");
}

// Unit rules multiply rate, units and pieces: 10 x 2.0 x 3 = 60. Percentage rules leave units and
// pieces out, so 5 % of a gross of 200 is 10 even with 2 pieces. Minimums act at different points:
// 1 % of 150 is 1.50 and the result is raised to 25, while 0.2 units are raised to 0.5 before
// multiplying, 10 x 0.5 x 2 = 10.
TEST(ItemServicesRules, LineCostByTheServicesCostRule) {
  struct Case {
    const char* name;
    LineCostInput in;
    double cost;
  } const cases[] = {
      {"lineal edge 5 on 1200 x 800, 3 pieces at 10", {didodevo::pricing::kLineal, 10, 2.0, 3}, 60},
      {"each", {didodevo::pricing::kEach, 4.5, 2, 3}, 27},
      {"item percentage gross of the item's gross", {didodevo::pricing::kItemPercentageGross, 5, 100, 2, 150, 200}, 10},
      {"item percentage nett of the nett", {didodevo::pricing::kItemPercentageNett, 10, 1, 2, 150, 200}, 15},
      {"order percentage of the order's goods", {didodevo::pricing::kOrderPercentage, 2, 1, 1, 150, 200, 1000}, 20},
      {"a minimum raises a percentage", {didodevo::pricing::kItemPercentageNett, 1, 1, 1, 150, 150, 0, 25}, 25},
      {"area raised to the minimum units", {didodevo::pricing::kArea, 10, 0.2, 2, 0, 0, 0, 0.5}, 10},
      {"nothing at rate and units 0", {didodevo::pricing::kEach, 0, 0, 2}, 0},
      {"a rate without units", {didodevo::pricing::kEach, 5, 0, 2}, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ServiceLineCost(c.in), c.cost) << c.name;
}

// The cost of 0 is no agreed free price here: fixedRate stays false, which leaves the rate open to
// be looked up.
TEST(ItemServicesRules, ACountIsTheUnitsOfALookedUpRate) {
  const ServiceRow r = CountServiceRow(44, 3, "HOLES");
  EXPECT_EQ(r.SERVICEREF, 44);
  EXPECT_DOUBLE_EQ(r.UNITS, 3);
  EXPECT_DOUBLE_EQ(r.SERVCOST, 0);
  EXPECT_FALSE(r.fixedRate);
  EXPECT_EQ(r.COMMENTS, "HOLES");
}

}  // namespace
}  // namespace didodevo::orders::items
