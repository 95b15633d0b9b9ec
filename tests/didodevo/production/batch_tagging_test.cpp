// A production batch's rows tagged completed, put into a location and taken
// out of the batch, on a fixture folder.
#include "didodevo/production/windows/batch_tagging.h"

#include <gtest/gtest.h>

#include "didodevo/data/production/location.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "helpers/pel3dll/record_lock.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/support/two_at_once.h"

namespace didodevo::production {
namespace {

using runtime::Value;
using testing::AddTo;

// Batch 900 at cutting holds 1001 (2 pieces), 1002 (1) and 1003, whose
// piece was re-batched; it used 2 sheets of stock size 55 (5 in stock).
// Batch 901 at the furnace holds 1001 and 1002.
class BatchRows : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    ProductionFolder::SetUp();
    for (const peldll::TableDesc* d : {&PRODBAT::Description(), &LOCATION::Description(), &STOCKSIZE::Description(),
                                       &STORE::Description(), &STOCKLEVEL::Description()})
      folder_.Create(*d);
    AddItem(500, 1001, 2);
    AddItem(500, 1002, 1);
    AddItem(500, 1003, 1);
    Set(1001, "PRODBATCHC", 900);
    Set(1002, "PRODBATCHC", 900);
    Set(1003, "PRODBATCHC", 900);
    Set(1003, "PIECESRB", 1);
    Set(1001, "PRODBATCHT", 901);
    Set(1002, "PRODBATCHT", 901);
    PRODBAT b;
    AddTo(b, {{"PRODBATCH", 900.0}, {"STATIONREF", 10.0}, {"ITEMCODE1", 55.0}, {"USAGE1", 2.0}});
    AddTo(b, {{"PRODBATCH", 901.0}, {"STATIONREF", 30.0}});
    STOCKSIZE sizes;
    AddTo(sizes, {{"ITEMCODE", 55.0}, {"QUANTITY", 5.0}});
    LOCATION l;
    AddTo(l, {{"LOCREF", 7.0}, {"DESCRIPT", "Trolley 7"}});
  }
  static void Set(double delref, const char* column, double value) {
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref)) && d.table().lockRecord());
    ASSERT_TRUE(d.fieldPut(column, value) && d.table().commit().ok() && d.table().unlock());
  }
  static BatchTagResult Tag(double number) {
    PRODBAT b;
    EXPECT_TRUE(b.setOrder("ProdBatch") && b.seek(Value(number)));
    return TAGBATCH(b, false);
  }
  static bool Completed(double number) {
    PRODBAT b;
    EXPECT_TRUE(b.setOrder("ProdBatch") && b.seek(Value(number)));
    return b.fieldGet("COMPLETED").logic();
  }
  static double SizeQuantity() {
    STOCKSIZE s;
    EXPECT_TRUE(s.setOrder("ITEMCODE") && s.seek(Value(55.0)));
    return s.fieldGet("QUANTITY").number();
  }
};

TEST_F(BatchRows, ACuttingBatchIsCompletedAndItsSheetsBookedOnceEveryRowIsBooked) {
  const BatchTagResult r = Tag(900);
  EXPECT_EQ(r.rows, 3);
  EXPECT_EQ(r.booked, 2);
  EXPECT_EQ(r.done, 1) << "a row all re-batched has nothing to book";
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(r.usages, 1);
  EXPECT_TRUE(Completed(900));
  EXPECT_EQ(SizeQuantity(), 3);
  EXPECT_EQ(ItemNum(1001, "CSPROC"), 2);
  EXPECT_EQ(ItemNum(1002, "STATCURR"), 30);
  EXPECT_EQ(Count(10, 1003).records, 0) << "no booking of 0 pieces";
}

// A batch completed takes its sheets once: tagged again, or by two
// workstations at the same moment, the second finds it completed as held.
TEST_F(BatchRows, ACompletedBatchTakesItsSheetsOnce) {
  ASSERT_TRUE(Tag(900).completed);
  const BatchTagResult again = Tag(900);
  EXPECT_FALSE(again.completed);
  EXPECT_EQ(again.usages, 0);
  EXPECT_EQ(SizeQuantity(), 3) << "5 less the batch's 2 sheets, once";
}

