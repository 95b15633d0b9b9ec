// The five totals of an allocation through every path that moves money
// (allocate, change, delete, dishonour, speed post), for an invoice of a
// plain client, of a branch paid by its parent account and of a contract:
// after each, every total equals a fresh re-count from the allocation rows;
// with each record the path needs held by another workstation in turn, the
// path is refused and nothing at all is written.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "didodevo/accounts/payment_rules.h"
#include "tests/didodevo/accounts/account_measure.h"
#include "didodevo/accounts/speed_payment_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/clients/speedpay.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/settings/glass.h"
#include "peldll/tables/row_lock.h"
#include "peldll/tables/table_object.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"
#include "tests/support/account_check.h"

namespace didodevo::accounts {
namespace allocation_service_test {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;
using runtime::Date;
using runtime::Value;

double Num(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

double Cents(double v) { return runtime::Round(v, 2); }

const Date kDay = Date::FromYmd(2026, 6, 1);
constexpr double kStart = 1000;  // what each account owes (its CURRENTA) before anything
constexpr double kJobDebit = 900;

// The folder: client 1 plain, client 2 a branch of account 3, contract 7.
void Fill(const DataFolder& folder) {
  for (const peldll::TableDesc* d :
       {&didodevo::CLIENT::Description(), &didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(),
        &didodevo::PAYMENT::Description(), &didodevo::JOB::Description(), &didodevo::GLASS::Description(),
        &didodevo::HISTORY::Description(), &didodevo::SPEEDPAY::Description()})
    folder.Create(*d);
  didodevo::GLASS g;
  AddRow(g, {{"PAYREF", 100.0}});
  didodevo::CLIENT c;
  AddRow(c, {{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("Plain")}, {"CURRENTA", kStart}});
  AddRow(c, {{"CLIENTREF", 2.0}, {"SEARCHNAME", std::string("Branch")}, {"PARENT", 3.0}});
  AddRow(c, {{"CLIENTREF", 3.0}, {"SEARCHNAME", std::string("Head Office")}, {"CURRENTA", kStart}});
  didodevo::JOB j;
  AddRow(j, {{"JOBREF", 7.0}, {"CLIENTREF", 1.0}, {"DEBIT", kJobDebit}, {"BAL", kJobDebit}});
  didodevo::INVOICE inv;
  const Date printed = Date::FromYmd(2026, 5, 1);
  AddRow(inv, {{"ORDER", 5001.0}, {"CLIENTREF", 1.0}, {"COST", 300.0}, {"BAL", 300.0}, {"PRINTEDI", printed}});
  AddRow(inv, {{"ORDER", 5002.0}, {"CLIENTREF", 2.0}, {"COST", 200.0}, {"BAL", 200.0}, {"PRINTEDI", printed}});
  AddRow(
      inv,
      {{"ORDER", 5003.0}, {"CLIENTREF", 1.0}, {"COST", 250.0}, {"BAL", 250.0}, {"JOBREF", 7.0}, {"PRINTEDI", printed}});
  glass_test::DeclareStartingFigures("Its invoices, payments and balances are written as rows.");
}

struct InvoiceStart {
  double order, cost, account;  // the account that pays it
};
const InvoiceStart kInvoices[] = {{5001, 300, 1}, {5002, 200, 3}, {5003, 250, 1}};

// Every total against a fresh re-count from the allocation rows; "" when all agree.
std::string Recount() {
  std::map<double, double> byOrder, byPayment, byJob;
  didodevo::DELIVERY d;
  for (bool more = d.goTop(); more && !d.eof(); more = d.skip(1)) {
    if (d.deleted() || Num(d, "TRANTYPE") != 1) continue;
    const double credit = Num(d, "CREDIT");
    byOrder[Num(d, "ORDER")] += credit;
    byPayment[Num(d, "PAYREF")] += credit;
    byJob[Num(d, "JOBREF")] += credit;
  }
  std::ostringstream out;
  std::map<double, double> byAccount;
  didodevo::INVOICE inv;
  for (const InvoiceStart& i : kInvoices) {
    if (!inv.setOrder("IORDER") || !inv.seek(Value(i.order))) out << "invoice " << i.order << " gone; ";
    const double paid = Cents(byOrder[i.order]);
    if (Cents(Num(inv, "PAID")) != paid)
      out << "invoice " << i.order << " PAID " << Num(inv, "PAID") << " rows " << paid << "; ";
    if (Cents(Num(inv, "BAL")) != Cents(i.cost - paid))
      out << "invoice " << i.order << " BAL " << Num(inv, "BAL") << "; ";
    byAccount[i.account] += paid;
  }
  didodevo::PAYMENT p;
  for (bool more = p.goTop(); more && !p.eof(); more = p.skip(1)) {
    const double ref = Num(p, "PAYREF");
    if (Cents(Num(p, "ALLOCATED")) != Cents(byPayment[ref]))
      out << "payment " << ref << " ALLOCATED " << Num(p, "ALLOCATED") << " rows " << byPayment[ref] << "; ";
  }
  didodevo::CLIENT c;
  for (double account : {1.0, 3.0}) {
    if (!c.setOrder("CLREF") || !c.seek(Value(account))) out << "client " << account << " gone; ";
    if (measure::Owing(account) != Cents(kStart - byAccount[account]))
      out << "account " << account << " owes " << measure::Owing(account) << "; ";
  }
  if (measure::Owing(2) != 0) out << "the branch's own balance moved; ";
  didodevo::JOB j;
  if (!j.setOrder("jobref") || !j.seek(Value(7.0))) out << "contract gone; ";
  if (Cents(Num(j, "CREDIT")) != Cents(byJob[7])) out << "contract CREDIT " << Num(j, "CREDIT") << "; ";
  if (Cents(Num(j, "BAL")) != Cents(kJobDebit - byJob[7])) out << "contract BAL " << Num(j, "BAL") << "; ";
  return out.str();
}

// Every number of every table, to tell that nothing at all was written.
std::string Snapshot() {
  std::ostringstream out;
  const auto dump = [&out](xbase::DataServer& t, std::initializer_list<const char*> columns) {
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
      out << (t.deleted() ? "*" : " ");
      for (const char* c : columns) out << c << "=" << Num(t, c) << " ";
      out << "\n";
    }
  };
  didodevo::DELIVERY d;
  dump(d, {"PAYREF", "ORDER", "CREDIT", "JOBREF"});
  didodevo::INVOICE inv;
  dump(inv, {"ORDER", "PAID", "BAL"});
  didodevo::PAYMENT p;
  dump(p, {"PAYREF", "AMOUNT", "ALLOCATED"});
  didodevo::CLIENT c;
  dump(c, {"CLIENTREF", "CURRENTA", "DUEA", "OVERDUEA", "OVERDUE2A", "DEPOSIT", "BOOKEDA", "CCURRENTA", "CDUEA",
           "COVERDUEA", "COVERDUE2A", "LASTPAYA"});
  didodevo::JOB j;
  dump(j, {"JOBREF", "CREDIT", "BAL"});
  didodevo::GLASS g;
  dump(g, {"PAYREF"});
  didodevo::SPEEDPAY s;
  dump(s, {"INVOICE", "AMOUNT"});
  return out.str();
}

double Pay(double amount, double client) { return CreatePayment(client, {amount, kProposedType, "", kDay}); }

unsigned FirstRow(double payRef) {
  didodevo::DELIVERY d;
  return d.setOrder("DPAYREF") && d.seek(Value(payRef)) && !d.eof() ? d.recNo() : 0;
}

int RowCount(double payRef) {
  didodevo::DELIVERY d;
  int n = 0;
  for (bool more = d.setOrder("DPAYREF") && d.seek(Value(payRef)); more && !d.eof() && Num(d, "PAYREF") == payRef;
       more = d.skip(1))
    n += d.deleted() ? 0 : 1;
  return n;
}

// A record another workstation may hold.
enum Hold : unsigned {
  kInvoice = 1,
  kAccount = 2,
  kPayment = 4,
  kContract = 8,
  kRow = 16,
  kCounter = 32,
  kBatch = 64,
  kOwnClient = 128,  // the branch itself (its last payment)
};

struct Kind {
  const char* name;
  double order, client, account;
  bool contract;
};
const Kind kKinds[] = {
    {"plain client", 5001, 1, 1, false},
    {"branch of a parent account", 5002, 2, 3, false},
    {"contract", 5003, 1, 1, true},
};

struct State {
  double payRef = 0;
  unsigned row = 0;
};

struct Path {
  const char* name;
  unsigned holds;  // the records the path needs (kContract, kOwnClient where the kind has them)
  std::function<void(const Kind&, State&)> setUp;
  std::function<bool(const Kind&, const State&)> act;  // true when it wrote
};

const Path kPaths[] = {
    {"allocate", kInvoice | kAccount | kPayment | kContract,
     [](const Kind& k, State& s) { s.payRef = Pay(120, k.client); },
     [](const Kind& k, const State& s) {
       return AllocatePayment(s.payRef, {{k.order, 500}});
     }},
    {"change", kInvoice | kAccount | kPayment | kContract | kRow,
     [](const Kind& k, State& s) {
       s.payRef = Pay(150, k.client);
       ASSERT_TRUE(AllocatePayment(s.payRef, {{k.order, 120}}));
       s.row = FirstRow(s.payRef);
     },
     [](const Kind&, const State& s) { return ChangeAllocation(s.row, 45.5, "by phone"); }},
    {"delete", kInvoice | kAccount | kPayment | kContract | kRow,
     [](const Kind& k, State& s) {
       s.payRef = Pay(150, k.client);
       ASSERT_TRUE(AllocatePayment(s.payRef, {{k.order, 120}}));
       s.row = FirstRow(s.payRef);
     },
     [](const Kind&, const State& s) { return DeleteAllocations(s.payRef, {s.row}); }},
    {"dishonour", kInvoice | kAccount | kContract | kCounter,
     [](const Kind& k, State& s) {
       s.payRef = Pay(150, k.client);
       ASSERT_TRUE(AllocatePayment(s.payRef, {{k.order, 120}}));
     },
     [](const Kind&, const State& s) { return DishonourPayment(s.payRef, 7.5, kDay) != 0; }},
    {"speed post", kInvoice | kAccount | kContract | kCounter | kBatch | kOwnClient,
     [](const Kind& k, State&) {
       didodevo::SPEEDPAY b;
       AddRow(b, {{"INVOICE", k.order},
                  {"CLIENTREF", k.client},
                  {"AMOUNT", 88.25},
                  {"PTYPE", 2.0},
                  {"SPEEDDATE", kDay},
                  {"JOBREF", k.contract ? 7.0 : 0.0}});
     },
     [](const Kind&, const State&) {
       const SpeedPostResult r = PostSpeedPayments();
       return r.posted == 1 && !r.stopped;
     }},
};

// Locks one record of the kind with a table object of its own.
bool TakeHold(unsigned h, const Kind& k, const State& s, std::unique_ptr<peldll::TableObject>* held) {
  const auto seek = [held](peldll::TableObject* t, const char* tag, double key) {
    held->reset(t);
    return t->setOrder(tag) && t->seek(Value(key)) && !t->eof() && t->table().lockRecord();
  };
  switch (h) {
    case kInvoice:
      return seek(new didodevo::INVOICE, "IORDER", k.order);
    case kAccount:
      return seek(new didodevo::CLIENT, "CLREF", k.account);
    case kOwnClient:
      return seek(new didodevo::CLIENT, "CLREF", k.client);
    case kPayment:
      return seek(new didodevo::PAYMENT, "PPREF", s.payRef);
    case kContract:
      return seek(new didodevo::JOB, "jobref", 7);
    case kRow: {
      auto* d = new didodevo::DELIVERY;
      held->reset(d);
      return d->goTo(s.row) && d->table().lockRecord();
    }
    case kCounter: {
      auto* g = new didodevo::GLASS;
      held->reset(g);
      return g->goTop() && g->table().lockRecord();
    }
    case kBatch: {
      auto* b = new didodevo::SPEEDPAY;
      held->reset(b);
      return b->goTop() && !b->eof() && b->table().lockRecord();
    }
  }
  return false;
}

class AllocationTotals : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)guitest::App();
    xbase::SetDeletedHidden(true);
  }
  void TearDown() override { xbase::SetDeletedHidden(false); }
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
};

