// The re-price of manufactured stock on a fixture folder: a table of
// products and what each costs after it, the run refused by a row held on
// another workstation, a stop half way, a run killed between its commits
// and mended by the next, and the command's question and right.
#include <gtest/gtest.h>

#include <map>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "didodevo/commands/windows/stock_commands.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/tables/row_lock.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::commands {
namespace stock_commands_test {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;

// Checks RepriceManufactured, and the command that asks before running it, against tables small
// enough to work out by hand. The fixture writes products, component lines and service lines whose
// costs are wrong, plus a block of products already right; Cases() and services_ hold what they
// must cost after a run. Each test then reads the tables back through helpers that open them
// afresh, and compares with the expected costs or with the starting ones. Rows are linked by
// PRODUCTREF, P2REF and DELREF, so a change to a row in Build must be followed in the expected
// costs and in the counts the tests name.
constexpr long kFiller = 400;  // made-up products already costed right

// A made-up product and the costs the re-price gives it and its lines.
struct Product {
  long ref;
  double purchase;                  // after the run
  std::map<long, double> lines;     // component DELREF -> COST after
  std::map<long, double> services;  // service row's record -> COST after (filled in SetUp)
  // Shown through SCOPED_TRACE when one of the product's checks fails.
  const char* rule;
};

class StockReprice : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)guitest::App();
    // Set before the tables are built and put back to false in TearDown, so it does not carry over
    // into other fixtures of the same program.
    xbase::SetDeletedHidden(true);
    Build(folder_);
  }
  // Makes the three tables in folder (the data folder now) and the rows.
  void Build(const DataFolder& folder) {
    // Build runs again for each folder of the killed-run test; records of an earlier build must
    // not stay among the expected ones.
    services_.clear();
    folder.Create(didodevo::STOCK::Description());
    folder.Create(didodevo::CONSTRUC::Description());
    folder.Create(didodevo::DELSERV::Description());
    didodevo::STOCK s;
    // Components' stock: by area, by units, by length, by weight.
    AddRow(s, {{"PRODUCTREF", 10},
               {"TYPE", 1},
               {"PRODTYPE", 1},
               {"PURCHASE", 20.0},
               {"CUTTING", 2.0},
               {"WASTE", 1.0},
               {"MANUF", 3.0},
               {"MANT", 5.0},
               {"PRODUCT", std::string("CLEAR FLOAT")}});
    AddRow(s, {{"PRODUCTREF", 11}, {"TYPE", 2}, {"PRODTYPE", 2}, {"PURCHASE", 4.0}, {"PRODUCT", std::string("HINGE")}});
    AddRow(s,
           {{"PRODUCTREF", 12}, {"TYPE", 4}, {"PRODTYPE", 3}, {"PURCHASE", 10.0}, {"PRODUCT", std::string("ANGLE")}});
    AddRow(s,
           {{"PRODUCTREF", 13}, {"TYPE", 2}, {"PRODTYPE", 4}, {"PURCHASE", 99.0}, {"PRODUCT", std::string("PUTTY")}});
    // The prices given to 100 to 104 all differ from the ones expected after the run, so a product
    // the run misses is noticed.
    auto made = [&](long ref, double purchase) {
      AddRow(s, {{"PRODUCTREF", ref},
                 {"TYPE", 3},
                 {"PURCHASE", purchase},
                 {"PRODUCT", std::string("UNIT ") + std::to_string(ref)}});
    };
    didodevo::CONSTRUC c;
    // delref has to be unique to the line: service rows find their line by it, and LineCost
    // returns the first line that carries it.
    auto line = [&](long product, long p2ref, long pieces, long length, long width, bool tough, long delref,
                    double cost) {
      AddRow(c, {{"PRODUCTREF", product},
                 {"P2REF", p2ref},
                 {"PIECES", pieces},
                 {"LENGTH", length},
                 {"WIDTH", width},
                 {"TOUGHENED", tough},
                 {"DELREF", delref},
                 {"COST", cost}});
    };
    didodevo::DELSERV d;
    // Returns the new row's record number, the key under which services_ keeps the cost expected
    // after the run.
    auto service = [&](long delref, double servcost, double units, double cost) {
      return AddRow(d, {{"DELREF", delref}, {"SERVCOST", servcost}, {"UNITS", units}, {"COST", cost}});
    };
    made(100, 1.0);
    // The 26 is PURCHASE 20 + CUTTING 2 + WASTE 1 + MANUF 3. The two pieces make 1.0 m2, so the
    // line costs 26 + 6 = 32.
    line(100, 10, 2, 1000, 500, false, 501, 0);  // 2 x 1.0 x 0.5 m2 at 26 + the service 6
    line(100, 11, 3, 0, 0, false, 502, 0);       // 3 units at 4
    // 1.5 x 2 units = 3 for a piece, and the line has 2 pieces: 6.
    services_[service(501, 1.5, 2, 0)] = 6;
    made(101, 1.0);
    // Toughened counts MANT 5 in place of MANUF 3: 20 + 2 + 1 + 5 = 28, and 0.96 x 28 = 26.88.
    line(101, 10, 1, 1200, 800, true, 511, 0);  // 0.96 m2 toughened at 28
    line(101, 12, 2, 2500, 0, false, 512, 0);   // 5 m at 10
    made(102, 55.0);                            // no components
    made(103, 1.0);
    line(103, 13, 2, 0, 0, false, 531, 3);  // sold by weight: only its services
    services_[service(531, 4, 1, 0)] = 8;
    services_[service(531, 2, 0, 7)] = 0;  // no units: no charge
    made(104, 9.0);
    // The 17 stays on the line but is not added to the product, whose price goes from 9 to 0.
    line(104, 999, 1, 0, 0, false, 541, 17);  // its stock product is gone: keeps its cost
    for (long i = 0; i < kFiller; ++i) {
      // One hinge at 4 and 6 x 1 m at 10 make the 64 already stored, so these products are walked
      // but not changed. Even and odd DELREFs (9000 and 9001 for the first product) keep the lines
      // apart.
      made(2000 + i, 64.0);
      line(2000 + i, 11, 1, 0, 0, false, 9000 + 2 * i, 4);
      line(2000 + i, 12, 6, 1000, 0, false, 9001 + 2 * i, 60);
    }
  }
  void TearDown() override { xbase::SetDeletedHidden(false); }

  // A product's price is the sum of its line costs, as 32 + 12 = 44 for 100; product 104 is the
  // exception, since its line keeps a cost that is not added. The first filler product stands for
  // the rest.
  static const std::vector<Product>& Cases() {
    static const std::vector<Product> cases = {
        {100, 44, {{501, 32}, {502, 12}}, {}, "area and units, with a service"},
        {101, 76.88, {{511, 26.88}, {512, 50}}, {}, "toughened area and length"},
        {102, 0, {}, {}, "no components: costs nothing"},
        {103, 8, {{531, 8}}, {}, "sold by weight: only its services; a service without units is 0"},
        {104, 0, {{541, 17}}, {}, "a missing stock product adds nothing and keeps its line's cost"},
        {2000, 64, {{9000, 4}, {9001, 60}}, {}, "already right"},
    };
    return cases;
  }
  static double Purchase(long ref) {
    didodevo::STOCKLOOKUP s;
    EXPECT_TRUE(s.seek(runtime::Value(static_cast<double>(ref)))) << ref;
    return s.fieldGet("PURCHASE").number();
  }
  // Searches from the top of the table. A line that is not found is a test failure, and the -1
  // returned then matches no expected cost.
  static double LineCost(long delref) {
    didodevo::CONSTRUC c;
    for (c.goTop(); !c.eof(); c.skip()) {
      if (c.fieldGet("DELREF").number() == delref) return c.fieldGet("COST").number();
    }
    ADD_FAILURE() << "no line " << delref;
    return -1;
  }
  static double ServiceCost(uint32_t rec) {
    didodevo::DELSERV d;
    EXPECT_TRUE(d.goTo(rec));
    return d.fieldGet("COST").number();
  }
  void ExpectRepriced() {
    for (const Product& p : Cases()) {
      SCOPED_TRACE(p.rule);
      EXPECT_DOUBLE_EQ(Purchase(p.ref), p.purchase);
      for (const auto& [delref, cost] : p.lines) EXPECT_DOUBLE_EQ(LineCost(delref), cost) << delref;
    }
    for (const auto& [rec, cost] : services_) EXPECT_DOUBLE_EQ(ServiceCost(rec), cost) << rec;
  }
  // Looks at rows whose starting and final costs differ, so a write by a run that should change
  // nothing is noticed.
  void ExpectAsBefore() {
    EXPECT_EQ(Purchase(100), 1.0);
    EXPECT_EQ(Purchase(102), 55.0);
    EXPECT_EQ(LineCost(501), 0.0);
    EXPECT_EQ(LineCost(531), 3.0);
    // The rows start at 0, 0 and 7 and should end at 6, 8 and 0, so differing from the expected
    // cost means not yet re-priced.
    for (const auto& [rec, cost] : services_) EXPECT_NE(ServiceCost(rec), cost == 0 ? 0 : cost) << rec;
  }

  windows_testing::FastLocks fast_;
  DataFolder folder_;
  std::map<uint32_t, double> services_;
};

