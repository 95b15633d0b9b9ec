// Order items gathered into optimiser jobs on a fixture folder: which job
// an item joins, the jobs made and numbered, and every job's totals equal
// to the sums of its items after items move.
#include "didodevo/production/batch_optimiser_jobs.h"

#include <gtest/gtest.h>

#include <map>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/production/optjob.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace {

using runtime::Value;
using testing::AddTo;

// Stock 7 and 8 are optimised (8 as 7), 9 is not; 7 is cut at 10, or at
// 30's own cutter 11 when toughened. Station 10 prepares for optimiser 3.
class OptimiserJobs : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    ProductionFolder::SetUp();
    // These three tables are not set up by the code of this fixture's base call alone, so they are
    // created before any record is added to them.
    for (const peldll::TableDesc* d : {&GLASS::Description(), &OPTJOB::Description(), &STOCK::Description()})
      folder_.Create(*d);
    // OPTJOB holds the last job number used, so the first job made in a test is 41. OPTIMISER 5 is
    // the fallback for a station that names no optimiser.
    GLASS g;
    AddTo(g, {{"OPTJOB", 40.0}, {"OPTIMISER", 5.0}});
    STOCK s;
    AddTo(s, {{"PRODUCTREF", 7.0},
              {"PRODUCT", "CLEAR FLOAT"},
              {"THICK", 6.0},
              {"OPTIMISE", true},
              {"STATIONREF", 10.0},
              {"STATIONT", 11.0}});
    AddTo(s, {{"PRODUCTREF", 8.0}, {"PRODUCT", "CLEAR FLOAT OFFCUT"}, {"OPTIMISE", true}, {"OPTREF", 7.0}});
    AddTo(s, {{"PRODUCTREF", 9.0}, {"PRODUCT", "MIRROR"}, {"OPTIMISE", false}});
    STATION st;
    ASSERT_TRUE(st.setOrder("reference") && st.seek(Value(10.0)) && st.table().lockRecord());
    ASSERT_TRUE(st.fieldPut("OPTIMISER", 3.0) && st.table().commit().ok() && st.table().unlock());
    // Station 11 is given no OPTIMISER, which is what lets a test see the fallback to 5.
    AddTo(st, {{"STATIONREF", 11.0}, {"DESCRIPT", "Tough Cutter"}, {"STATTYPE", "1"}, {"STATSEQ", 1.0}});
  }
  // A cutstat of 0 means that no cutting station is assigned yet, and a tough other than 0 makes
  // the item a toughened one.
  static void Item(double delref, double product, double cutstat, double pieces, double metres, double tough = 0) {
    DELIVERY d;
    AddTo(d, {{"ORDER", 500.0},
              {"DELREF", delref},
              {"PRODUCTREF", product},
              {"CUTSTAT", cutstat},
              {"TOUGHSTAT", tough},
              {"PIECES", pieces},
              {"METRES", metres}});
  }
  // Opens the tables anew for each call and places them as ADDOPTIMISERJOB expects: the list on
  // the item and the settings on their first record. The result is true when the item ends up in a
  // job.
  static bool Add(double delref) {
    DELIVERYLIST items;
    GLASS settings;
    OPTJOB jobs;
    EXPECT_TRUE(items.setOrder("DELREF") && items.seek(Value(delref)));
    EXPECT_TRUE(settings.goTop());
    return ADDOPTIMISERJOB(items, settings, jobs);
  }
  struct Job {
    double product = 0, station = 0, quantity = 0, metres = 0, optimiser = 0;
    std::string key;
  };
  static std::map<double, Job> Jobs() {
    std::map<double, Job> out;
    OPTJOB j;
    // Order 0 is the plain record sequence. An order such as PRODOPEN would leave out the closed
    // jobs that the tests also count. Deleted records are still visited, so the loop skips them
    // itself.
    EXPECT_TRUE(j.setOrder(0)) << "every job, closed ones too";
    for (j.goTop(); !j.eof(); j.skip()) {
      if (j.deleted()) continue;
      out[j.fieldGet("OPTJOB").number()] = {j.fieldGet("PRODUCTREF").number(), j.fieldGet("STATIONREF").number(),
                                            j.fieldGet("QUANTITY").number(),   j.fieldGet("METRES").number(),
                                            j.fieldGet("OPTIMISER").number(),  j.fieldGet("KEYCHR").text()};
    }
    return out;
  }
  static void Close(double job) {
    OPTJOB j;
    ASSERT_TRUE(j.setOrder("JOB") && j.seek(Value(job)) && j.table().lockRecord());
    ASSERT_TRUE(j.fieldPut("OPSTATUS", true) && j.table().commit().ok() && j.table().unlock());
  }
  // Every job's totals against a fresh sum over the items.
  void ExpectTotalsAreItemSums() {
    std::map<double, std::pair<double, double>> sums;
    DELIVERY d;
    for (d.goTop(); !d.eof(); d.skip()) {
      auto& s = sums[d.fieldGet("OPTJOB").number()];
      s.first += d.fieldGet("PIECES").number();
      s.second += d.fieldGet("METRES").number();
    }
    for (const auto& [number, job] : Jobs()) {
      EXPECT_EQ(job.quantity, sums[number].first) << "job " << number;
      EXPECT_NEAR(job.metres, sums[number].second, 0.005) << "job " << number;
    }
  }
};