TEST_F(AllocationTotals, EveryPathKeepsTheFiveTotalsOrWritesNothing) {
  for (const Path& path : kPaths) {
    for (const Kind& kind : kKinds) {
      const std::string name = std::string(path.name) + " / " + kind.name;
      DataFolder folder;
      Fill(folder);
      State state;
      path.setUp(kind, state);
      ASSERT_EQ(Recount(), "") << name << ": after the set-up";
      unsigned holds = path.holds;
      if (!kind.contract) holds &= ~kContract;
      if (kind.client == kind.account) holds &= ~kOwnClient;
      for (unsigned h = 1; h <= kOwnClient; h <<= 1) {
        if (!(holds & h)) continue;
        std::unique_ptr<peldll::TableObject> held;
        ASSERT_TRUE(TakeHold(h, kind, state, &held)) << name << " hold " << h;
        const std::string before = Snapshot();
        EXPECT_FALSE(path.act(kind, state)) << name << ": refused while record " << h << " is held";
        EXPECT_EQ(Snapshot(), before) << name << ": nothing written while record " << h << " is held";
        EXPECT_TRUE(held->table().unlock());
      }
      const std::string before = Snapshot();
      EXPECT_TRUE(path.act(kind, state)) << name;
      EXPECT_NE(Snapshot(), before) << name << ": it wrote";
      EXPECT_EQ(Recount(), "") << name;
    }
  }
}