TEST_F(BatchRows, TwoWorkstationsCompletingABatchAtOnceTakeItsSheetsOnce) {
  // Every row cut already: both go straight to the batch's stamp.
  for (const double delref : {1001.0, 1002.0}) {
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref)) && d.table().lockRecord());
    ASSERT_TRUE(d.fieldPut("CUTDATE", Value(runtime::Date::Today())) && d.table().commit().ok() && d.table().unlock());
  }
  const glass_testing::AtOnce r = glass_testing::TwoAtOnce(folder_.path(), [](int) {
    // However slowly the other's tag runs on a loaded machine: the wait is
    // not what this shows.
    pel3dll::SetLockPause({});
    pel3dll::SetLockWait(pel3dll::kServerLockWait);
    return Tag(900).completed ? std::string() : std::string("not completed");
  });
  EXPECT_EQ(r.done, 1) << r.told[0] << " / " << r.told[1];
  EXPECT_TRUE(Completed(900));
  EXPECT_EQ(SizeQuantity(), 3) << "5 less the batch's 2 sheets, once";
}

TEST_F(BatchRows, ARowNotBookedLeavesTheBatchOpenAndItsStock) {
  DELIVERY other;  // another workstation holds 1002
  ASSERT_TRUE(other.setOrder("DELREF") && other.seek(Value(1002.0)) && other.table().lockRecord());
  const BatchTagResult r = Tag(900);
  ASSERT_TRUE(other.table().unlock());
  EXPECT_EQ(r.booked, 1);
  EXPECT_FALSE(r.completed);
  EXPECT_FALSE(Completed(900));
  EXPECT_EQ(SizeQuantity(), 5) << "no sheets booked for a batch not done";
  EXPECT_EQ(ItemNum(1002, "CSPROC"), 0);
}

TEST_F(BatchRows, ABatchElsewhereThanCuttingIsTaggedButNotStamped) {
  Tag(900);
  const BatchTagResult r = Tag(901);
  EXPECT_EQ(r.booked, 2);
  EXPECT_FALSE(r.completed);
  EXPECT_FALSE(Completed(901));
  EXPECT_EQ(ItemNum(1001, "TSPROC"), 2);
}

TEST_F(BatchRows, ItemsGoOnlyIntoALocationThatExists) {
  EXPECT_EQ(TAGINTOLOCATION({1001, 1002}, 7), 2);
  EXPECT_EQ(ItemNum(1002, "LOCREF"), 7);
  EXPECT_EQ(TAGINTOLOCATION({1001}, 0), 0);
  EXPECT_TRUE(sink_.shown.empty());
  EXPECT_EQ(TAGINTOLOCATION({1001}, 8), 0);
  EXPECT_EQ(sink_.shown, std::vector<std::string>{"Location 8 Not Found - Cannot Tag"});
  EXPECT_EQ(ItemNum(1001, "LOCREF"), 7);
}

TEST_F(BatchRows, OnlyRowsNotYetCompletedLeaveTheBatch) {
  {
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(1001.0)) && d.table().lockRecord());
    ASSERT_TRUE(d.fieldPut("CUTDATE", Value(runtime::Date::Today())) && d.fieldPut("RACK", 4.0) &&
                d.table().commit().ok() && d.table().unlock());
  }
  Set(1002, "RACK", 4);
  EXPECT_EQ(REMOVEITEM({1001, 1002}, 10), 1);
  EXPECT_EQ(sink_.shown,
            std::vector<std::string>{"Item Already Tagged As Completed - Cannot Remove From Production Batch"});
  EXPECT_EQ(ItemNum(1001, "PRODBATCHC"), 900);
  EXPECT_EQ(ItemNum(1002, "PRODBATCHC"), 0);
  EXPECT_EQ(ItemNum(1002, "RACK"), 0);
  EXPECT_EQ(ItemNum(1002, "PRODBATCHT"), 901) << "its batch at another station stays";
}

}  // namespace
}  // namespace didodevo::production
