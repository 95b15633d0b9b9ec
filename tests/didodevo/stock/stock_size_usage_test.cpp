// The stock size usage over a period and the re-order quantities saved
// from it: usage by month from the ledger with the pieces' real areas
// (a 1200 x 800 sheet is 0.96 m2, not 0), the department filter, the
// re-order rule as a table of cases, and the save refused without lead
// times, passing over a size held elsewhere; and the receipts of the
// sheet sizes, read without posting the ledger again.
#include "didodevo/stock/stock_size_usage.h"

#include <gtest/gtest.h>

#include "tests/didodevo/stock/stock_fixture.h"

namespace didodevo::stock {
namespace {

using namespace stock_testing;

// The cases pin the rule down. With an average of 10, a lead time of 4, a margin of 2 and a
// maximum of 8, the minimum is 10 x 4 = 40, the maximum 10 x 8 = 80 and the re-order point 40 + 2
// = 42. The expected values stand in the order average, minimum, maximum, re-order point.
TEST(ReorderLevelsRule, FromTheWeeklyAverageAndTheLeadTimes) {
  // The average is rounded to a whole number before it is multiplied: 9.5 becomes 10 and gives a
  // minimum of 40, not 38. An average of 0.4 becomes 0, so only the margin of 2 is left as the
  // re-order point.
  const struct {
    double ave, lead, margin, maximum;
    ReorderLevels expected;
  } cases[] = {
      {10, 4, 2, 8, {10, 40, 80, 42}},  // the margin is added in units, not multiplied
      {9.5, 4, 2, 8, {10, 40, 80, 42}},
      {0.4, 4, 2, 8, {0, 0, 0, 2}},
      {3, 1, 1, 2, {3, 3, 6, 4}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReorderFor(c.ave, c.lead, c.margin, c.maximum), c.expected) << c.ave;
  }
}

// One item of department 2 with two sheet sizes: item code 11 of 1.2 x 0.8 = 0.96 m2 and item code
// 12 of 2.44 x 1.83 = 4.4652 m2. The tests rely on these areas and on the ledger rows below, so a
// changed row changes the expected totals.
class StockSizeUsageRun : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.AddStock({{"PRODUCTREF", 3.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear Float")}, {"DEPART", 2.0}});
    data_.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 3.0}, {"ITEMCODE", 11.0}, {"HEIGHT", 1200.0}, {"WIDTH", 800.0}});
    data_.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 3.0}, {"ITEMCODE", 12.0}, {"HEIGHT", 2440.0}, {"WIDTH", 1830.0}});
    // Pieces out, cut and broken count as usage, pieces in do not. The two March 2026 rows of size
    // 11 must be summed into one month although another size's row stands between them.
    const struct {
      double item;
      runtime::Date date;
      double out, cut, broken, in, price;
    } rows[] = {
        {11, runtime::Date::FromYmd(2026, 3, 4), 3, 2, 0, 0, 25},
        {11, runtime::Date::FromYmd(2025, 3, 9), 7, 0, 0, 0, 25},   // before the period
        {11, runtime::Date::FromYmd(2026, 5, 1), 0, 0, 0, 40, 25},  // receipts only: no usage
        {12, runtime::Date::FromYmd(2026, 7, 20), 0, 0, 1, 0, 10},
        {11, runtime::Date::FromYmd(2026, 3, 28), 1, 0, 0, 0, 25},
    };
    didodevo::STOCKLVL ledger;
    for (const auto& r : rows) {
      AddRow(ledger, {{"PRODUCTREF", 3.0},
                      {"ITEMCODE", r.item},
                      {"LEVELDATE", r.date},
                      {"STOCKOUT", r.out},
                      {"STOCKCUT", r.cut},
                      {"STOCKBREAK", r.broken},
                      {"STOCKIN", r.in},
                      {"STOCKPRICE", r.price}});
    }
  }
  // The whole of 2026. The two filters left empty exclude nothing, which is why the item of
  // department 2 is found with this period alone.
  SizeUsageCriteria Year() const {
    return {runtime::Date::FromYmd(2026, 1, 1), runtime::Date::FromYmd(2026, 12, 31), {}, {}};
  }
  StockFolder data_;
  windows_testing::RecordingSink sink_;
};