TEST_F(AllocationTotals, AnAllocationReadsEachBalanceAgainAndNeverWritesANothingRow) {
  DataFolder folder;
  Fill(folder);
  // Another workstation paid 100 of 5001 after the list showed 300.
  const double other = Pay(100, 1);
  ASSERT_TRUE(AllocatePayment(other, {{5001, 300}}));
  const double ref = Pay(250, 1);
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 300}, {5003, 250}}));
  didodevo::DELIVERY d;
  std::vector<std::pair<double, double>> rows;
  for (bool more = d.setOrder("DPAYREF") && d.seek(Value(ref)); more && !d.eof() && Num(d, "PAYREF") == ref;
       more = d.skip(1))
    rows.emplace_back(Num(d, "ORDER"), Num(d, "CREDIT"));
  EXPECT_EQ(rows, (std::vector<std::pair<double, double>>{{5001, 200}, {5003, 50}}))
      << "5001 takes its balance now, 5003 what is left";
  // Spent: a further line writes no row of nothing.
  ASSERT_TRUE(AllocatePayment(ref, {{5003, 200}}));
  EXPECT_EQ(RowCount(ref), 2);
  // Over-allocated by hand (an older version): no line gets a negative credit.
  const double over = Pay(50, 3);
  {
    didodevo::PAYMENT p;
    ASSERT_TRUE(p.setOrder("PPREF") && p.seek(Value(over)) && p.table().lockRecord());
    ASSERT_TRUE(p.fieldPut("ALLOCATED", Value(60.0)) && p.table().commit().ok() && p.table().unlock());
  }
  ASSERT_TRUE(AllocatePayment(over, {{5002, 200}}));
  EXPECT_EQ(RowCount(over), 0);
  {
    didodevo::PAYMENT p;
    ASSERT_TRUE(p.setOrder("PPREF") && p.seek(Value(over)) && p.table().lockRecord());
    ASSERT_TRUE(p.fieldPut("ALLOCATED", Value(0.0)) && p.table().commit().ok() && p.table().unlock());
  }
  EXPECT_EQ(Recount(), "");
}

