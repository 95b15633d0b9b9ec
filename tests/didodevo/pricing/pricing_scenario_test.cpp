// Pricing as the price book's keeper meets it: the supplier's rise of 5%
// taken into every clear sheet of department 3 by the global stock price
// update, then the block prices' second level raised 10%, then the
// department's items raised again by a dollar. Each step is a row: what the
// keeper does and what a sheet's price book then shows.
//
// The folder has a history: a sheet of department 4 and an item of another
// type stand beside them, which no step takes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/price_book.h"
#include "didodevo/pricing/windows/price_book_run.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::pricing {
namespace pricing_scenario_test {

using didodevo::testing::AddRow;

struct Figures {
  double purchase, margin;  // the first sheet's purchase price and margin value
  double block2;            // its block price at level 2
  double otherPurchase;     // the sheet of department 4
  std::string summary;      // the run's closing message
};

class PricingScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Create(didodevo::STOCK::Description());
    folder_.Create(didodevo::GCP::Description());
    didodevo::GCP gcp;
    AddRow(gcp, {{"STOCKMART", -150.0},
                 {"STOCKMAR1", 5.0},
                 {"STOCKMAR2", 10.0},
                 {"STROUNDUP", 3.0},
                 {"STOCKXCUT", std::string("2")},
                 {"STOCKXWAS", std::string("1")},
                 {"STOCKXMAR", std::string("2")},
                 {"STOCKXMAN", std::string("1")},
                 {"STOCKXPRO", std::string("2")},
                 {"STOCKPROL", true},
                 {"STOCKXTOU", std::string("1")},
                 {"STOCKTOUL1", true},
                 {"STOCKXBLO", std::string("3")},
                 {"STOCKXSIZ", std::string("1")}});
    didodevo::STOCK s;
    first_ = AddRow(s, {{"PRODUCTREF", 1.0},
                        {"TYPE", 1.0},
                        {"PRODUCT", std::string("Clear 4mm")},
                        {"DEPART", 3.0},
                        {"PURCHASE", 20.0},
                        {"CUTTINGPC", 10.0},
                        {"WASTE", 2.0},
                        {"MARGINPC", 50.0},
                        {"BLOCKVAL20", 60.0}});
    AddRow(s, {{"PRODUCTREF", 2.0},
               {"TYPE", 1.0},
               {"PRODUCT", std::string("Clear 6mm")},
               {"DEPART", 3.0},
               {"PURCHASE", 30.0},
               {"BLOCKVAL20", 80.0}});
    other_ = AddRow(s, {{"PRODUCTREF", 3.0},
                        {"TYPE", 1.0},
                        {"PRODUCT", std::string("Grey 4mm")},
                        {"DEPART", 4.0},
                        {"PURCHASE", 25.0}});
    AddRow(
        s,
        {{"PRODUCTREF", 9.0}, {"TYPE", 5.0}, {"PRODUCT", std::string("Hinge")}, {"DEPART", 3.0}, {"PURCHASE", 10.0}});
  }
  Figures Now(const StockRunOutcome& run) {
    Figures f{};
    didodevo::STOCK s;
    EXPECT_TRUE(s.goTo(first_));
    const StockPrices p = ReadStockPrices(s);
    f.purchase = p.cost.purchase;
    f.margin = p.cost.margin.unit;
    f.block2 = p.kind(StockKind::kBlocks)[1].unit;
    EXPECT_TRUE(s.goTo(other_));
    f.otherPurchase = ReadStockPrices(s).cost.purchase;
    f.summary = run.Summary();
    return f;
  }

  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
  uint32_t first_ = 0, other_ = 0;
};

TEST_F(PricingScenario, ARiseThenTheBlocksThenADollar) {
  StockScope department;
  department.stockType = 1;
  department.department = 3;
  StockRunOutcome run;
  const struct {
    const char* step;
    std::function<void()> act;
    Figures after;
  } steps[] = {
      {"take the supplier's 5% rise into department 3's sheets",
       [&] {
         GlobalStockEntries e;
         e.purchasePercent = 5;
         run = RunGlobalStockUpdate(e, department);
       },
       // The margin follows the purchase price; the blocks keep their price.
       {21.00, 36.15, 60.00, 25.00, "2 stock items changed, 0 unchanged."}},
      {"raise the blocks' second level 10%",
       [&] {
         GlobalStockEntries e;
         e.percent[static_cast<int>(StockKind::kBlocks)][1] = 10;
         run = RunGlobalStockUpdate(e, department);
       },
       {21.00, 36.15, 66.00, 25.00, "2 stock items changed, 0 unchanged."}},
      {"raise the purchase price a dollar",
       [&] {
         GlobalStockEntries e;
         e.purchaseDollar = 1;
         run = RunGlobalStockUpdate(e, department);
       },
       {22.00, 36.30, 66.00, 25.00, "2 stock items changed, 0 unchanged."}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    if (HasFatalFailure()) return;
    const Figures f = Now(run);
    EXPECT_DOUBLE_EQ(f.purchase, s.after.purchase);
    EXPECT_DOUBLE_EQ(f.margin, s.after.margin);
    EXPECT_DOUBLE_EQ(f.block2, s.after.block2);
    EXPECT_DOUBLE_EQ(f.otherPurchase, s.after.otherPurchase);
    EXPECT_EQ(f.summary, s.after.summary);
  }
}

}  // namespace pricing_scenario_test
}  // namespace didodevo::pricing