TEST_F(StockSizeUsageRun, UsageByMonthWithRealAreas) {
  const std::vector<SizeUsageRow> rows = StockSizeUsage(Year());
  ASSERT_EQ(rows.size(), 2u);
  const SizeUsageRow& small = rows[0];
  EXPECT_EQ(small.itemCode, 11);
  EXPECT_EQ(small.length, 1200);
  EXPECT_EQ(small.unittot, 6) << "3 out + 2 cut + 1 out, March of this year only";
  // The months count from 0, so index 2 is March and index 6 further down is July.
  EXPECT_EQ(small.unit[2], 6);
  EXPECT_DOUBLE_EQ(small.voltot, 5.76) << "6 x 0.96 m2";
  EXPECT_DOUBLE_EQ(small.valtot, 144) << "5.76 m2 at 25";
  // The 365 days hold 52 whole weeks, and 6 / 52 = 0.1154 is rounded to two decimals.
  EXPECT_DOUBLE_EQ(small.aveUnit, 0.12) << "6 over 52 whole weeks";
  // One broken piece of 4.4652 m2: breakage alone is enough to give a size its usage.
  EXPECT_DOUBLE_EQ(rows[1].voltot, 4.4652);
  EXPECT_EQ(rows[1].unit[6], 1) << "July";

  SizeUsageCriteria other = Year();
  other.departments = {1};
  EXPECT_TRUE(StockSizeUsage(other).empty()) << "the item is of department 2";
  int asked = 0;
  // The callback returns true to go on. Its first call makes asked 1, and 1 < 1 is false, so the
  // run ends there and returns no rows, not even partial ones.
  EXPECT_TRUE(StockSizeUsage(Year(), [&] { return ++asked < 1; }).empty()) << "stopped at once";
}

// The rows are built by hand, so only the item code and the weekly average matter to the save. Of
// the three, one can be written and two are passed over, each for a different reason.
TEST_F(StockSizeUsageRun, TheSaveWritesTheLevelsOrIsRefused) {
  std::vector<SizeUsageRow> rows(3);
  rows[0].itemCode = 11;
  rows[0].aveUnit = 10;
  rows[1].itemCode = 12;
  rows[1].aveUnit = 0.3;  // a whole average of 0
  rows[2].itemCode = 99;  // no such size
  rows[2].aveUnit = 5;

  // A margin of 0 counts as not set, and that one zero refuses the whole save although the other
  // two values are there.
  data_.Settings({{"STLEADTIME", 4.0}, {"STMARGIN", 0.0}, {"STMAXIMUM", 8.0}});
  EXPECT_TRUE(SaveWeeklyAverages(rows).refused);
  EXPECT_TRUE(sink_.saw(kLeadTimesNotSet));

  // Only the margin is given again. The minimum of 40 and the maximum of 80 expected below need
  // the lead time of 4 and the maximum of 8 still in force from the first call.
  data_.Settings({{"STMARGIN", 2.0}});
  const ReorderSave saved = SaveWeeklyAverages(rows);
  EXPECT_FALSE(saved.refused);
  EXPECT_EQ(saved.written, 1);
  EXPECT_EQ(saved.passedOver, 2);
  didodevo::STOCKSIZE sizes;
  ASSERT_TRUE(sizes.setOrder("ITEMCODE") && sizes.seek(runtime::Value(11.0)));
  EXPECT_EQ(Num(sizes, "WEEKAVE"), 10);
  EXPECT_EQ(Num(sizes, "MINQTY"), 40);
  EXPECT_EQ(Num(sizes, "REORDER"), 42);
  EXPECT_EQ(Num(sizes, "MAXQTY"), 80);

  // A size held elsewhere keeps its levels; the rest go on.
  rows[0].aveUnit = 20;
  // The lock falls on the row of item code 11, because sizes still stands there from the seek
  // above. Moving that table in between would hold another size, and the average of 20 would be
  // written.
  ASSERT_TRUE(peldll::LockRow(sizes.table()));
  EXPECT_EQ(SaveWeeklyAverages(rows).written, 0);
  ASSERT_TRUE(peldll::Release(sizes.table()));
  // A newly opened table reads the levels from the file, so the check does not depend on what
  // sizes read before the second save.
  didodevo::STOCKSIZE reread;
  ASSERT_TRUE(reread.setOrder("ITEMCODE") && reread.seek(runtime::Value(11.0)));
  EXPECT_EQ(Num(reread, "WEEKAVE"), 10);
}

