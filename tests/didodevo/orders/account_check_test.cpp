// The commit check that runs under every test of the business code
// (tests/support/account_check.h), tried on itself: a wrong commit fails
// the running test from the first commit of a sound folder on, an order
// off its own re-total fails it, a fixture's declared start holds its
// difference and no more, and a posting's own figures are held to what a
// posting writes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "didodevo/accounts/trial_balance.h"
#include "didodevo/orders/order_account.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "tests/didodevo/orders/account_folder_fixture.h"
#include "tests/support/account_check.h"

namespace didodevo::orders {
namespace {

using account_testing::kPlain;
using runtime::Date;
using runtime::Value;

class AccountCheck : public account_testing::AccountFolder {
 protected:
  // What the check told the running test while act ran, each failure's text.
  static std::vector<std::string> FailuresOf(const std::function<void()>& act) {
    ::testing::TestPartResultArray results;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      act();
    }
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i) out.push_back(results.GetTestPartResult(i).message());
    return out;
  }
  static std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += t + "\n";
    return out;
  }
  // The client's record written through one edit, as a command would.
  static bool EditClient(double ref, const char* column, double value) {
    CLIENT c;
    if (!c.setOrder("CLREF") || !c.seek(Value(ref))) return false;
    pel2dll::RecordEdit edit(c, pel2dll::EditMode::kLock);
    return edit && edit.put(column, Value(value)) && edit.commit();
  }
  static double Held(double ref, const char* column) {
    CLIENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(ref)));
    return account_testing::Num(c, column);
  }
};

// A wrong commit is a fault whenever it comes: as the very first commit of
// the test on a sound folder, and after a sound command.
TEST_F(AccountCheck, AWrongCommitFailsTheRunningTestFirstOrLater) {
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "the first commit of the test" : "after an order was taken");
    if (!first) {
      EXPECT_EQ(Joined(FailuresOf([&] { TakeOrder(kPlain, 100); })), "") << "a sound command";
    }
    const double booked = Held(kPlain, "BOOKEDA");
    const std::vector<std::string> told = FailuresOf([&] { EXPECT_TRUE(EditClient(kPlain, "BOOKEDA", booked + 10)); });
    ASSERT_EQ(told.size(), 1u) << Joined(told);
    EXPECT_NE(told[0].find("account " + runtime::NTrim(kPlain) + " holds booked " + runtime::NTrim(booked + 10)),
              std::string::npos)
        << told[0];
    EXPECT_EQ(told[0].find("declared"), std::string::npos) << "nothing was declared: " << told[0];
    // Put back, by hand, as the next case's start.
    glass_test::AccountsLeftOff putBack("The booked value is put back by hand.");
    EXPECT_TRUE(EditClient(kPlain, "BOOKEDA", booked));
  }
}

