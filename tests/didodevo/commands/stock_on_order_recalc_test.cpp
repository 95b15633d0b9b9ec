// ReCalculate Stock On Order Totals on a fixture folder of a few thousand
// sizes: a table of sizes and the quantity each ends with, a size held on
// another workstation named and left while the others change, a stop half
// way, and the command's question, right and report.
#include <gtest/gtest.h>

#include "didodevo/commands/windows/stock_on_order_recalc.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/stock/stock_size.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/tables/row_lock.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::commands {
namespace stock_on_order_recalc_test {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;
using runtime::Date;

// Checks RecalcStockOnOrder, and the command that asks before it, by giving sizes a wrong ONORDER
// and comparing it after a run with the sum of their open PITEMS lines. kCases drives both the
// rows SetUp writes and the results expected, and recs_ ties each case to its record. The tests
// name cases by position, so their order matters. The filler sizes are walked without being
// changed.
constexpr long kFiller = 2000;  // sizes with nothing on order and 0 already

struct SizeCase {
  long itemCode;
  double before;                               // ONORDER before the run
  std::vector<std::pair<double, bool>> lines;  // QUANT, received
  double after;
  const char* rule;
};

// Five of the six change; 104 already holds its 12. Code 0 has a line of 4 under the same code,
// yet ends at 0.
const SizeCase kCases[] = {
    {101, 0, {{10, false}, {5, false}}, 15, "the open lines are summed"},
    {102, 40, {}, 0, "no open line gives 0"},
    {103, 9, {{7, true}, {3, false}}, 3, "a received line never counts"},
    {104, 12, {{12, false}}, 12, "already right: not written"},
    {0, 5, {{4, false}}, 0, "a size without an item code has nothing on order"},
    {105, 0, {{99999, false}, {99999, false}}, 199998, "lines of several orders add up"},
};

class OnOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)guitest::App();
    xbase::SetDeletedHidden(true);
    folder_.Create(didodevo::STOCKSIZE::Description());
    folder_.Create(didodevo::PITEMS::Description());
    didodevo::STOCKSIZE sizes;
    didodevo::PITEMS lines;
    // Goes up by one for each case, so no two sizes of product 7 have the same measurements.
    long width = 100;
    for (const SizeCase& c : kCases) {
      recs_.push_back(AddRow(
          sizes,
          {{"PRODUCTREF", 7}, {"HEIGHT", 1000}, {"WIDTH", width++}, {"ITEMCODE", c.itemCode}, {"ONORDER", c.before}}));
      for (const auto& [quant, received] : c.lines) {
        // An open line is one whose RECDATE is blank; any date there marks it as received.
        AddRow(lines, {{"PREFNUM", 1},
                       {"ITEMCODE", c.itemCode},
                       {"QUANT", quant},
                       {"RECDATE", received ? runtime::Value(Date::FromYmd(2026, 3, 1)) : runtime::Value(Date())}});
      }
    }
    for (long i = 0; i < kFiller; ++i) {
      // Height and width together differ for each row: 1 x 0 for the first, 2 x 999 for the last.
      // Codes start at 1000, clear of those in kCases, and no order line uses them.
      AddRow(sizes, {{"PRODUCTREF", 8}, {"HEIGHT", 1 + i / 1000}, {"WIDTH", i % 1000}, {"ITEMCODE", 1000 + i}});
    }
  }
  void TearDown() override { xbase::SetDeletedHidden(false); }
  static double OnOrder(uint32_t rec) { return didodevo::testing::StoredNumber<didodevo::STOCKSIZE>(rec, "ONORDER"); }

  windows_testing::FastLocks fast_;
  DataFolder folder_;
  // Record numbers in the order of kCases: recs_[i] is the size of kCases[i].
  std::vector<uint32_t> recs_;
};

TEST_F(OnOrderTest, EachSizeGetsTheSumOfItsOpenLines) {
  const OnOrderCounts plan = RecalcStockOnOrder(false);
  ASSERT_TRUE(plan.status.ok()) << plan.status.message();
  EXPECT_EQ(plan.walked, std::size(kCases) + kFiller);
  EXPECT_EQ(plan.changed, 5u);
  EXPECT_EQ(OnOrder(recs_[0]), 0) << "counting writes nothing";
  const OnOrderCounts done = RecalcStockOnOrder(true);
  ASSERT_TRUE(done.status.ok()) << done.status.message();
  EXPECT_EQ(done.changed, 5u);
  EXPECT_TRUE(done.held.empty());
  for (size_t i = 0; i < std::size(kCases); ++i) EXPECT_EQ(OnOrder(recs_[i]), kCases[i].after) << kCases[i].rule;
  EXPECT_EQ(RecalcStockOnOrder(false).changed, 0u) << "a second run changes nothing";
}