// The receipts come from the movements, not from the ledger: the 40 pieces in of May in the set-up
// do not appear in the expected total of 12.
TEST_F(StockSizeUsageRun, PurchasingListsTheSheetSizesReceiptsAndChangesNothing) {
  data_.AddStock({{"PRODUCTREF", 4.0}, {"TYPE", 2.0}, {"PRODUCT", std::string("Silicone")}});
  data_.AddTo("PRODUCT2.dbf", {{"PRODUCTREF", 4.0}, {"ITEMCODE", 21.0}, {"HEIGHT", 1.0}, {"WIDTH", 1.0}});
  {
    // A quantity of 5 agrees with none of the receipts or balances below, so a run that posted
    // anything would show. The row is locked before the field is put and released after it.
    didodevo::STOCKSIZE sizes;
    ASSERT_TRUE(sizes.setOrder("ITEMCODE") && sizes.seek(runtime::Value(11.0)));
    ASSERT_TRUE(peldll::LockRow(sizes.table()));
    ASSERT_TRUE(sizes.fieldPut("QUANTITY", runtime::Value(5.0)));
    ASSERT_TRUE(peldll::Release(sizes.table()));
  }
  const struct {
    double item;
    runtime::Date date;
    double quantity, rate;
  } receipts[] = {{11, runtime::Date::FromYmd(2026, 7, 2), 10, 20},
                  {11, runtime::Date::FromYmd(2025, 7, 5), 4, 20},  // before the period
                  {11, runtime::Date::FromYmd(2026, 7, 20), 2, 20},
                  {11, runtime::Date::FromYmd(2027, 1, 3), 9, 20},  // after it
                  {21, runtime::Date::FromYmd(2026, 7, 2), 6, 1}};
  didodevo::STORE store;
  for (const auto& r : receipts) {
    AddRow(store, {{"PRODUCTREF", r.item == 21 ? 4.0 : 3.0},
                   {"ITEMCODE", r.item},
                   {"MOVETYPE", 1.0},
                   {"MOVEDATE", r.date},
                   {"MOVETIME", std::string("09:00:00")},
                   {"QUANTITY", r.quantity},
                   {"STOCKRATE", r.rate}});
  }
  didodevo::STOCKLVL ledger;
  // Two balances around the end of the period: 37 on 30 December is the latest one known on 1
  // January 2027, and the 50 of February must not be taken in its place.
  AddRow(ledger, {{"PRODUCTREF", 3.0},
                  {"ITEMCODE", 11.0},
                  {"LEVELDATE", runtime::Date::FromYmd(2026, 12, 30)},
                  {"STOCKBAL", 37.0}});
  AddRow(
      ledger,
      {{"PRODUCTREF", 3.0}, {"ITEMCODE", 11.0}, {"LEVELDATE", runtime::Date::FromYmd(2027, 2, 1)}, {"STOCKBAL", 50.0}});

  const std::vector<PurchasingRow> rows = StockPurchasing(Year());
  ASSERT_EQ(rows.size(), 2u) << "both sheet sizes, not the units item";
  const PurchasingRow& r = rows[0];
  EXPECT_EQ(r.itemCode, 11);
  EXPECT_EQ(r.unittot, 12);
  EXPECT_EQ(r.unit[6], 12) << "July";
  EXPECT_DOUBLE_EQ(r.voltot, 11.52) << "12 x 0.96 m2";
  // 11.52 m2 at the rate of 20 from the movements, not at the 25 in the ledger rows.
  EXPECT_DOUBLE_EQ(r.valtot, 230.4);
  // 12 pieces over the 12 months of the period, not over the single month that has receipts.
  EXPECT_DOUBLE_EQ(r.monthlyAverage, 1);
  EXPECT_EQ(r.balanceAfter, 37) << "the balance on the day after the period";
  EXPECT_EQ(rows[1].unittot, 0) << "a size without receipts: a row of zeros";
  EXPECT_EQ(rows[1].balanceAfter, 0);
  didodevo::STOCKSIZE sizes;
  ASSERT_TRUE(sizes.setOrder("ITEMCODE") && sizes.seek(runtime::Value(11.0)));
  EXPECT_EQ(Num(sizes, "QUANTITY"), 5) << "read only: the size is not posted again";
}

}  // namespace
}  // namespace didodevo::stock
