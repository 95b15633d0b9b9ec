// The re-balance of every invoice and of every remake order on a fixture
// folder: what each invoice totals after it, completed invoices left out
// unless included, an invoice held on another workstation named and left,
// and the questions and the right.
#include <gtest/gtest.h>

#include "didodevo/commands/windows/ar_commands.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/tables/row_lock.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::commands {
namespace invoice_rebalance_test {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;

// Six metres at 10.00 each. That is above the minimum of 50, so these orders show the plain total.
constexpr long kFiller = 1000;  // plain orders of 60.00 each
// Passed in by the tests that call RebalanceInvoices directly. The 50 is what order 1, at 10.00,
// is raised to. The command itself takes no rates from here, and its test expects 10 for the same
// order.
const didodevo::orders::OrderRates kRates{10, {50, 60, 70, 80}};

// One row of the table of orders: what is stored, then what the invoice should hold after a run of
// each kind.
struct Order {
  long order, client, ncr;
  bool completed;
  double metres;
  double costInvoices, costNcrs;  // COST after each kind of run
  bool exempt;                    // INVMINBP after the run of all invoices
  const char* rule;
};

// The place in this list matters as well as the values: records are added in this order, and the
// test of a stop expects order 1 to be totalled and order 2 not to be reached.
const std::vector<Order>& Orders() {
  static const std::vector<Order> orders = {
      {1, 5, 0, false, 1, 50, 0, false, "under the minimum: charged the minimum"},
      {2, 6, 0, false, 1, 10, 0, true, "the client is exempt: no minimum, and the invoice says so"},
      {3, 6, 0, true, 1, 0, 0, false, "completed: left out"},
      {4, 5, 9, false, 8, 80, 80, false, "a remake order: in both runs"},
  };
  return orders;
}

// Each invoice starts with no total written, so a COST of 0 after a run means that the run left it
// alone.
class InvoiceRebalanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)guitest::App();
    for (const peldll::TableDesc* d : {&didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(),
                                       &didodevo::DELSERV::Description(), &didodevo::CLIENT::Description()}) {
      folder_.Create(*d);
    }
    didodevo::CLIENT c;
    AddRow(c, {{"CLIENTREF", 5}});
    // Orders 2 and 3 belong to this client, whose flag exempts them from the minimum: one metre at
    // 10.00 stays 10 where client 5 is charged 50.
    AddRow(c, {{"CLIENTREF", 6}, {"MIOFLAG", true}});
    didodevo::INVOICE inv;
    didodevo::DELIVERY d;
    for (const Order& o : Orders()) {
      // The record number is kept by order, so that a test can lock the row without a search.
      rec_[o.order] =
          AddRow(inv, {{"ORDER", o.order}, {"CLIENTREF", o.client}, {"NCRREF", o.ncr}, {"COMPLETED", o.completed}});
      AddRow(d, {{"ORDER", o.order},
                 {"TRANTYPE", 3},
                 {"METRES", o.metres},
                 {"COST", 10.0},
                 {"NTYPE", 1},
                 {"NETT", 1.0},
                 {"DEBIT", 1.0}});
    }
    for (long i = 0; i < kFiller; ++i) {
      // Orders 100 to 1099, apart from the numbers 1 to 4 of the table.
      AddRow(inv, {{"ORDER", 100 + i}, {"CLIENTREF", 5}});
      AddRow(d, {{"ORDER", 100 + i},
                 {"TRANTYPE", 3},
                 {"METRES", 6},
                 {"COST", 10.0},
                 {"NTYPE", 1},
                 {"NETT", 1.0},
                 {"DEBIT", 1.0}});
    }
  }
  static double Cost(long order) {
    didodevo::INVOICE inv;
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. A failed
    // seek is therefore reported, and the reading goes on.
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(runtime::Value(static_cast<double>(order))));
    return inv.fieldGet("COST").number();
  }
  static bool Exempt(long order) {
    didodevo::INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(runtime::Value(static_cast<double>(order))));
    const runtime::Value v = inv.fieldGet("INVMINBP");
    // A cell that does not hold a logical value counts as not exempt.
    return v.isLogic() && v.logic();
  }

  windows_testing::FastLocks fast_;
  DataFolder folder_;
  std::map<long, uint32_t> rec_;
};

TEST_F(InvoiceRebalanceTest, EveryInvoiceOrEveryRemakeIsTotalledAgain) {
  // The remakes have to come first. After a run of all invoices the others would hold 50, 10 and
  // 60, and their zeros could no longer show that the remake run passed them by.
  for (RebalanceKind kind : {RebalanceKind::kNcrs, RebalanceKind::kInvoices}) {
    const bool ncrs = kind == RebalanceKind::kNcrs;
    SCOPED_TRACE(ncrs ? "all NCRs" : "all invoices");
    const RebalanceCounts plan = RebalanceInvoices(kind, false, false, kRates);
    // The plan's count of invoices includes the completed one: 1004 here, of which 1003 are
    // totalled below.
    EXPECT_EQ(plan.invoices, ncrs ? 1u : Orders().size() + kFiller);
    EXPECT_EQ(plan.completed, ncrs ? 0u : 1u);
    const RebalanceCounts done = RebalanceInvoices(kind, true, false, kRates);
    EXPECT_EQ(done.totalled, ncrs ? 1u : Orders().size() - 1 + kFiller);
    EXPECT_TRUE(done.held.empty());
    for (const Order& o : Orders()) {
      EXPECT_EQ(Cost(o.order), ncrs ? o.costNcrs : o.costInvoices) << o.rule;
      EXPECT_EQ(Exempt(o.order), !ncrs && o.exempt) << o.rule;
    }
    EXPECT_EQ(Cost(100 + kFiller - 1), ncrs ? 0 : 60);
  }
  // Included on request: the completed invoice is totalled too.
  const RebalanceCounts all = RebalanceInvoices(RebalanceKind::kInvoices, true, true, kRates);
  EXPECT_EQ(all.totalled, Orders().size() + kFiller);
  // Order 3 is of the exempt client, so its one metre gives 10 and not the minimum.
  EXPECT_EQ(Cost(3), 10);
  EXPECT_TRUE(Exempt(3));
}

