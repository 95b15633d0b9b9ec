// The credit check's seven rules with and without the two override rights,
// and what it writes to the client history.
#include <gtest/gtest.h>

#include <filesystem>

#include "didodevo/business/client_history.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/data/clients/history.h"
#include "tests/didodevo/business/order_fixture.h"

namespace didodevo {
namespace {

// One row of the decision table: the client's limits and balances, the amount being added, the two
// override rights, and the rule expected to decide.
struct RuleCase {
  const char* name;
  ClientCredit credit;
  // Zero stands for a new order with no item yet, and a negative amount for an item being lowered.
  // Both take paths of their own through the rules.
  double amount;
  bool totalRight, monthRight;
  CreditRule rule;
};

// Balances 4000 in total (1000 each of overdue 90, overdue 60, due and
// current), none booked.
ClientCredit Client(double limit, double mlimit) { return {limit, mlimit, 1000, 1000, 1000, 1000, 0}; }

// The order of the rules matters: stop credit and refer come before the total limit, and the total
// before the month. A limit counts as spent when exactly nothing remains, as 4000 - 4000 - 0
// shows. Having the right turns a refusal into a question, but with amount 0 there is nothing to
// ask and the check moves on. A negative amount passes ahead of them all, even under stop credit.
TEST(CreditRules, TheFirstRuleThatHoldsDecides) {
  const RuleCase cases[] = {
      {"stop credit, whatever the rights", Client(-1, 0), 10, true, true, CreditRule::kStopCredit},
      {"refer", Client(0, 0), 10, true, true, CreditRule::kRefer},
      {"stop credit also for a new order", Client(-1, 0), 0, true, true, CreditRule::kStopCredit},
      {"total spent, no right", Client(5000, 0), 1500, false, true, CreditRule::kTotalNotAuthorised},
      {"total spent, right: asked", Client(5000, 0), 1500, true, false, CreditRule::kTotalAsk},
      {"total spent by a new order, no right", Client(4000, 0), 0, false, false, CreditRule::kTotalNotAuthorised},
      {"total spent, right, amount 0: on to the month", Client(4000, 2000), 0, true, false, CreditRule::kPass},
      {"month spent, no right", Client(9000, 1500), 600, false, false, CreditRule::kMonthNotAuthorised},
      {"month spent, right: asked", Client(9000, 1500), 600, false, true, CreditRule::kMonthAsk},
      {"month spent, right, amount 0", Client(9000, 1000), 0, false, true, CreditRule::kPass},
      {"monthly limit 0 is no monthly limit", Client(9000, 0), 600, false, false, CreditRule::kPass},
      {"within both limits", Client(9000, 5000), 600, false, false, CreditRule::kPass},
      {"lowering an item passes a spent limit", Client(4000, 500), -100, false, false, CreditRule::kPass},
      {"lowering an item passes stop credit", Client(-1, 0), -100, false, false, CreditRule::kPass},
  };
  for (const RuleCase& c : cases)
    EXPECT_EQ(DecideCredit(c.credit, c.amount, c.totalRight, c.monthRight), c.rule) << c.name;
  // 5000 - 4000 - 1500 gives -500: the total limit is set against all four balances. The month
  // below has only 1000 of them set against it, so 2000 - 1000 - 500 leaves 500.
  EXPECT_EQ(RemainingTotalCredit(Client(5000, 0), 1500), -500);
  EXPECT_EQ(RemainingMonthCredit(Client(5000, 2000), 500), 500);
}

// Runs the whole check against real tables: the limits come from the client row, warnings land in
// sink_, and the history lines are read back from disk. Tests change the limits on the one client
// row between calls.
class CheckLimit : public testing::OrderFolder {
 protected:
  void SetUp() override {
    // The base set-up goes first, since the tables below are created in the folder it prepares.
    OrderFolder::SetUp();
    folder_.Create(HISTORY::Description());
    folder_.Create(xbase::TableSpec{"CLIENT.dbf",
                                    {{"CLIENTREF", 'N', 6, 0},
                                     {"LIMIT", 'N', 8, 0},
                                     {"MLIMIT", 'N', 8, 0},
                                     {"COVERDUE2", 'N', 12, 2},
                                     {"COVERDUE", 'N', 12, 2},
                                     {"CDUE", 'N', 12, 2},
                                     {"CCURRENT", 'N', 12, 2},
                                     {"BOOKED", 'N', 12, 2}},
                                    {}});
    ASSERT_TRUE(client_.open(folder_.path() + "CLIENT.dbf").ok());
    ASSERT_TRUE(client_.append());
    // The whole 4000 is current, so it counts against both the total and the monthly limit. The
    // other balances stay blank and add nothing.
    ASSERT_TRUE(client_.fieldPut("CLIENTREF", 42.0) && client_.fieldPut("CCURRENT", 4000.0));
  }
  // Reads the lines back in the order they were written, through a table handle of its own, and
  // checks the fields each row shares. An empty table gives an empty list.
  std::vector<std::string> History() {
    std::vector<std::string> out;
    xbase::Table h;
    EXPECT_TRUE(h.open(folder_.path() + "CLIHIST.dbf").ok());
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1)) {
      EXPECT_EQ(h.fieldGet("CLIENTREF").number(), 42);
      EXPECT_FALSE(h.fieldGet("INTFLAG").logic());
      EXPECT_EQ(h.fieldGet("EVENTTIME").text().size(), 8u);
      out.push_back(h.fieldGet("DESCRIPT").text());
    }
    return out;
  }
  xbase::Table client_;
};

