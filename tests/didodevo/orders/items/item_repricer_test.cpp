// An item with its services priced from the tables for its client.
#include "didodevo/orders/item_repricer.h"

#include <gtest/gtest.h>

#include "tests/didodevo/orders/items/items_fixture.h"

namespace items_testing {
namespace item_repricer_test {

using didodevo::orders::items::RepriceItem;
using didodevo::orders::items::ServiceRow;
using runtime::Value;

// Prices a sheet with edging and holes through one ItemRepricer for client 7, first from the
// general prices and then with special prices added to the fixture's tables. Sheet builds the
// item, and each case runs its arrange step just before pricing. The added rows stay for the cases
// after it, so the order of the cases is part of the test.
RepriceItem Sheet(int product, int pieces, int length, int width) {
  RepriceItem r;
  r.productRef = product;
  r.pieces = pieces;
  r.length = length;
  r.width = width;
  ServiceRow edging;
  edging.SERVICEREF = 20;
  edging.EDGES = 8;
  ServiceRow holes;
  holes.SERVICEREF = 21;
  holes.UNITS = 2;
  r.services = {edging, holes};
  return r;
}

TEST_F(ItemsFolder, AnItemIsPricedWithItsServicesForItsClient) {
  // Kept across the cases, so prices added after its first use have to show in its later results.
  didodevo::orders::items::ItemRepricer repricer;
  didodevo::CLIENTPARENT client;
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
  const didodevo::pricing::ITEMVOLUME volume;
  struct Case {
    const char* name;
    // Deferred as a function because adding the rows while the array is built would put special
    // prices under the first case too.
    std::function<void()> arrange;
    RepriceItem item;
    double rate, nett, services, total;
  } const cases[] = {
      {"cut to size at level 2 with edging and holes", [] {}, Sheet(1, 2, 1000, 500), 50, 50, 48 + 10, 108},
      {"a special stock price",
       [] {
         // Still in force in the next case, which therefore expects a rate of 30 as well.
         AddRow<didodevo::SPECIALPRICE>({{"CLIENTREF", 7.0}, {"PRODUCTREF", 1.0}, {"SHEETS", 30.0}});
       },
       Sheet(1, 2, 1000, 500), 30, 30, 58, 88},
      {"a special service price; 0.00 is charged as 0.00",
       [] {
         // Edge code 8 is all four sides: 3 m a piece, 6 m for two, so 4.00 a metre makes 24 in
         // place of 48.
         AddRow<didodevo::SPECIALSERVICE>({{"CLIENTREF", 7.0}, {"SERVICEREF", 20.0}, {"AN12", 4.0}});
         // A row holding 0.00 differs from having no row: falling back to the general price would
         // charge 10 for the holes.
         AddRow<didodevo::SPECIALSERVICE>({{"CLIENTREF", 7.0}, {"SERVICEREF", 21.0}, {"AN12", 0.0}});
       },
       Sheet(1, 2, 1000, 500), 30, 30, 24 + 0, 54},
      {"an unknown stock prices nothing", [] {}, Sheet(99, 2, 1000, 500), 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    c.arrange();
    const didodevo::orders::items::RepricedItem r = repricer.Price(&client, c.item, volume);
    EXPECT_EQ(r.found, c.item.productRef != 99) << c.name;
    EXPECT_DOUBLE_EQ(r.price.unitCost, c.rate) << c.name;
    EXPECT_DOUBLE_EQ(r.price.nett, c.nett) << c.name;
    EXPECT_DOUBLE_EQ(r.price.services, c.services) << c.name;
    EXPECT_DOUBLE_EQ(r.price.total, c.total) << c.name;
  }
}

}  // namespace item_repricer_test
}  // namespace items_testing