TEST_F(InvoiceRebalanceTest, AnInvoiceHeldOnAnotherWorkstationIsNamedAndLeft) {
  didodevo::INVOICE other;
  ASSERT_TRUE(other.goTo(rec_[1]) && peldll::LockRow(other.table()));
  const RebalanceCounts done = RebalanceInvoices(RebalanceKind::kInvoices, true, false, kRates);
  ASSERT_TRUE(peldll::Release(other.table()));
  // Only the held invoice is missed; orders 2 and 4, which come after it, are still totalled.
  EXPECT_EQ(done.held, std::vector<std::string>{"Order 1"});
  EXPECT_EQ(Cost(1), 0) << "left as it was";
  EXPECT_EQ(Cost(2), 10);
  EXPECT_EQ(Cost(4), 80);
}

TEST_F(InvoiceRebalanceTest, AStopLeavesTheLaterInvoicesAsTheyWere) {
  // The step is asked before each invoice: the first call returns true and order 1 is done, the
  // second returns false before order 2.
  int steps = 0;
  const RebalanceCounts done =
      RebalanceInvoices(RebalanceKind::kInvoices, true, false, kRates, [&] { return ++steps <= 1; });
  EXPECT_TRUE(done.stopped);
  EXPECT_EQ(Cost(1), 50);
  EXPECT_EQ(Cost(2), 0);
  EXPECT_FALSE(Exempt(2));
}

// Yes to the run, then the answer given to the question on completed ones.
class Answers final : public pel2dll::MessageSink {
 public:
  // Installs itself for as long as it lives. The destructor sets no sink at all and does not
  // restore an earlier one, so it should not be nested inside the life of another sink.
  explicit Answers(bool completed) : completed_(completed) { pel2dll::SetMessageSink(this); }
  ~Answers() override { pel2dll::SetMessageSink(nullptr); }
  int ShowMessage(pel2dll::MessageKind, std::string_view, std::string_view text) override {
    told.emplace_back(text);
    return 1;
  }
  bool AskDecision(std::string_view, std::string_view text, std::string_view, std::string_view) override {
    // Stored before the count is looked at, so the size is 1 on the first question, which gets a
    // yes; later ones get the answer chosen by the test.
    questions.emplace_back(text);
    return questions.size() == 1 || completed_;
  }
  std::vector<std::string> questions, told;

 private:
  bool completed_;
};

TEST_F(InvoiceRebalanceTest, TheCommandAsksAndLeavesCompletedInvoicesUnlessTheyAreIncluded) {
  {
    // This sink ends with its block, before an Answers is installed below.
    windows_testing::RecordingSink sink;
    {
      peldll::CorvanAppBase app;
      app.nSecurity = 0x20;
      EXPECT_FALSE(InvoiceRebalance(nullptr, RebalanceKind::kInvoices).done);
      EXPECT_TRUE(sink.saw("You Do Not Have Access To The Accounts Receivable Module"));
    }
    sink.answer = false;
    EXPECT_FALSE(InvoiceRebalance(nullptr, RebalanceKind::kInvoices).done);
    // A no to the first question ends the command, so the one on completed invoices is never put.
    ASSERT_EQ(sink.questions.size(), 1u);
    EXPECT_EQ(sink.questions[0].caption, "Invoice Re-Balance");
    EXPECT_EQ(sink.questions[0].text, std::to_string(Orders().size() - 1 + kFiller) +
                                          " invoices will be re-totalled; 1 completed invoice is left out. Continue?");
    EXPECT_EQ(Cost(1), 0);
  }
  {
    // Yes to the run, no to the completed one: 1003 invoices are totalled and order 3 keeps its 0.
    Answers answers(false);
    const RebalanceAnswer a = InvoiceRebalance(nullptr, RebalanceKind::kInvoices);
    ASSERT_EQ(answers.questions.size(), 2u);
    EXPECT_EQ(answers.questions[1],
              "Re-Total The 1 Completed Invoice As Well? They Are Locked And May Have Been Sent.");
    EXPECT_TRUE(a.done);
    EXPECT_EQ(a.told, std::to_string(Orders().size() - 1 + kFiller) + " invoices re-totalled.");
    EXPECT_EQ(Cost(1), 10) << "the running program's rates: no minimum set";
    EXPECT_EQ(Cost(3), 0);
    EXPECT_FALSE(Exempt(3)) << "a completed invoice is not marked exempt unless included";
  }
  {
    Answers answers(true);
    const RebalanceAnswer a = InvoiceRebalance(nullptr, RebalanceKind::kInvoices);
    // With both answers yes the count is 1004, as the completed invoice now belongs to the run.
    EXPECT_EQ(a.counts.totalled, Orders().size() + kFiller);
    EXPECT_EQ(Cost(3), 10);
  }
}

}  // namespace invoice_rebalance_test
}  // namespace didodevo::commands
