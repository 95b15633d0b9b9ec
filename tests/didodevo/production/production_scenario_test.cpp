// Production as the floor meets it, piece by piece: four pieces of an item
// tagged out of cutting, one broken at the furnace and re-batched there,
// the three left tagged out of the furnace, and a report raised for a
// piece the client sent back, which makes a remake order. Each step is a
// row: what the operator does and the counts the item then shows.
//
// The folder has a history: the item counter stands at 5000 behind another
// order's item 5001, so the remake passes over it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/item_actions_tags.h"
#include "didodevo/orders/ncr_remake.h"
#include "didodevo/production/rebatch_item.h"
#include "didodevo/production/station_tagging.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace production_scenario_test {

using runtime::Date;
using runtime::Value;
using testing::AddTo;

// Item 1001's counts: at cutting, at the furnace, re-batched, and where it
// stands; then what the re-batch and the report made.
struct Figures {
  double cutAvail, cutDone, furnaceReq, furnaceAvail, furnaceDone, rebatched, current;
  double remake;    // the re-batch's remake item (0: none)
  double ncrOrder;  // the report's remake order (0: none)
};

class ProductionScenario : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    ProductionFolder::SetUp();
    for (const peldll::TableDesc* d :
         {&GCP::Description(), &REBATCH::Description(), &GLASS::Description(), &CLIENT::Description(),
          &NCR::Description(), &STOCK::Description(), &SERVICE::Description()})
      folder_.Create(*d);
    GCP g;
    AddTo(g, {{"DELREF", 5000.0}, {"REBATCH", 70.0}});
    GLASS glass;
    AddTo(glass, {});
    CLIENT c;
    AddTo(c, {{"CLIENTREF", 9.0}, {"SEARCHNAME", "Harbour Glaziers"}});
    // Another order's item already holds the counter's next number.
    AddItem(499, 5001, 1);
    AddItem(500, 1001, 4);
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)) && inv.table().lockRecord());
    ASSERT_TRUE(inv.fieldPut("CLIENTREF", 9.0));
    ASSERT_TRUE(inv.table().commit().ok() && inv.table().unlock());
  }
  Figures Now() const {
    return {
        ItemNum(1001, "CSAVAIL"),      ItemNum(1001, "CSPROC"),   ItemNum(1001, "TSREQ"),    ItemNum(1001, "TSAVAIL"),
        ItemNum(1001, "TSPROC"),       ItemNum(1001, "PIECESRB"), ItemNum(1001, "STATCURR"), remake_,
        static_cast<double>(ncrOrder_)};
  }
  double remake_ = 0;
  int64_t ncrOrder_ = 0;
};

TEST_F(ProductionScenario, TagOutRebatchNcr) {
  const struct {
    const char* step;
    std::function<void()> act;
    Figures after;
  } steps[] = {
      {"tag the four pieces out of cutting",
       [&] {
         StationTagging cutting(10, true);
         EXPECT_TRUE(cutting.TagOut(1001, 4).completed);
       },
       // All four handed on: the item stands at the furnace.
       {0, 4, 4, 4, 0, 0, 30, 0, 0}},
      {"one breaks in the furnace: re-batch it there",
       [&] {
         RebatchSettings s;
         s.priority = 1;
         const RebatchOutcome r = REBATCHITEM(1001, 30, 1, 2, s, true);
         ASSERT_TRUE(r.made);
         remake_ = r.remake;
       },
       // The furnace wants one piece less; the remake passes over 5001.
       {0, 4, 3, 3, 0, 1, 30, 5002, 0}},
      {"tag the three left out of the furnace",
       [&] {
         StationTagging furnace(30, true);
         EXPECT_TRUE(furnace.TagOut(1001, 3).completed);
       },
       {0, 4, 3, 0, 3, 1, 40, 5002, 0}},
      {"the client sends a piece back: raise a report on the item",
       [&] {
         // In the order's item list: a click on the item's RB/NCR cell
         // tags its open pieces, a 1 typed there makes it one.
         DELIVERY items;
         ASSERT_TRUE(items.setOrder("DELREF") && items.seek(Value(1001.0)));
         ::didodevo::orders::TagItem(items, true);
         EXPECT_EQ(ItemNum(1001, "STATRB"), 3);
         ASSERT_TRUE(::didodevo::orders::TagCount(items, 1));
         EXPECT_EQ(ItemNum(1001, "STATRB"), 1);
         INVOICE original;
         NCR ncr;
         ASSERT_TRUE(original.setOrder("IORDER") && original.seek(Value(500.0)));
         ::didodevo::orders::NcrEntry e;
         e.userId = "ANNE";
         e.today = Date::FromYmd(2026, 6, 10);
         const ::didodevo::orders::RemakeOutcome out = ::didodevo::orders::SAVEACTION(original, ncr, e);
         ASSERT_TRUE(out.written);
         EXPECT_EQ(out.itemsMade, 1);
         EXPECT_EQ(out.ncrRef, 1);
         ncrOrder_ = out.order;
       },
       {0, 4, 3, 0, 3, 1, 40, 5002, 1}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    if (HasFatalFailure()) return;
    const Figures f = Now();
    EXPECT_EQ(f.cutAvail, s.after.cutAvail);
    EXPECT_EQ(f.cutDone, s.after.cutDone);
    EXPECT_EQ(f.furnaceReq, s.after.furnaceReq);
    EXPECT_EQ(f.furnaceAvail, s.after.furnaceAvail);
    EXPECT_EQ(f.furnaceDone, s.after.furnaceDone);
    EXPECT_EQ(f.rebatched, s.after.rebatched);
    EXPECT_EQ(f.current, s.after.current);
    EXPECT_EQ(f.remake, s.after.remake);
    EXPECT_EQ(f.ncrOrder, s.after.ncrOrder);
  }
  // The re-batch's remake starts again at cutting with its one piece.
  EXPECT_EQ(ItemNum(5002, "ORDER"), 500);
  EXPECT_EQ(ItemNum(5002, "PIECES"), 1);
  EXPECT_EQ(ItemNum(5002, "CSAVAIL"), 1);
  EXPECT_EQ(ItemNum(5002, "STATCURR"), 10);
  // The report's remake order is the client's, with one piece to make; the
  // item is marked with the report and no longer tagged for one.
  INVOICE remake;
  ASSERT_TRUE(remake.setOrder("IORDER") && remake.seek(Value(static_cast<double>(ncrOrder_))));
  EXPECT_EQ(remake.fieldGet("CLIENTREF").number(), 9);
  EXPECT_EQ(remake.fieldGet("NCRREF").number(), 1);
  EXPECT_EQ(ItemNum(1001, "NCRREF"), 1);
  DELIVERY items;
  ASSERT_TRUE(items.setOrder("DORDER") && items.seek(Value(static_cast<double>(ncrOrder_))));
  EXPECT_EQ(items.fieldGet("PIECES").number(), 1);
  EXPECT_TRUE(sink_.shown.empty()) << sink_.shown.front();
}

}  // namespace production_scenario_test
}  // namespace didodevo::production
