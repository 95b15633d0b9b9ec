// The balances of an account across a month-end trial balance: after the
// posting, an invoice, a payment and a credit note dated after its date each
// leave the real-time figures (current, booked and aged) equal to what the
// account owes by its rows, and the figures as at the date as the posting
// counted them, at every step and at the next posting alike; the credit
// check sees the invoice printed since. A credit note is never dishonoured.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/accounts/trial_balance.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/data/clients/payment.h"
#include "tests/didodevo/orders/account_folder_fixture.h"

namespace didodevo::accounts {
namespace {

using orders::account_testing::AccountFolder;
using orders::account_testing::Agrees;
using orders::account_testing::Balances;
using orders::account_testing::Held;
using orders::account_testing::Invoice;
using orders::account_testing::Pay;
using orders::account_testing::ReTotal;
using runtime::Date;

constexpr double kLimited = 105;  // a client with a credit limit of 2,000
constexpr double kLimit = 2000;

class AfterTrialBalance : public AccountFolder {
 protected:
  void SetUp() override {
    AccountFolder::SetUp();
    orders::account_testing::AddRow<CLIENT>(
        {{"CLIENTREF", kLimited}, {"SEARCHNAME", std::string("LIMITED GLASS")}, {"LIMIT", kLimit}});
  }
  // The last day of last month: the month-end posting.
  Date MonthEnd() const { return Date::FromYmd(today_.year(), today_.month(), 1).addDays(-1); }
  // Whether the credit check lets an order of amount through for the client.
  static bool CreditAllows(double clientRef, double amount) {
    CLIENTLOOKUP c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(runtime::Value(clientRef)));
    return CheckLimitWith(c, nullptr, "Order Added", amount, false, false, {});
  }
};

TEST_F(AfterTrialBalance, EveryStepAfterThePostingKeepsTheAccountEqualToItsRows) {
  const Date atb = MonthEnd();
  // Before the posting: an invoice of the month before it, part paid by
  // then, and an order still open.
  const double old = TakeOrder(kLimited, 500);
  Invoice(old, atb.addDays(-40));
  Pay(kLimited, 100, atb.addDays(-5), old);
  const double open = TakeOrder(kLimited, 400);
  ASSERT_EQ(PostTrialBalance({atb, true, false, false}).outcome, AtbOutcome::kPosted);
  ASSERT_EQ(clients::AgedTrialBalanceDate(), atb);
  EXPECT_EQ(Agrees(kLimited), "") << "the posting";
  const double postedAsAt = Held(kLimited).asAt;

  struct Step {
    const char* what;
    std::function<void()> run;
  } steps[] = {
      {"the open order invoiced after the date", [&] { Invoice(open, today_); }},
      {"a payment after the date on the old invoice", [&] { Pay(kLimited, 150, today_, old); }},
      {"a credit note after the date on the new invoice", [&] { Pay(kLimited, 60, today_, open, kCreditNoteType); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.run();
    EXPECT_EQ(Agrees(kLimited), "");
    EXPECT_EQ(Held(kLimited).asAt, postedAsAt) << "nothing dated after the posting is in its figures";
  }
  // The next posting at the same date finds the same figures.
  const std::string before = Balances(kLimited);
  ASSERT_EQ(PostTrialBalance({atb, true, false, false}).outcome, AtbOutcome::kPosted);
  EXPECT_EQ(Balances(kLimited), before);

  // The credit check counts the invoice printed since the posting.
  const double owed = ReTotal(kLimited, atb).now;
  EXPECT_TRUE(CreditAllows(kLimited, kLimit - owed - 10));
  EXPECT_FALSE(CreditAllows(kLimited, kLimit - owed + 10)) << "owes " << owed;
}

TEST_F(AfterTrialBalance, ACreditNoteIsNotDishonoured) {
  const double order = TakeOrder(kLimited, 300);
  Invoice(order, today_);
  const double note = Pay(kLimited, 40, today_, order, kCreditNoteType);
  const std::string before = Balances(kLimited);
  EXPECT_EQ(DishonourPayment(note, 0, today_), 0);
  EXPECT_TRUE(sink_.saw(kDishonourOfCreditNote));
  EXPECT_FALSE(IsDishonoured(note));
  EXPECT_EQ(Balances(kLimited), before);
  EXPECT_EQ(Agrees(kLimited), "");
  // A cheque of the same client still is.
  const double cheque = Pay(kLimited, 50, today_, order);
  EXPECT_NE(DishonourPayment(cheque, 0, today_), 0);
  EXPECT_EQ(Agrees(kLimited), "");
}

}  // namespace
}  // namespace didodevo::accounts
