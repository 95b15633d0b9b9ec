// The re-balance of an account on a folder the setup tool made: the ageing
// of invoices and allocated payments against the as-at date, the parent
// account, and an abort that leaves the balances as they were.
#include "didodevo/clients/client_rebalance.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "didodevo/accounts/trial_balance.h"
#include "didodevo/data/settings/glass.h"

#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/account_check.h"
#include "tests/support/crash_points.h"

namespace didodevo::clients {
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

double Bucket(double client, const char* column) {
  didodevo::CLIENT c;
  c.setOrder("clref");
  EXPECT_TRUE(c.seek(N(client)));
  const runtime::Value v = c.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

class Rebalance : public shelltest::ProgramShell {
 protected:
  // Its balances are written as rows, for Balance Account to mend.
  glass_test::AccountsLeftOff leftOff_{"Its balances are written as rows, for Balance Account to mend."};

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
  // Order 13, printed after the date, is owed now (current) but not yet in
  // the figures as at the date.
  const Case cases[] = {{"DUEA", 100},      {"CDUEA", 100},      {"CURRENTA", 200}, {"CCURRENTA", 200 + 70},
                        {"OVERDUE2A", 300}, {"COVERDUE2A", 300}, {"OVERDUEA", 0},   {"BOOKEDA", 40 - 15},
                        {"DEPOSIT", 15},    {"BALANCEA", 600},   {"BALANCE", 600},  {"BOOKED", 25}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Bucket(1, c.column), c.value) << c.column;
}

TEST_F(Rebalance, AClientWithAParentRebuildsTheParent) {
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
  didodevo::DELIVERY items;
  Append(items, {{"ORDER", N(10)}, {"PAYREF", N(5)}, {"CREDIT", N(25)}});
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

// Balance Account killed at every write, each kill followed by the folder's
// next opening and Balance Account again: the account and the branch whose
// record an older booking left money on hold their old figures or their
// new, never the account rebuilt (the branch's money on it) beside the
// branch's own figures still standing.
TEST_F(Rebalance, ARebalanceKilledAtEveryWriteIsWholeOrAbsent) {
  {
    didodevo::CLIENTPARENT c;
    c.setOrder("clref");
    ASSERT_TRUE(c.seek(N(2)));
    pel2dll::RecordEdit edit(c, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("CURRENTA", N(50)) && edit.put("BALANCEA", N(50)));
    ASSERT_TRUE(edit.commit(0));
  }
  didodevo::INVOICE invoices;
  Append(invoices, {{"ORDER", N(10)}, {"CLIENTREF", N(1)}, {"COST", N(100)}, {"PRINTEDI", D(2026, 2, 1)}});
  Append(invoices, {{"ORDER", N(20)}, {"CLIENTREF", N(2)}, {"COST", N(80)}, {"PRINTEDI", D(2026, 2, 1)}});
  const auto figures = [] {
    return std::vector<double>{Bucket(1, "CURRENTA"), Bucket(1, "BOOKEDA"), Bucket(1, "DEPOSIT"), Bucket(2, "CURRENTA"),
                               Bucket(2, "BALANCEA")};
  };
  const std::vector<double> before{999, 55, 12, 50, 50};
  const std::vector<double> after{180, 0, 0, 0, 0};
  ASSERT_EQ(figures(), before);
  glass_testing::KillTable t;
  t.folder = pel3dll::SetDataPath();
  t.op = [this] { return Run(1); };
  t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(t.folder).kept.empty()); };
  t.check = [&] {
    const std::vector<double> now = figures();
    EXPECT_TRUE(now == before || now == after) << now[0] << " " << now[1] << " " << now[2] << " " << now[3];
  };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 2);
  EXPECT_TRUE(run.wholeEachTime()) << "every kill left the balances as before or as after";
  EXPECT_EQ(figures(), after);
}

// Every balance path against a fresh re-total straight from the invoice and
// allocation rows: what the account is owed is the gross of its members'
// printed invoices less what is allocated to them, its booked value the
// COST of the unprinted ones less their allocations (also its deposit).
class BalancePaths : public shelltest::ProgramShell {
 protected:
  // Its balances are written as rows, for Balance Account to mend.
  glass_test::AccountsLeftOff leftOff_{"Its balances are written as rows, for Balance Account to mend."};

 protected:
  void SetUp() override { ASSERT_TRUE(Start(0)); }
};