TEST_F(StockReprice, EachProductCostsItsComponentsAndTheirServices) {
  // With false the run only counts what it would change; the same call with true writes.
  const RepriceCounts plan = RepriceManufactured(false);
  ASSERT_TRUE(plan.status.ok()) << plan.status.message();
  EXPECT_EQ(plan.walked, 5 + static_cast<size_t>(kFiller));
  EXPECT_EQ(plan.products, 5u);
  EXPECT_EQ(plan.components, 5u) << "501, 502, 511, 512 and 531";
  EXPECT_EQ(plan.services, 3u);
  ExpectAsBefore();
  const RepriceCounts done = RepriceManufactured(true);
  ASSERT_TRUE(done.status.ok()) << done.status.message();
  // 5 products + 5 lines + 3 services, the same rows the plan counted.
  EXPECT_EQ(done.products + done.components + done.services, 13u);
  ExpectRepriced();
  // Committed and unlocked: another workstation can lock the rows now.
  didodevo::STOCK other;
  EXPECT_TRUE(peldll::LockRow(other.table()) && peldll::Release(other.table()));
  // Counting again after the run must find nothing, which shows the new costs are stable.
  const RepriceCounts again = RepriceManufactured(false);
  EXPECT_EQ(again.products + again.components + again.services, 0u);
}