TEST_F(CheckLimit, RefusalsAreRecordedThenWarned) {
  ASSERT_TRUE(client_.fieldPut("LIMIT", -1.0));
  // No question function is passed, because a refusal is final and asks nothing.
  EXPECT_FALSE(CheckLimitWith(client_, nullptr, "Add An Order", 0, true, true, {}));
  ASSERT_EQ(sink_.shown.size(), 1u);
  EXPECT_EQ(sink_.shown[0], "Client is on Stop Credit - Cannot Proceed");
  ASSERT_TRUE(client_.fieldPut("LIMIT", 5000.0));
  // 5000 - 4000 - 1234.50 is -234.50, and without the total right that is refused. The first
  // record carries no amount because its amount was 0; this one does, padded to a fixed width.
  EXPECT_FALSE(CheckLimitWith(client_, nullptr, "Add Item To An Order", 1234.5, false, false, {}));
  EXPECT_EQ(sink_.shown.back(), "Client Total Credit Limit Exceeded - Not Authorised To Proceed");
  EXPECT_EQ(History(),
            (std::vector<std::string>{
                "Add An Order - Client on Stop Credit",
                "Add Item To An Order - Client Total Limit Exceeded - Not Authorised - Amount : $      1,234.50"}));
}

TEST_F(CheckLimit, TheQuestionsAnswerAndItsRecord) {
  ASSERT_TRUE(client_.fieldPut("LIMIT", 5000.0));
  std::vector<std::string> asked;
  auto no = [&](const std::string& title, const std::string&) {
    asked.push_back(title);
    return false;
  };
  auto yes = [&](const std::string& title, const std::string&) {
    asked.push_back(title);
    return true;
  };
  // 5000 - 4000 - 1500 is -500, but the total right turns the refusal into a question. The answer
  // becomes the result, and either answer is recorded.
  EXPECT_FALSE(CheckLimitWith(client_, nullptr, "Update Item On An Order", 1500, true, false, no));
  EXPECT_TRUE(CheckLimitWith(client_, nullptr, "Update Item On An Order", 1500, true, false, yes));
  // Now the total has room (9000 - 4000 - 600 = 4400) while the month does not (4500 - 4000 - 600
  // = -100), so the monthly question is the one asked.
  ASSERT_TRUE(client_.fieldPut("LIMIT", 9000.0) && client_.fieldPut("MLIMIT", 4500.0));
  EXPECT_TRUE(CheckLimitWith(client_, nullptr, "Add Service To An Order Item", 600, false, true, yes));
  EXPECT_TRUE(CheckLimitWith(client_, nullptr, "Add Service To An Order Item", 100, false, false, yes))
      << "within both limits: nothing asked, nothing written";
  // Three titles for four calls: the last call had 400 left in the month and asked nothing.
  EXPECT_EQ(asked, (std::vector<std::string>{"Credit Limit Exceeded", "Credit Limit Exceeded",
                                             "Monthly Credit Limit Exceeded"}));
  EXPECT_TRUE(sink_.shown.empty());
  const std::vector<std::string> h = History();
  ASSERT_EQ(h.size(), 3u);
  // rfind from position 0 matches only at the start, so this compares the beginning of the line
  // and leaves the formatted amount out.
  EXPECT_EQ(h[0].rfind("Update Item On An Order - Credit Limit Exceeded - Item not Processed - Amount : ", 0), 0u)
      << h[0];
  EXPECT_EQ(h[1].rfind("Update Item On An Order - Credit Limit Exceeded - Item Processed", 0), 0u) << h[1];
  EXPECT_EQ(h[2].rfind("Add Service To An Order Item - Monthly Credit Limit Exceeded - Item Processed", 0), 0u) << h[2];
}