struct Member {
  double ref, parent;
};
struct Inv {
  double order, client, cost, tax;
  bool printed;  // on the case's print date
};
struct Alloc {
  double order, payRef, payer, credit;
};
struct PathCase {
  const char* name;
  bool posted;  // a trial balance posted (ATBDATE set) or never
  std::vector<Member> members;
  std::vector<Inv> invoices;
  std::vector<Alloc> allocations;
  double runOn, account;
  double owed, booked, deposit;  // by hand
};

void SetAtbDate(const runtime::Date& d) {
  didodevo::GLASS g;
  ASSERT_TRUE(g.goTop());
  pel2dll::RecordEdit edit(g, pel2dll::EditMode::kLock);
  ASSERT_TRUE(edit);
  ASSERT_TRUE(edit.put("ATBDATE", runtime::Value(d)));
  ASSERT_TRUE(edit.commit(0));
}

// The re-total from the rows, for the account's members.
struct Retotal {
  double owed = 0, booked = 0, deposit = 0;
};
Retotal RetotalOf(const std::vector<double>& members) {
  Retotal r;
  didodevo::INVOICE inv;
  didodevo::DELIVERY rows;
  for (bool on = inv.goTop(); on && !inv.eof(); on = inv.skip(1)) {
    bool mine = false;
    for (double m : members) mine = mine || inv.fieldGet("CLIENTREF").number() == m;
    if (!mine || inv.deleted()) continue;
    const double order = inv.fieldGet("ORDER").number();
    double credit = 0;
    for (bool r2 = rows.goTop(); r2 && !rows.eof(); r2 = rows.skip(1))
      if (rows.fieldGet("ORDER").number() == order && rows.fieldGet("PAYREF").number() != 0)
        credit += rows.fieldGet("CREDIT").number();
    const runtime::Value printed = inv.fieldGet("PRINTEDI");
    if (printed.isDate() && !printed.date().isBlank()) {
      r.owed += inv.fieldGet("COST").number() + inv.fieldGet("STAX").number() - credit;
    } else {
      r.booked += inv.fieldGet("COST").number() - credit;
      r.deposit += credit;
    }
  }
  return r;
}