// An order whose COST, PAID or BAL is not what its lines, payments and
// minimum make of it fails the test, even where its account still agrees
// with the order.
TEST_F(AccountCheck, AnOrderOffItsOwnReTotalFailsTheRunningTest) {
  const double order = TakeOrder(kPlain, 100);
  ASSERT_EQ(glass_test::OrderDifference(order), "");
  struct Case {
    const char* what;
    double clientMinimum;
    double cost;  // the header's COST written, the account moved with it
    double want;  // what the order's re-total makes its COST
  };
  const Case cases[] = {
      {"COST above its lines", 0, 110, 100},
      {"the client's minimum order value dropped", 150, 100, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The order re-totalled under the client's minimum: sound before the wrong commit.
    EXPECT_EQ(Joined(FailuresOf([&] {
                EXPECT_TRUE(EditClient(kPlain, "MINORDVAL", c.clientMinimum));
                DELIVERYLIST items;
                INVOICE header;
                DELSERV services;
                EXPECT_TRUE(header.setOrder("IORDER") && header.seek(Value(order)));
                EXPECT_TRUE(RetotalOrder(items, header, &services, nullptr, true));
              })),
              "");
    const std::vector<std::string> told = FailuresOf([&] {
      INVOICE header;
      CLIENT client;
      if (!header.setOrder("IORDER") || !header.seek(Value(order)) || !client.setOrder("CLREF") ||
          !client.seek(Value(kPlain)))
        return;
      const double moved = c.cost - account_testing::Num(header, "COST");
      pel2dll::ScopedChange change;
      const uint32_t head = change.lock(header, pel3dll::Rank::kHeader);
      const uint32_t account = change.lock(client, pel3dll::Rank::kBalance);
      (void)change.put(header, head, "COST", Value(c.cost));
      (void)change.put(header, head, "BAL", Value(account_testing::Num(header, "BAL") + moved * 1.1));
      (void)change.put(header, head, "STAX", Value(account_testing::Num(header, "STAX") + moved * 0.1));
      (void)change.put(client, account, "BOOKEDA", Value(account_testing::Num(client, "BOOKEDA") + moved));
      (void)change.put(client, account, "BOOKED", Value(account_testing::Num(client, "BOOKED") + moved));
      // Said to have moved the account: the commit takes it, the check does not.
      (void)change.vouch(header, head, account_testing::Num(header, "COST"));
      EXPECT_TRUE(change.commit());
    });
    ASSERT_EQ(told.size(), 1u) << Joined(told);
    EXPECT_NE(told[0].find("order " + runtime::NTrim(order) + " holds COST " + runtime::NTrim(c.cost)),
              std::string::npos)
        << told[0];
    EXPECT_NE(told[0].find("its re-total makes COST " + runtime::NTrim(c.want)), std::string::npos)
        << "its lines or its client's minimum: " << told[0];
    glass_test::AccountsLeftOff putBack("The order is re-totalled back by hand.");
    DELIVERYLIST items;
    INVOICE header;
    DELSERV services;
    ASSERT_TRUE(header.setOrder("IORDER") && header.seek(Value(order)));
    ASSERT_TRUE(EditClient(kPlain, "MINORDVAL", 0));
    ASSERT_TRUE(RetotalOrder(items, header, &services, nullptr, true));
  }
}

// A fixture that wrote an account off its rows by hand declares it: the
// account is then held to that difference, a sound command passes beside
// it, and a commit that moves it further fails.
TEST_F(AccountCheck, ADeclaredStartHoldsItsDifferenceAndNoMore) {
  {
    CLIENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(kPlain)) && c.table().lockRecord());
    ASSERT_TRUE(c.fieldPut("BOOKEDA", 10.0) && c.fieldPut("BOOKED", 10.0) && c.table().commit().ok());
    ASSERT_TRUE(c.table().unlock());
  }
  glass_test::DeclareStartingFigures("The client's booked value is written by hand, with no order.");
  EXPECT_EQ(Joined(FailuresOf([&] { TakeOrder(kPlain, 100); })), "") << "a sound command beside it";
  const std::vector<std::string> told =
      FailuresOf([&] { EXPECT_TRUE(EditClient(kPlain, "BOOKEDA", Held(kPlain, "BOOKEDA") + 5)); });
  ASSERT_EQ(told.size(), 1u) << Joined(told);
  EXPECT_NE(told[0].find("its fixture declared it off by booked 10"), std::string::npos) << told[0];
}

// After a posting each account it wrote holds the month split of its
// oldest bucket and its payments not allocated as the posting counts them.
TEST_F(AccountCheck, APostingsOwnFiguresAreHeldToWhatThePostingWrites) {
  const Date atb = Date::FromYmd(today_.year(), today_.month(), 1).addDays(-1);
  const double order = TakeOrder(kPlain, 100);
  account_testing::Invoice(order, atb.addDays(-130));
  account_testing::Pay(kPlain, 20, atb.addDays(-10), order);
  EXPECT_EQ(Joined(FailuresOf([&] {
              EXPECT_EQ(accounts::PostTrialBalance({atb, true, false, false}).outcome, accounts::AtbOutcome::kPosted);
            })),
            "")
      << "the posting itself";
  const std::vector<std::string> told = FailuresOf([&] {
    GLASS settings;
    CLIENT client;
    if (!settings.goTop() || !client.setOrder("CLREF") || !client.seek(Value(kPlain))) return;
    // A posting that dated its figures a day later and left the split as it was.
    pel2dll::ScopedChange change;
    const uint32_t glass = change.lock(settings, pel3dll::Rank::kBalance);
    const uint32_t account = change.lock(client, pel3dll::Rank::kHeader);
    (void)change.put(client, account, "OD120", Value(account_testing::Num(client, "OD120") + 5));
    (void)change.put(settings, glass, "ATBDATE", Value(atb.addDays(1)));
    EXPECT_TRUE(change.commit());
  });
  ASSERT_EQ(told.size(), 1u) << Joined(told);
  EXPECT_NE(told[0].find("After the posting: account " + runtime::NTrim(kPlain)), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("OD120"), std::string::npos) << told[0];
}

}  // namespace
}  // namespace didodevo::orders