TEST_F(StockReprice, ARowHeldOnAnotherWorkstationStopsTheRunBeforeAnyWrite) {
  struct Case {
    const char* name;
    // A function rather than an open table, because each case opens its table once to hold a row
    // and again to probe for locks left behind.
    std::function<std::unique_ptr<peldll::TableObject>()> open;
    const char* told;
  } cases[] = {
      {"a stock item", [] { return std::make_unique<didodevo::STOCK>(); },
       "Unable to Lock File - File : STOCK is Already in Use"},
      {"a component line", [] { return std::make_unique<didodevo::CONSTRUC>(); },
       "Unable to Lock File - File : CONSTRUC is Already in Use"},
      {"a service line", [] { return std::make_unique<didodevo::DELSERV>(); },
       "Unable to Lock File - File : DELSERV is Already in Use"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto other = c.open();
    // In STOCK the second row is the hinge, whose own price the run does not change. Holding it
    // still refuses the run, so the lock concerns the table and not just the rows to be written.
    ASSERT_TRUE(other->goTo(2) && peldll::LockRow(other->table()));
    const RepriceCounts r = RepriceManufactured(true);
    EXPECT_EQ(r.status.code(), xbase::Code::kLocked);
    EXPECT_EQ(r.status.message(), c.told);
    // Let go before the probes below, which would otherwise meet this test's own lock.
    ASSERT_TRUE(peldll::Release(other->table()));
    ExpectAsBefore();
    for (auto open : {cases[0].open, cases[1].open, cases[2].open}) {
      auto t = open();
      EXPECT_TRUE(peldll::LockRow(t->table()) && peldll::Release(t->table())) << "nothing is left locked";
    }
  }
}

TEST_F(StockReprice, AStopKeepsTheProductsDoneAndLeavesTheRest) {
  int steps = 0;
  // The callback answers true to go on: the first call lets product 100 through and the second,
  // false, ends the run before 101.
  const RepriceCounts r = RepriceManufactured(true, [&] { return ++steps <= 1; });
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(Purchase(100), 44.0);
  EXPECT_EQ(LineCost(501), 32.0);
  EXPECT_EQ(Purchase(101), 1.0) << "after the stop";
  EXPECT_EQ(Purchase(102), 55.0);
}

TEST_F(StockReprice, ARunKilledBetweenItsCommitsIsMendedByTheNext) {
  for (int atCommit : {1, 4, 8, 12}) {
    SCOPED_TRACE(atCommit);
    // Each round needs its own unpriced tables, since the round before ended with everything
    // re-priced.
    DataFolder folder;
    Build(folder);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Set in the child only, so the parent's mending run below is not interrupted. SIGKILL
      // cannot be caught: no destructor or rollback code runs in the child.
      pel3dll::SetCommitPause([=](int made) {
        if (made == atCommit) raise(SIGKILL);
      });
      (void)RepriceManufactured(true);
      // Reached only if the run makes fewer commits than atCommit, and then WIFSIGNALED fails
      // below. _exit keeps the child from returning into the test runner or destroying objects
      // copied from the parent.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "killed at commit " << atCommit;
    const RepriceCounts r = RepriceManufactured(true);
    ASSERT_TRUE(r.status.ok()) << r.status.message() << ": the killed run holds nothing";
    ExpectRepriced();
  }
}

TEST_F(StockReprice, TheCommandAsksWithItsNumbersAndNeedsTheStockRight) {
  windows_testing::RecordingSink sink;
  {
    // Lives only in this block, so its restricted rights no longer apply when the command is
    // called again below.
    peldll::CorvanAppBase app;
    app.nSecurity = 0x2;  // accounts receivable only
    // The full name is needed: inside these tests plain StockReprice means the fixture class.
    EXPECT_FALSE(didodevo::commands::StockReprice(nullptr).done);
    EXPECT_TRUE(sink.saw("You Do Not Have Access To The Stock Module"));
    EXPECT_TRUE(sink.questions.empty());
  }
  sink.answer = false;
  EXPECT_FALSE(didodevo::commands::StockReprice(nullptr).done);
  ASSERT_EQ(sink.questions.size(), 1u);
  EXPECT_EQ(sink.questions[0].caption, "Manufactured Stock Re-Price");
  EXPECT_EQ(sink.questions[0].text,
            "Continue With Manufactured Stock Re-Price? 5 products, 5 component lines and 3 service lines of " +
                std::to_string(5 + kFiller) + " manufactured products will get new costs.");
  // Declining the question must leave the costs alone, although the rows were already counted for
  // its text.
  ExpectAsBefore();
  sink.answer = true;
  const StockAnswer a = didodevo::commands::StockReprice(nullptr);
  EXPECT_TRUE(a.done);
  EXPECT_EQ(a.told, "5 products, 5 component lines and 3 service lines re-priced.");
  ExpectRepriced();
}

}  // namespace stock_commands_test
}  // namespace didodevo::commands