TEST_F(BalancePaths, EveryPathAgreesWithAReTotalFromTheRows) {
  // Client numbers and orders apart per case, so one folder holds them all.
  const std::vector<PathCase> cases = {
      {"a plain client, no trial balance ever posted",
       false,
       {{10, 0}},
       {{1001, 10, 300, 3, true}, {1002, 10, 50, 5, false}},
       {{1002, 801, 10, 20}},
       10,
       10,
       303,
       30,
       20},
      {"a plain client, a trial balance posted",
       true,
       {{11, 0}},
       {{1101, 11, 300, 3, true}, {1102, 11, 50, 5, false}},
       {{1101, 811, 11, 100}},
       11,
       11,
       203,
       50,
       0},
      {"a branch paid by its head office, run on the branch",
       false,
       {{20, 0}, {21, 20}},
       {{2101, 21, 700, 50, true}},
       {{2101, 820, 20, 600}},
       21,
       20,
       150,
       0,
       0},
      {"the same account run on the head office",
       false,
       {{22, 0}, {23, 22}},
       {{2301, 23, 700, 50, true}},
       {{2301, 822, 22, 600}},
       22,
       22,
       150,
       0,
       0},
      {"a head office with two branches and a deposit",
       true,
       {{30, 0}, {31, 30}, {32, 30}},
       {{3001, 30, 100, 10, true}, {3101, 31, 200, 20, true}, {3201, 32, 40, 4, false}},
       {{3101, 830, 30, 220}, {3201, 831, 31, 15}},
       32,
       30,
       110,
       25,
       15},
      {"a head office with two branches, no deposit",
       false,
       {{33, 0}, {34, 33}, {35, 33}},
       {{3301, 33, 100, 10, true}, {3401, 34, 200, 20, true}, {3501, 35, 40, 4, false}},
       {{3401, 833, 34, 20}},
       33,
       33,
       310,
       40,
       0},
  };
  const runtime::Date today = runtime::Date::Today();
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    didodevo::CLIENTPARENT cl;
    for (const Member& m : c.members)
      Append(cl, {{"CLIENTREF", N(m.ref)},
                  {"PARENT", N(m.parent)},
                  {"SEARCHNAME", runtime::Value(std::string(c.name).substr(0, 40))},
                  {"CURRENTA", N(999)},
                  {"BOOKEDA", N(55)},
                  {"DEPOSIT", N(12)}});
    didodevo::INVOICE invoices;
    for (const Inv& i : c.invoices) {
      Row row{{"ORDER", N(i.order)}, {"CLIENTREF", N(i.client)}, {"COST", N(i.cost)}, {"STAX", N(i.tax)}};
      if (i.printed) row["PRINTEDI"] = runtime::Value(today);
      Append(invoices, row);
    }
    didodevo::PAYMENT payments;
    didodevo::DELIVERY items;
    for (const Alloc& a : c.allocations) {
      Append(payments, {{"PAYREF", N(a.payRef)},
                        {"CLIENTREF", N(a.payer)},
                        {"PAYDATE", runtime::Value(today)},
                        {"AMOUNT", N(a.credit)}});
      Append(items, {{"ORDER", N(a.order)},
                     {"PAYREF", N(a.payRef)},
                     {"TRANTYPE", N(1)},
                     {"CREDIT", N(a.credit)},
                     {"DELDATE", runtime::Value(today)}});
    }
    SetAtbDate(c.posted ? today : runtime::Date());
    cl.setOrder("clref");
    ASSERT_TRUE(cl.seek(N(c.runOn)));
    ASSERT_TRUE(RebalanceClient(cl, AgedTrialBalanceDate()));

    std::vector<double> members;
    for (const Member& m : c.members) members.push_back(m.ref);
    const Retotal r = RetotalOf(members);
    EXPECT_DOUBLE_EQ(r.owed, c.owed) << "the hand count";
    EXPECT_DOUBLE_EQ(Bucket(c.account, "CURRENTA"), r.owed);
    EXPECT_DOUBLE_EQ(Bucket(c.account, "CCURRENTA"), r.owed);
    EXPECT_DOUBLE_EQ(Bucket(c.account, "BALANCEA"), r.owed);
    EXPECT_DOUBLE_EQ(Bucket(c.account, "BOOKEDA"), r.booked);
    EXPECT_DOUBLE_EQ(r.booked, c.booked) << "the hand count";
    EXPECT_DOUBLE_EQ(Bucket(c.account, "DEPOSIT"), r.deposit);
    EXPECT_DOUBLE_EQ(r.deposit, c.deposit) << "the hand count";
    for (const Member& m : c.members)
      if (m.ref != c.account) {
        // Its money is on the account, as the trial balance leaves it.
        EXPECT_DOUBLE_EQ(Bucket(m.ref, "CURRENTA"), 0) << "a branch's own record holds nothing";
      }

    // Run again from every member: nothing changes.
    for (const Member& m : c.members) {
      ASSERT_TRUE(cl.seek(N(m.ref)));
      ASSERT_TRUE(RebalanceClient(cl, AgedTrialBalanceDate()));
      EXPECT_DOUBLE_EQ(Bucket(c.account, "BALANCEA"), r.owed) << m.ref;
      EXPECT_DOUBLE_EQ(Bucket(c.account, "BOOKEDA"), r.booked) << m.ref;
      EXPECT_DOUBLE_EQ(Bucket(c.account, "DEPOSIT"), r.deposit) << m.ref;
    }

    // The trial balance with "Update Current Balances" books by the same
    // measure: a fresh Balance Account after it changes nothing.
    if (c.posted) {
      ASSERT_EQ(didodevo::accounts::PostTrialBalance({today, true, false, false}).outcome,
                didodevo::accounts::AtbOutcome::kPosted);
      const double booked = Bucket(c.account, "BOOKEDA"), deposit = Bucket(c.account, "DEPOSIT");
      const double owed = Bucket(c.account, "BALANCEA"), current = Bucket(c.account, "CCURRENTA");
      EXPECT_DOUBLE_EQ(booked, r.booked) << "the trial balance's booked";
      ASSERT_TRUE(cl.seek(N(c.runOn)));
      ASSERT_TRUE(RebalanceClient(cl, AgedTrialBalanceDate()));
      EXPECT_DOUBLE_EQ(Bucket(c.account, "BOOKEDA"), booked);
      EXPECT_DOUBLE_EQ(Bucket(c.account, "DEPOSIT"), deposit);
      EXPECT_DOUBLE_EQ(Bucket(c.account, "BALANCEA"), owed);
      EXPECT_DOUBLE_EQ(Bucket(c.account, "CCURRENTA"), current);
    }
  }
}

}  // namespace
}  // namespace didodevo::clients