TEST_F(AllocationTotals, ADeletionLeavesThePaymentAtTheSumOfItsRows) {
  DataFolder folder;
  Fill(folder);
  const double ref = Pay(350, 1);
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 300}, {5003, 250}}));  // 300 and what is left, 50
  ASSERT_EQ(RowCount(ref), 2);
  {
    // An older version left the total wrong.
    didodevo::PAYMENT p;
    ASSERT_TRUE(p.setOrder("PPREF") && p.seek(Value(ref)) && p.table().lockRecord());
    ASSERT_TRUE(p.fieldPut("ALLOCATED", Value(370.0)) && p.table().commit().ok() && p.table().unlock());
  }
  ASSERT_TRUE(DeleteAllocations(ref, {FirstRow(ref)}));
  EXPECT_EQ(RowCount(ref), 1);
  EXPECT_EQ(Recount(), "");
}

TEST_F(AllocationTotals, APaymentIsDishonouredOnce) {
  DataFolder folder;
  Fill(folder);
  const double ref = Pay(150, 1);
  ASSERT_TRUE(AllocatePayment(ref, {{5003, 150}}));
  const double back = DishonourPayment(ref, 0, kDay);
  ASSERT_NE(back, 0);
  EXPECT_TRUE(IsDishonoured(ref));
  EXPECT_FALSE(IsDishonoured(back));
  const std::string before = Snapshot();
  EXPECT_EQ(DishonourPayment(ref, 0, kDay), 0);
  EXPECT_TRUE(sink_.saw(kAlreadyDishonoured));
  EXPECT_EQ(DishonourPayment(back, 0, kDay), 0) << "the reversal itself";
  EXPECT_TRUE(sink_.saw(kDishonourOfReversal));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Recount(), "") << "the contract got its credit back too";
  didodevo::JOB j;
  ASSERT_TRUE(j.setOrder("jobref") && j.seek(Value(7.0)));
  EXPECT_DOUBLE_EQ(Num(j, "CREDIT"), 0);
}

}  // namespace allocation_service_test
}  // namespace didodevo::accounts