TEST_F(OnOrderTest, ASizeHeldElsewhereIsNamedAndLeftWhileTheOthersChange) {
  didodevo::STOCKSIZE other;
  // Holds the first size, so the changes expected after it also show that the run went on past a
  // held row.
  ASSERT_TRUE(other.goTo(recs_[0]) && peldll::LockRow(other.table()));
  const OnOrderCounts done = RecalcStockOnOrder(true);
  ASSERT_TRUE(peldll::Release(other.table()));
  EXPECT_EQ(done.held, (std::vector<std::string>{"Item Code 101"}));
  // One fewer than the five a free run changes.
  EXPECT_EQ(done.changed, 4u);
  EXPECT_EQ(OnOrder(recs_[0]), 0);
  EXPECT_EQ(OnOrder(recs_[1]), 0);
  EXPECT_EQ(OnOrder(recs_[2]), 3);
}

// ONORDER holds six digits: a total wider than that is refused, not cut.
TEST_F(OnOrderTest, ATotalTooWideForItsColumnIsNamedAndLeft) {
  didodevo::PITEMS lines;
  // The ten lines alone make 999990, which still fits six digits. The open 10 and 5 of the case
  // bring it to 1000005, which does not.
  for (int i = 0; i < 10; ++i) AddRow(lines, {{"PREFNUM", 2}, {"ITEMCODE", 101}, {"QUANT", 99999}});
  const OnOrderCounts done = RecalcStockOnOrder(true);
  EXPECT_EQ(done.held, (std::vector<std::string>{"Item Code 101"}));
  EXPECT_EQ(OnOrder(recs_[0]), 0);
  EXPECT_EQ(OnOrder(recs_[1]), 0) << "the others change";
  EXPECT_EQ(OnOrder(recs_[2]), 3);
}

TEST_F(OnOrderTest, AStopKeepsTheSizesDoneAndLeavesTheRest) {
  int calls = 0;
  // The third call returns false, so two sizes are walked and the third keeps its 9.
  const OnOrderCounts done = RecalcStockOnOrder(true, [&] { return ++calls <= 2; });
  EXPECT_TRUE(done.stopped);
  EXPECT_EQ(done.walked, 2u);
  EXPECT_EQ(OnOrder(recs_[0]), 15);
  EXPECT_EQ(OnOrder(recs_[1]), 0);
  EXPECT_EQ(OnOrder(recs_[2]), 9);
}

TEST_F(OnOrderTest, TheCommandAsksWithItsNumbersNeedsTheStockRightAndTells) {
  windows_testing::RecordingSink sink;
  {
    // Kept to this block so that the limited rights end with it and the next call gets as far as
    // its question.
    peldll::CorvanAppBase app;
    app.nSecurity = 0x2;
    EXPECT_FALSE(RecalcStockOnOrderCommand(nullptr).done);
    EXPECT_TRUE(sink.saw("You Do Not Have Access To The Stock Module"));
  }
  sink.answer = false;
  EXPECT_FALSE(RecalcStockOnOrderCommand(nullptr).done);
  ASSERT_EQ(sink.questions.size(), 1u);
  EXPECT_EQ(sink.questions[0].caption, "Re-Calculate Stock On Order");
  // 2006 is the six cases plus the 2000 fillers.
  EXPECT_EQ(sink.questions[0].text, "Confirm Re-Calculate? 5 stock sizes of 2006 will get a new quantity on order.");
  // Still the starting value: the numbers in the question come from counting, and a declined
  // question writes nothing.
  EXPECT_EQ(OnOrder(recs_[0]), 0);
  sink.answer = true;
  const OnOrderAnswer a = RecalcStockOnOrderCommand(nullptr);
  EXPECT_TRUE(a.done);
  EXPECT_EQ(a.told, "5 stock sizes given a new quantity on order.");
  EXPECT_EQ(OnOrder(recs_[0]), 15);
}

}  // namespace stock_on_order_recalc_test
}  // namespace didodevo::commands