TEST_F(CheckLimit, WithoutAHistoryTableTheDecisionStands) {
  // Takes away the table SetUp created, so the history line has nowhere to go.
  ASSERT_TRUE(std::filesystem::remove(folder_.path() + "CLIHIST.dbf"));
  ASSERT_TRUE(client_.fieldPut("LIMIT", 0.0));
  EXPECT_FALSE(CheckLimitWith(client_, nullptr, "Add An Order", 0, true, true, {}));
  // The failed write is reported first and the refusal after it, since recording comes before
  // warning. Losing the record does not change the decision.
  EXPECT_EQ(sink_.shown, (std::vector<std::string>{"Client History Not Written - Add An Order",
                                                   "Client is on Refer - Cannot Proceed"}))
      << "the lost history line is told";
  EXPECT_FALSE(HISTORYADD(&client_, nullptr, "Price Change", 0, false));
}

// The credit an order leaves: its goods are already in the client's booked
// balance once its lines are saved, so only the rest of its balance (the
// tax, a delivery charge) is taken off the remaining credit again.
TEST(OrderCredit, AnOrdersBalanceIsCountedOnce) {
  // The part of the balance already booked is the smaller of clientBooked and cost; the rest comes
  // off remaining. With 50 booked of 100 in goods and a balance of 110, 60 is taken from 4950,
  // leaving 4890. An invoiced order takes nothing more off.
  const struct {
    const char* name;
    double remaining, clientBooked, balance, cost;
    bool invoiced;
    double left;
  } cases[] = {
      {"booked: its tax alone", 4916.80, 83.20, 91.52, 83.20, false, 4908.48},
      {"nothing booked yet: the whole balance", 5000, 0, 91.52, 83.20, false, 4908.48},
      {"booked with other orders", 4000, 1000, 110, 100, false, 3990},
      {"booked less than its goods: the rest of it", 4950, 50, 110, 100, false, 4890},
      {"a new order, nothing on it", 5000, 0, 0, 0, false, 5000},
      {"invoiced: in the aged figures", 4800, 0, 110, 100, true, 4800},
      {"no credit left: negative", 0, 5100, 110, 100, false, -10},
  };
  for (const auto& c : cases) {
    // Compared within a tolerance because sums such as 4916.80 - 8.32 are not exact in binary
    // floating point.
    EXPECT_NEAR(OrderCreditLeft(c.remaining, c.clientBooked, c.balance, c.cost, c.invoiced), c.left, 0.001) << c.name;
  }
}

// Trailing blanks, as fixed-width fields carry them, are cut before the amount is joined on, and
// an amount of 0 adds no amount text.
TEST(ClientHistoryText, TrailingBlanksAndAmount) {
  EXPECT_EQ(HistoryText("Printed Duplicate   ", 0), "Printed Duplicate");
  EXPECT_EQ(HistoryText("Price Change", 1234.5), "Price Change - Amount : $      1,234.50");
}

}  // namespace
}  // namespace didodevo

namespace didodevo {
namespace {

// Without a logon the rights word holds every right, and the all-rights
// word is exempt from the "Disable Order Pricing" restriction.
TEST(OrderPricing, TheAllRightsWordSeesPrices) { EXPECT_TRUE(USERORDERPRICE()); }

}  // namespace
}  // namespace didodevo
