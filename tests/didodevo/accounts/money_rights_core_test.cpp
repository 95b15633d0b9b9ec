// The money operations refuse a user without their right also when called
// without a window: nothing written, the refusal told.
#include <gtest/gtest.h>

#include <string>

#include "didodevo/accounts/money_rights.h"
#include "didodevo/accounts/payment_rules.h"
#include "didodevo/accounts/speed_payment_rules.h"
#include "didodevo/accounts/trial_balance.h"
#include "didodevo/data/clients/speedpay.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/orders/order_delivery.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/corvan_app_base.h"
#include "tests/didodevo/accounts/trial_balance_fixture.h"
#include "tests/support/crash_points.h"

namespace didodevo::accounts {
namespace {

using r = didodevo::rights;
using runtime::Date;
using runtime::Value;

// Calls the money operations directly, as a user who may open accounts receivable but not post,
// and checks that they refuse. The base fixture supplies the trial balance folder; this one adds a
// stored invoice date and one speed payment line. The test compares the folder with a snapshot
// after each call, then adds the posting right and shows that the trial balance and the invoice
// date now go through.
class MoneyRightsInTheCore : public atbtest::TrialBalanceFolder {
 protected:
  void SetUp() override {
    TrialBalanceFolder::SetUp();
    folder_.Create(didodevo::GCP::Description());
    folder_.Create(didodevo::SPEEDPAY::Description());
    didodevo::GCP gcp;
    didodevo::testing::AddRow(gcp, {{"INVPDATE", Date::FromYmd(2026, 3, 1)}});
    didodevo::SPEEDPAY batch;
    didodevo::testing::AddRow(
        batch, {{"INVOICE", 1001.0}, {"CLIENTREF", 1.0}, {"AMOUNT", 10.0}, {"SPEEDDATE", Date::FromYmd(2026, 3, 25)}});
  }
};

TEST_F(MoneyRightsInTheCore, EachOperationRefusesAUserWithoutItsRight) {
  peldll::CorvanAppBase app;
  app.cUserName = "clerk";
  app.nSecurity = static_cast<int32_t>(r::kAccountsReceivable);  // the module, no money right
  const std::string folder = pel3dll::SetDataPath();
  // Taken once, after the fixture's rows are in, so a write by one case would also show up in
  // those after it.
  const std::string before = glass_testing::FolderState(folder);
  didodevo::DELIVERY rows;
  // The allocation cases need a row that exists, so that a refusal cannot be put down to a missing
  // record.
  ASSERT_TRUE(rows.setOrder("DPAYREF") && rows.seek(Value(501.0)));
  const unsigned row = rows.recNo();

  struct Case {
    const char* name;
    MoneyOperation op;
    // The operations report success differently (a bool, a non-zero number, a result struct), so
    // each lambda turns its own into one answer.
    std::function<bool()> run;  // true when it went
  } cases[] = {
      {"alter", MoneyOperation::kAlterPayment,
       [] {
         return AlterPayment(501, {150, kProposedType, "", Date::FromYmd(2026, 3, 20)});
       }},
      {"change an allocation", MoneyOperation::kChangeAllocation, [row] { return ChangeAllocation(row, 0, ""); }},
      {"delete allocations", MoneyOperation::kDeleteAllocations, [row] { return DeleteAllocations(501, {row}); }},
      {"dishonour", MoneyOperation::kDishonour,
       [] { return DishonourPayment(501, 0, Date::FromYmd(2026, 4, 1)) != 0; }},
      {"speed post", MoneyOperation::kSpeedPost,
       [] {
         const SpeedPostResult s = PostSpeedPayments();
         // Counts as gone if it was not marked refused or if anything was posted, so a refusal
         // that still posted a line fails.
         return !s.refused || s.posted != 0;
       }},
      {"trial balance", MoneyOperation::kTrialBalance,
       [] {
         return PostTrialBalance({atbtest::kAtb, true, false, false}).outcome != AtbOutcome::kRefused;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a message left by an earlier case could stand in for the one expected here.
    sink_.boxes.clear();
    EXPECT_FALSE(c.run());
    EXPECT_TRUE(sink_.saw(RefusalText(c.op)));
    EXPECT_EQ(glass_testing::FolderState(folder), before) << "nothing written";
  }
  // Every user's invoice date: the call only reads.
  EXPECT_EQ(didodevo::orders::GETINVOICEDATE(Date::FromYmd(2026, 5, 5), 2), Date::FromYmd(2026, 3, 1));
  (void)didodevo::orders::GETINVOICEDATE(Date(), 3);
  EXPECT_EQ(glass_testing::FolderState(folder), before) << "the shared invoice date untouched";

  // With the rights the same calls go.
  app.nSecurity = static_cast<int32_t>(r::kAccountsReceivable | r::kPostReceivables);
  // Same arguments as the refused case above, so the added right alone makes the difference.
  EXPECT_EQ(PostTrialBalance({atbtest::kAtb, true, false, false}).outcome, AtbOutcome::kPosted);
  // The same call gave the stored 1 March without the right; now it gives back the date passed in,
  // 5 May.
  EXPECT_EQ(didodevo::orders::GETINVOICEDATE(Date::FromYmd(2026, 5, 5), 2), Date::FromYmd(2026, 5, 5));
  didodevo::orders::ResetWorkingInvoiceDate();
}

}  // namespace
}  // namespace didodevo::accounts
