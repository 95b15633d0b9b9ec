// The re-balance of an account on a folder the setup tool made: the ageing
// of invoices and allocated payments against the as-at date, the parent
// account, and an abort that leaves the balances as they were.
#include "didodevo/clients/client_rebalance.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel2dll/record_edit.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace clients {
namespace {

using Row = std::map<std::string, runtime::Value>;

void Append(peldll::TableObject& t, const Row& row) {
  pel2dll::RecordEdit edit(t, pel2dll::EditMode::kAppend);
  ASSERT_TRUE(edit);
  for (const auto& [field, value] : row) ASSERT_TRUE(edit.put(field, value)) << field;
  ASSERT_TRUE(edit.commit(0));
}

runtime::Value D(int y, int m, int d) { return runtime::Value(runtime::Date::FromYmd(y, m, d)); }
runtime::Value N(double v) { return runtime::Value(v); }

class Rebalance : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start(0));
    didodevo::CLIENTPARENT c;
    // Balances that drifted, to be rebuilt.
    Append(c, {{"CLIENTREF", N(1)},
               {"SEARCHNAME", runtime::Value(std::string("Aged Glass"))},
               {"CURRENTA", N(999)},
               {"BOOKEDA", N(55)},
               {"DEPOSIT", N(12)}});
    Append(c, {{"CLIENTREF", N(2)}, {"SEARCHNAME", runtime::Value(std::string("Branch Glass"))}, {"PARENT", N(1)}});
  }
  double Bucket(double client, const char* column) {
    didodevo::CLIENT c;
    c.setOrder("clref");
    EXPECT_TRUE(c.seek(N(client)));
    const runtime::Value v = c.fieldGet(column);
    return v.isNumber() ? v.number() : 0;
  }
  bool Run(double client, const KeepGoing& keepGoing = {}) {
    didodevo::CLIENTPARENT c;
    c.setOrder("clref");
    EXPECT_TRUE(c.seek(N(client)));
    return RebalanceClient(c, runtime::Date::FromYmd(2026, 2, 1), keepGoing);
  }
};

TEST_F(Rebalance, InvoicesAndAllocatedPaymentsAgeAgainstTheAsAtDate) {
  didodevo::INVOICE invoices;
  Append(invoices, {{"ORDER", N(10)}, {"CLIENTREF", N(1)}, {"COST", N(100)}, {"PRINTEDI", D(2026, 1, 31)}});
  Append(invoices, {{"ORDER", N(11)}, {"CLIENTREF", N(1)}, {"COST", N(200)}, {"PRINTEDI", D(2026, 2, 1)}});
  Append(invoices, {{"ORDER", N(12)}, {"CLIENTREF", N(1)}, {"COST", N(40)}});  // not printed
  Append(invoices, {{"ORDER", N(13)}, {"CLIENTREF", N(1)}, {"COST", N(70)}, {"PRINTEDI", D(2026, 3, 2)}});  // after
  Append(invoices, {{"ORDER", N(14)}, {"CLIENTREF", N(1)}, {"COST", N(300)}, {"PRINTEDI", D(2025, 10, 5)}});
  didodevo::PAYMENT payments;
  Append(payments, {{"PAYREF", N(5)}, {"CLIENTREF", N(1)}, {"PAYDATE", D(2026, 1, 20)}, {"AMOUNT", N(25)}});
  didodevo::DELIVERY items;
  Append(items, {{"ORDER", N(12)}, {"PAYREF", N(5)}, {"CREDIT", N(15)}});  // on the unprinted order
  Append(items, {{"ORDER", N(99)}, {"PAYREF", N(5)}, {"CREDIT", N(10)}});  // its order is gone: skipped

  ASSERT_TRUE(Run(1));
  struct Case {
    const char* column;
    double value;
  };
  const Case cases[] = {{"DUEA", 100},      {"CDUEA", 100},      {"CURRENTA", 200}, {"CCURRENTA", 200},
                        {"OVERDUE2A", 300}, {"COVERDUE2A", 300}, {"OVERDUEA", 0},   {"BOOKEDA", 40 - 15},
                        {"DEPOSIT", 15},    {"BALANCEA", 600},   {"BALANCE", 600},  {"BOOKED", 25}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Bucket(1, c.column), c.value) << c.column;
}

TEST_F(Rebalance, AClientWithAParentRebuildsTheParentFromItsOwnInvoices) {
  didodevo::INVOICE invoices;
  Append(invoices, {{"ORDER", N(20)}, {"CLIENTREF", N(2)}, {"COST", N(80)}, {"PRINTEDI", D(2026, 2, 1)}});
  ASSERT_TRUE(Run(2));
  EXPECT_DOUBLE_EQ(Bucket(1, "CURRENTA"), 80);
  EXPECT_DOUBLE_EQ(Bucket(1, "BOOKEDA"), 0) << "zeroed first";
  EXPECT_DOUBLE_EQ(Bucket(2, "CURRENTA"), 0) << "the branch's own record is not the account";
}

TEST_F(Rebalance, AnAbortAnywhereLeavesTheBalancesAsTheyWere) {
  didodevo::INVOICE invoices;
  Append(invoices, {{"ORDER", N(10)}, {"CLIENTREF", N(1)}, {"COST", N(100)}, {"PRINTEDI", D(2026, 1, 31)}});
  Append(invoices, {{"ORDER", N(11)}, {"CLIENTREF", N(1)}, {"COST", N(200)}, {"PRINTEDI", D(2026, 2, 1)}});
  didodevo::PAYMENT payments;
  Append(payments, {{"PAYREF", N(5)}, {"CLIENTREF", N(1)}, {"PAYDATE", D(2026, 1, 20)}, {"AMOUNT", N(25)}});
  for (int stopAt = 1; stopAt <= 3; ++stopAt) {
    SCOPED_TRACE(stopAt);
    int calls = 0;
    EXPECT_FALSE(Run(1, [&](const std::string&) { return ++calls < stopAt; }));
    EXPECT_DOUBLE_EQ(Bucket(1, "CURRENTA"), 999);
    EXPECT_DOUBLE_EQ(Bucket(1, "BOOKEDA"), 55);
    EXPECT_DOUBLE_EQ(Bucket(1, "DEPOSIT"), 12);
    EXPECT_DOUBLE_EQ(Bucket(1, "DUEA"), 0);
  }
  ASSERT_TRUE(Run(1));
  EXPECT_DOUBLE_EQ(Bucket(1, "CURRENTA"), 200);
}

TEST_F(Rebalance, AnAccountHeldElsewhereIsNotTouched) {
  didodevo::CLIENTPARENT other;
  other.setOrder("clref");
  ASSERT_TRUE(other.seek(N(1)));
  pel2dll::RecordEdit held(other, pel2dll::EditMode::kLock);
  ASSERT_TRUE(held);
  EXPECT_FALSE(Run(1));
  held.abandon();
  EXPECT_DOUBLE_EQ(Bucket(1, "CURRENTA"), 999);
}

}  // namespace
}  // namespace clients
