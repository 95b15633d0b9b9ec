// A station's load statistics on a fixture folder: pieces, units and hours
// per product, at the station or still to come, within the dates and
// priorities asked; each item counted once, also when both of the
// station's orders hold it.
#include <gtest/gtest.h>

#include "didodevo/data/stock/stock.h"
#include "didodevo/production/station_stats.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace {

using testing::AddTo;

const runtime::Date kDay = runtime::Date::FromYmd(2026, 3, 2);

class StatsFolder : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    ProductionFolder::SetUp();
    // The product's thickness picks the rate, so STOCK has to exist before the statistics are
    // asked for.
    folder_.Create(STOCK::Description());
    STOCK s;
    AddTo(s, {{"PRODUCTREF", 7.0}, {"PRODUCT", "CLEAR FLOAT"}, {"THICK", 6.0}});
    AddTo(s, {{"PRODUCTREF", 8.0}, {"PRODUCT", "GREY FLOAT"}, {"THICK", 10.0}});
  }
  // A toughening item at furnace 30.
  static void Tough(double delref, double product, double req, double proc, double avail, double current,
                    runtime::Date day, double priority, double metres) {
    // The furnace is fixed at 30 while STATCURR says where the item is now. That difference is
    // what separates pieces at the station from those still to come.
    DELIVERY d;
    AddTo(d, {{"DELREF", delref},
              {"PRODUCTREF", product},
              {"PIECES", req},
              {"TOUGHSTAT", 30.0},
              {"TSREQ", req},
              {"TSPROC", proc},
              {"TSAVAIL", avail},
              {"STATCURR", current},
              {"TOUGHSCHED", day},
              {"PRIORITY", priority},
              {"METRES", metres}});
  }
  // With these limits 6 mm falls in band 2, at 3 an hour, and 10 mm in band 3, at 4 an hour.
  StationRates rates_{{2, 3, 4, 5, 6}, 1, 8};
  std::array<double, 4> limits_{4, 6, 10, 12};
};

TEST_F(StatsFolder, EachItemCountsOnceAtTheStationOrStillToCome) {
  Tough(1, 7, 4, 1, 2, 30, kDay, 5, 1.5);             // at the furnace, both orders hold it
  Tough(2, 7, 2, 0, 0, 10, kDay.addDays(1), 5, 0.5);  // still at cutting
  Tough(3, 8, 3, 0, 3, 30, kDay.addDays(1), 0, 2);    // at the furnace, priority 0
  Tough(4, 7, 5, 0, 5, 30, kDay.addDays(2), 5, 9);    // after the end date
  Tough(5, 7, 2, 2, 0, 30, kDay, 5, 9);               // toughened: in neither order
  // The range is first day, last day, highest priority, lowest priority, with both days included.
  // Items 4 and 5 drop out here, one by its date and one because nothing is left to toughen.
  const StationStatsResult s = StationStatistics(30, "3", rates_, limits_, {kDay, kDay.addDays(1), 99, 0});
  ASSERT_EQ(s.rows.size(), 2u);
  const StatsRow& clear = s.rows[0];
  EXPECT_EQ(clear.productRef, 7);
  EXPECT_EQ(clear.product, "CLEAR FLOAT");
  EXPECT_EQ(clear.thick, " 6.00");
  // Item 1 needs 4 pieces and has 1 processed, which leaves 3, although only 2 are marked
  // available.
  EXPECT_EQ(clear.qavail, 3) << "the pieces still to toughen";
  EXPECT_DOUBLE_EQ(clear.mavail, 1.5) << "its metres once";
  EXPECT_DOUBLE_EQ(clear.tavail, 0.5) << "1.5 units at the 6 mm band's 3 an hour";
  EXPECT_EQ(clear.qpend, 2);
  EXPECT_DOUBLE_EQ(clear.mpend, 0.5);
  EXPECT_EQ(s.rows[1].qavail, 3);
  EXPECT_EQ(s.batchField, "PRODBATCHT");
  ASSERT_EQ(s.atStation.size(), 2u) << "each item at the station listed once";
  // Rows are chosen by position from 0; the order of choosing does not change the count, and an
  // empty choice gives no records.
  EXPECT_EQ(BatchRecords(s, {0}).size(), 1u);
  EXPECT_EQ(BatchRecords(s, {1, 0}).size(), 2u);
  EXPECT_TRUE(BatchRecords(s, {}).empty());

  // The items behind the clear float row, each once, with their hours.
  const std::vector<StatsItemRow> items =
      StationStatsItems(30, "3", rates_, limits_, {kDay, kDay.addDays(1), 99, 0}, 7);
  // Both the item at the furnace and the one still at cutting are listed; item 3 is of the other
  // product.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].delref, 1);
  EXPECT_EQ(items[0].quantity, 3);
  EXPECT_DOUBLE_EQ(items[0].hours, 0.5);
  EXPECT_EQ(items[0].current, "Furnace");
  EXPECT_EQ(items[1].delref, 2);

  const struct {
    const char* name;
    // Leaving out priority 0 removes item 3 and with it the whole grey row. The last range brings
    // in item 4, but that joins the clear float row, so the count stays at 2.
    StatsRange range;
    size_t rows;
  } ranges[] = {{"priority 1 to 99 leaves out priority 0", {kDay, kDay.addDays(1), 99, 1}, 1},
                {"a high bound above the low takes nothing", {kDay, kDay.addDays(1), 4, 6}, 0},
                {"one day", {kDay, kDay, 99, 0}, 1},
                {"the day after the end is included when asked", {kDay, kDay.addDays(2), 99, 0}, 2}};
  for (const auto& r : ranges)
    EXPECT_EQ(StationStatistics(30, "3", rates_, limits_, r.range).rows.size(), r.rows) << r.name;
  // Item 1 lies within this range, so it is the kind "7" that leaves the result empty.
  EXPECT_TRUE(StationStatistics(30, "7", rates_, limits_, {kDay, kDay, 99, 0}).rows.empty()) << "washing";
}

TEST_F(StatsFolder, ServiceLinesOfAPaintStationCountInUnitsOnce) {
  // The item itself now stands at station 60, and the two service lines below belong to it.
  Tough(1, 7, 4, 0, 0, 60, kDay, 5, 1);
  DELSERV s;
  AddTo(s, {{"DELREF", 1.0},
            {"STATIONREF", 60.0},
            {"SSREQ", 3.0},
            {"SSPROC", 1.0},
            {"SSAVAIL", 2.0},
            {"SCHEDULED", kDay},
            {"PRIORITY", 5.0},
            {"UNITS", 0.5}});
  // This line has no SSAVAIL, so its 4 pieces count as still to come even though the item is at
  // the station.
  AddTo(
      s,
      {{"DELREF", 1.0}, {"STATIONREF", 60.0}, {"SSREQ", 4.0}, {"SCHEDULED", kDay}, {"PRIORITY", 5.0}, {"UNITS", 0.25}});
  const StationStatsResult r = StationStatistics(60, "6", rates_, limits_, {kDay, kDay, 99, 0});
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].qavail, 2);
  // Quantity times units per piece: 2 * 0.5 for the first line, and 4 * 0.25 for the pending one.
  EXPECT_DOUBLE_EQ(r.rows[0].mavail, 1);
  EXPECT_EQ(r.rows[0].qpend, 4);
  EXPECT_DOUBLE_EQ(r.rows[0].mpend, 1);
  EXPECT_TRUE(r.serviceLines);
  // Only the first line has pieces available, so it alone is listed at the station.
  EXPECT_EQ(r.atStation.size(), 1u);
}

}  // namespace
}  // namespace didodevo::production