TEST_F(OptimiserJobs, ItemsOfOneProductAndStationShareTheOpenJob) {
  // Items 1 and 2 meet in job 41 because stock 8 counts as 7: 2 + 3 pieces and 1.5 + 2.25 metres.
  Item(1, 7, 10, 2, 1.5);
  Item(2, 8, 10, 3, 2.25);  // optimised as 7
  Item(3, 9, 10, 1, 1);     // not optimised
  EXPECT_TRUE(Add(1));
  EXPECT_TRUE(Add(2));
  EXPECT_FALSE(Add(3));
  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  const Job& j = jobs.at(41);
  EXPECT_EQ(j.product, 7);
  EXPECT_EQ(j.station, 10);
  EXPECT_EQ(j.quantity, 5);
  EXPECT_NEAR(j.metres, 3.75, 0.005);
  EXPECT_EQ(j.key, "C") << "the cutting station's first letter";
  EXPECT_EQ(j.optimiser, 3) << "the station's optimiser";
  EXPECT_EQ(ItemNum(2, "OPTJOB"), 41);
  EXPECT_EQ(ItemNum(3, "OPTJOB"), 0);
  // An item whose stock is not optimised is passed over silently. False alone does not mean that
  // the user was told something.
  EXPECT_TRUE(sink_.shown.empty());
}

TEST_F(OptimiserJobs, AClosedJobTakesNoMoreAndAMovedItemLeavesItsOldTotals) {
  Item(1, 7, 10, 2, 1.5);
  Item(2, 7, 10, 4, 3);
  ASSERT_TRUE(Add(1) && Add(2));
  Close(41);
  {
    OPTJOB j;
    ASSERT_TRUE(j.setOrder("PRODOPEN"));
    EXPECT_FALSE(j.seek(Value(JobKey(7, 10)))) << "a closed job is not open";
  }
  // Job 41 held 2 + 4 pieces. Item 2 leaves it although it is closed, so 41 drops to 2 and the new
  // job 42 starts with 4.
  ASSERT_TRUE(Add(2)) << "put again: into a new job";
  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs.at(41).quantity, 2) << "the old job no longer counts item 2";
  EXPECT_EQ(jobs.at(42).quantity, 4);
  EXPECT_EQ(ItemNum(2, "OPTJOB"), 42);
  // Job 42 is still open, so the item stays in it. Adding the pieces again without first taking
  // them off would give 8.
  ASSERT_TRUE(Add(2)) << "put into the job it is in: counted once";
  EXPECT_EQ(Jobs().at(42).quantity, 4);
  ExpectTotalsAreItemSums();
}

TEST_F(OptimiserJobs, AnItemWithoutACuttingStationTakesItsStocksOrIsTold) {
  Item(1, 7, 0, 1, 1);
  Item(2, 7, 0, 1, 1, 30);  // toughened: its stock's toughened cutter
  // Stock 8 is optimised as 7, but the station is looked for on stock 8 itself. Station 10 of
  // stock 7 is not borrowed, so the item is refused.
  Item(3, 8, 0, 1, 1);      // stock 8 names no station
  ASSERT_TRUE(Add(1));
  EXPECT_EQ(ItemNum(1, "CUTSTAT"), 10);
  ASSERT_TRUE(Add(2));
  EXPECT_EQ(ItemNum(2, "CUTSTAT"), 11);
  const auto jobs = Jobs();
  // Same product, but stations 10 and 11, so the items cannot share a job.
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs.at(41).key, " ") << "the key of an item without a cutting station yet";
  EXPECT_EQ(jobs.at(42).optimiser, 5) << "a station without an optimiser: the branch's";
  EXPECT_FALSE(Add(3));
  ASSERT_EQ(sink_.shown.size(), 1u);
  EXPECT_NE(sink_.shown[0].find(" Cannot Be Optimised - Cutting Station Not Assigned"), std::string::npos);
  EXPECT_EQ(ItemNum(3, "OPTJOB"), 0);
}

// A job that cannot be numbered is no job: the item is not linked and the
// answer is false, so no caller stamps the order optimised.
TEST_F(OptimiserJobs, AJobThatCannotBeNumberedLeavesEverythingAsItWas) {
  {
    GLASS g;
    ASSERT_TRUE(g.goTop() && g.table().lockRecord());
    // The next number would be 100000, one digit more than the counter holds here, and no job can
    // be made.
    ASSERT_TRUE(g.fieldPut("OPTJOB", 99999.0) && g.table().commit().ok() && g.table().unlock());
  }
  Item(1, 7, 10, 2, 1.5);
  EXPECT_FALSE(Add(1));
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(ItemNum(1, "OPTJOB"), 0);
  EXPECT_FALSE(sink_.shown.empty()) << "the refusal is told";
}

TEST(JobKey, ProductThenStationRightAligned) {
  // The product takes 4 characters and the station 6. The fixed widths keep pairs apart that would
  // otherwise run together: product 1 with station 23 and product 12 with station 3 would both
  // read 123.
  EXPECT_EQ(JobKey(7, 10), "   7    10");
  EXPECT_EQ(JobKey(1234, 123456), "1234123456");
}

}  // namespace
}  // namespace didodevo::production
