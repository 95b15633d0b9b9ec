// The repair of shared stock item codes on a fixture folder: every shared
// code, each size after the first re-coded from the counter, the rows that
// name them following where their product tells which size they meant, a
// table held elsewhere changing nothing, and the command's question.
#include <gtest/gtest.h>

#include "didodevo/commands/windows/utility_commands.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "peldll/tables/row_lock.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::commands {
namespace duplicate_items_test {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;

// Their codes run from 10000 to 10999, clear of the shared codes 77 and 1805 and of the new ones,
// which start at 5001.
constexpr long kFiller = 1000;  // sizes with codes of their own

// Two codes are shared in different ways. 77 belongs to three products with one size each, so a
// row's product tells which size it means. 1805 belongs to two sizes of the same product, where
// the product cannot tell them apart.
class DuplicateItems : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)guitest::App();
    for (const peldll::TableDesc* d :
         {&didodevo::STOCKSIZE::Description(), &didodevo::STOCKLVL::Description(), &didodevo::STORE::Description(),
          &didodevo::DELIVERYBASE::Description(), &didodevo::GCP::Description(), &didodevo::PITEMS::Description()}) {
      folder_.Create(*d);
    }
    didodevo::GCP gcp;
    // The counter holds the last code given, so the first new one is 5001.
    AddRow(gcp, {{"ITEMCODE", 5000}});
    didodevo::STOCKSIZE s;
    auto size = [&](long product, long code, long height) {
      return AddRow(s, {{"PRODUCTREF", product}, {"ITEMCODE", code}, {"HEIGHT", height}, {"WIDTH", 1000}});
    };
    // A braced list is evaluated from left to right, so the records are added in the order
    // written. The tests rely on that, as the first size of a shared code is the one that keeps
    // it.
    sizes_ = {size(3233, 1805, 2000), size(3233, 1805, 2400), size(10, 77, 1000),
              size(11, 77, 1000),     size(12, 77, 1000),     size(13, 90, 1000)};
    for (long i = 0; i < kFiller; ++i) size(20 + i % 50, 10000 + i, 500 + i % 1000);
    didodevo::STOCKLVL l;
    // Products 11 and 12 have a re-coded size and their rows follow it; product 10's size keeps
    // 77, so its row stays; product 3233 has both sizes of 1805, so its row is unsure.
    ledger_ = {AddRow(l, {{"PRODUCTREF", 11}, {"ITEMCODE", 77}}), AddRow(l, {{"PRODUCTREF", 12}, {"ITEMCODE", 77}}),
               AddRow(l, {{"PRODUCTREF", 10}, {"ITEMCODE", 77}}),
               AddRow(l, {{"PRODUCTREF", 3233}, {"ITEMCODE", 1805}})};
    didodevo::STORE m;
    move_ = AddRow(m, {{"PRODUCTREF", 11}, {"ITEMCODE", 77}});
    didodevo::DELIVERY d;
    items_ = {AddRow(d, {{"ORDER", 1}, {"PRODUCTREF", 12}, {"ITEMCODE", 77}}),
              AddRow(d, {{"ORDER", 1}, {"PRODUCTREF", 3233}, {"ITEMCODE", 1805}})};
    didodevo::PITEMS p;
    purchase_ = AddRow(p, {{"PREFNUM", 4}, {"PRODUCTREF", 11}, {"ITEMCODE", 77}, {"QUANT", 5}});
  }
  // Reads the code of a record in whichever table is named, through an object opened for the
  // purpose, so that a check does not depend on one used earlier.
  template <class T>
  static long Code(uint32_t rec) {
    T t;
    EXPECT_TRUE(t.goTo(rec));
    return static_cast<long>(t.fieldGet("ITEMCODE").number());
  }
  // No seek is needed, as SetUp gives this table a single row.
  static long Counter() {
    didodevo::GCP g;
    return static_cast<long>(g.fieldGet("ITEMCODE").number());
  }
  // Covers all the shared sizes but only a sample of the rows that name them: one ledger row and
  // the movement. The counter is included because a run that writes nothing must not use up codes
  // either.
  void ExpectAsBefore() {
    const long codes[] = {1805, 1805, 77, 77, 77, 90};
    for (size_t i = 0; i < sizes_.size(); ++i) EXPECT_EQ(Code<didodevo::STOCKSIZE>(sizes_[i]), codes[i]) << i;
    EXPECT_EQ(Code<didodevo::STOCKLVL>(ledger_[0]), 77);
    EXPECT_EQ(Code<didodevo::STORE>(move_), 77);
    EXPECT_EQ(Counter(), 5000);
  }

  windows_testing::FastLocks fast_;
  DataFolder folder_;
  std::vector<uint32_t> sizes_, ledger_, items_;
  uint32_t move_ = 0, purchase_ = 0;
};

TEST_F(DuplicateItems, EverySharedCodeIsMadeUniqueAndTheRowsFollowTheirSize) {
  const DuplicateFix plan = FixDuplicateItemCodes(false);
  // The codes are 77 and 1805. Two sizes of the first and one of the second need a new code, which
  // makes three.
  EXPECT_EQ(plan.codes, 2u);
  EXPECT_EQ(plan.recoded, 3u);
  // The five are two ledger rows, the movement, an order item and the purchase line. The unsure
  // two are the ledger row and the order item of product 3233. The ledger row of product 10 is in
  // neither count, since its code stays right.
  EXPECT_EQ(plan.references, 5u);
  EXPECT_EQ(plan.unsure, 2u);
  ExpectAsBefore();

  const DuplicateFix done = FixDuplicateItemCodes(true);
  ASSERT_TRUE(done.status.ok()) << done.status.message();
  EXPECT_EQ(done.recoded, 3u);
  EXPECT_EQ(done.references, 5u);
  // The values are read while the table is built, so it has to stand after the run. The new codes
  // also show the order of work: 77 is dealt with before 1805, although the sizes of 1805 were
  // added first.
  struct Case {
    const char* rule;
    long now, expected;
  } cases[] = {
      {"the first size of a shared code keeps it", Code<didodevo::STOCKSIZE>(sizes_[2]), 77},
      {"each other size gets a code of its own", Code<didodevo::STOCKSIZE>(sizes_[3]), 5001},
      {"... from the counter, in turn", Code<didodevo::STOCKSIZE>(sizes_[4]), 5002},
      {"the other product's duplicate too", Code<didodevo::STOCKSIZE>(sizes_[1]), 5003},
      {"the first 1805 stays", Code<didodevo::STOCKSIZE>(sizes_[0]), 1805},
      {"a code of one size is left", Code<didodevo::STOCKSIZE>(sizes_[5]), 90},
      {"a ledger row follows its product's size", Code<didodevo::STOCKLVL>(ledger_[0]), 5001},
      {"... each its own", Code<didodevo::STOCKLVL>(ledger_[1]), 5002},
      {"a row of the size that kept the code", Code<didodevo::STOCKLVL>(ledger_[2]), 77},
      {"a product with both sizes: unsure, kept", Code<didodevo::STOCKLVL>(ledger_[3]), 1805},
      {"a movement follows", Code<didodevo::STORE>(move_), 5001},
      {"an order item follows", Code<didodevo::DELIVERY>(items_[0]), 5002},
      {"an order item of a product with both sizes is kept", Code<didodevo::DELIVERY>(items_[1]), 1805},
      {"a purchase line follows", Code<didodevo::PITEMS>(purchase_), 5001},
      {"the counter holds the last code given", Counter(), 5003},
  };
  for (const Case& c : cases) EXPECT_EQ(c.now, c.expected) << c.rule;
  EXPECT_EQ(FixDuplicateItemCodes(false).codes, 0u) << "a second run finds nothing";
}

TEST_F(DuplicateItems, ARowHeldElsewhereStopsTheRepairBeforeAnyWrite) {
  didodevo::STORE other;
  // The row held is in a table that only refers to the codes. The sizes themselves are free, yet
  // they must stay as they are: re-coding them without the movement would leave it naming the
  // wrong size.
  ASSERT_TRUE(other.goTo(move_) && peldll::LockRow(other.table()));
  const DuplicateFix r = FixDuplicateItemCodes(true);
  ASSERT_TRUE(peldll::Release(other.table()));
  EXPECT_EQ(r.status.code(), xbase::Code::kLocked);
  EXPECT_NE(r.status.message().find("STORE"), std::string::npos) << r.status.message();
  ExpectAsBefore();
}

TEST_F(DuplicateItems, TheCommandAsksWithItsNumbers) {
  windows_testing::RecordingSink sink;
  sink.answer = false;
  EXPECT_FALSE(FixDuplicateStockItem().done);
  ASSERT_EQ(sink.questions.size(), 1u);
  EXPECT_EQ(sink.questions[0].text,
            "2 item codes are shared: 3 sizes will get a new code and 5 ledger, movement, order and purchase rows will "
            "follow; 2 rows name a product with two of the sizes and will keep the shared code. Confirm Fix?");
  // The numbers in the question come from counting alone, so after a no the folder is unchanged.
  ExpectAsBefore();
  sink.answer = true;
  EXPECT_EQ(FixDuplicateStockItem().told, "3 sizes given a new item code, 5 rows moved with them.");
  EXPECT_EQ(Counter(), 5003);
}

}  // namespace duplicate_items_test
}  // namespace didodevo::commands
