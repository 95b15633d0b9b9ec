// Payment posting against the one measure of an account's balances, the one
// Balance Account uses: after any posting (allocation, change, deletion,
// speed posting, dishonour) a fresh Balance Account changes nothing, and
// every amount is kept to the cent. Two workstations posting against the
// same invoice, or the same speed batch, at once book each payment once; a
// write refused in the middle of a posting leaves the measure whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "didodevo/accounts/allocation_service.h"
#include "didodevo/accounts/payment_rules.h"
#include "didodevo/accounts/speed_payment_rules.h"
#include "didodevo/clients/client_rebalance.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/clients/speedpay.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/accounts/account_measure.h"
#include "tests/didodevo/accounts/payment_folder_fixture.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"
#include "tests/support/crash_points.h"
#include "tests/support/account_check.h"

namespace didodevo::accounts {
namespace payment_measure_test {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;
using runtime::Date;
using runtime::Value;

using payment_testing::Num;

const Date kAtb = Date::FromYmd(2026, 6, 30);  // the aged trial balance date
const Date kPaid = Date::FromYmd(2026, 7, 2);

// Every balance column of an account.
constexpr const char* kBuckets[] = {"CURRENTA",  "DUEA",  "OVERDUEA",  "OVERDUE2A",  "DEPOSIT", "BOOKEDA",
                                    "CCURRENTA", "CDUEA", "COVERDUEA", "COVERDUE2A", "BALANCEA"};

std::string Balances(double clientRef) {
  didodevo::CLIENT c;
  if (!c.setOrder("CLREF") || !c.seek(Value(clientRef))) return "no client";
  std::ostringstream out;
  for (const char* b : kBuckets) out << b << "=" << runtime::NTrim(runtime::Round(Num(c, b), 2)) << " ";
  return out.str();
}

// A fresh Balance Account of clientRef; the balances it leaves.
std::string Rebalanced(double clientRef) {
  didodevo::CLIENTPARENT c;
  if (!c.setOrder("CLREF") || !c.seek(Value(clientRef))) return "no client";
  if (!didodevo::clients::RebalanceClient(c, kAtb)) return "not re-balanced";
  const double parent = Num(c, "PARENT");
  return Balances(parent != 0 ? parent : clientRef);
}

double Stored(const char* tag, double key, const char* column) {
  didodevo::INVOICE inv;
  didodevo::PAYMENT pay;
  xbase::DataServer& t = std::string(tag) == "IORDER" ? static_cast<xbase::DataServer&>(inv) : pay;
  if (!t.setOrder(tag) || !t.seek(Value(key))) return -999999;
  return Num(t, column);
}

// The rows of the allocation table to the cent: the sum per invoice and per
// payment, and each invoice's PAID and each payment's ALLOCATED against them.
std::string CentsAgree() {
  std::map<double, double> byOrder, byPayment;
  didodevo::DELIVERY d;
  for (bool more = d.goTop(); more && !d.eof(); more = d.skip(1)) {
    if (d.deleted() || Num(d, "TRANTYPE") != 1) continue;
    const double credit = Num(d, "CREDIT");
    if (runtime::Round(credit, 2) != credit) return "a row of part cents: " + std::to_string(credit);
    byOrder[Num(d, "ORDER")] += credit;
    byPayment[Num(d, "PAYREF")] += credit;
  }
  std::ostringstream out;
  for (const auto& [order, sum] : byOrder)
    if (Stored("IORDER", order, "PAID") != runtime::Round(sum, 2))
      out << "invoice " << order << " PAID " << Stored("IORDER", order, "PAID") << " rows " << sum << "; ";
  for (const auto& [ref, sum] : byPayment)
    if (Stored("PPREF", ref, "ALLOCATED") != runtime::Round(sum, 2))
      out << "payment " << ref << " ALLOCATED " << Stored("PPREF", ref, "ALLOCATED") << " rows " << sum << "; ";
  return out.str();
}

class PaymentMeasure : public payment_testing::PaymentFolderTest {
 protected:
  void SetUp() override {
    PaymentFolderTest::SetUp();
    Fill(folder_);
  }
  // The tables and rows of a fresh folder (the data folder from now on).
  static void Fill(const DataFolder& folder) {
    payment_testing::CreatePaymentTables(folder, {&didodevo::HISTORY::Description()});
    didodevo::GLASS g;
    AddRow(g, {{"PAYREF", 100.0}, {"ATBDATE", kAtb}});
    didodevo::CLIENT c;
    AddRow(c, {{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("Harbour Glaziers")}});
    AddRow(c, {{"CLIENTREF", 2.0}, {"SEARCHNAME", std::string("Harbour North")}, {"PARENT", 3.0}});
    AddRow(c, {{"CLIENTREF", 3.0}, {"SEARCHNAME", std::string("Harbour Group")}});
    didodevo::INVOICE inv;
    // Printed this month, printed four months before the balance date, not
    // yet printed, and a branch's paid by its parent account.
    AddRow(inv, {{"ORDER", 5001.0},
                 {"CLIENTREF", 1.0},
                 {"COST", 300.0},
                 {"BAL", 300.0},
                 {"PRINTEDI", Date::FromYmd(2026, 6, 10)}});
    AddRow(inv, {{"ORDER", 5002.0},
                 {"CLIENTREF", 1.0},
                 {"COST", 200.0},
                 {"BAL", 200.0},
                 {"PRINTEDI", Date::FromYmd(2026, 2, 15)}});
    AddRow(inv, {{"ORDER", 5003.0}, {"CLIENTREF", 1.0}, {"COST", 150.0}, {"BAL", 150.0}});
    AddRow(inv, {{"ORDER", 5004.0},
                 {"CLIENTREF", 2.0},
                 {"COST", 120.0},
                 {"BAL", 120.0},
                 {"PRINTEDI", Date::FromYmd(2026, 5, 20)}});
    // The accounts as Balance Account leaves them before any payment.
    ASSERT_NE(Rebalanced(1), "not re-balanced");
    ASSERT_NE(Rebalanced(2), "not re-balanced");
    glass_test::DeclareStartingFigures("Its invoices, payments and balances are written as rows.");
  }
  static double Pay(double amount, double client = 1) {
    return CreatePayment(client, {amount, kProposedType, "", kPaid});
  }
  static void SpeedLine(double invoice, double client, double amount) {
    payment_testing::AddSpeedLine(invoice, client, amount, 2, kPaid, "batch");
  }
  static std::vector<unsigned> RowsOf(double payRef) {
    std::vector<unsigned> rows;
    didodevo::DELIVERY d;
    std::string why;
    for (const AllocationRow& r : AllocationRowsOf(d, payRef, &why).value_or(std::vector<AllocationRow>{}))
      rows.push_back(r.rec);
    return rows;
  }
};

TEST_F(PaymentMeasure, AfterEveryPostingAFreshBalanceAccountChangesNothing) {
  struct Case {
    const char* name;
    std::function<bool()> post;
    double account;       // the account that pays
    double owingMovesBy;  // what the account owes now after, less before
  };
  const Case cases[] = {
      {"a payment on an invoice of this month",
       [] {
         return AllocatePayment(Pay(100), {{5001, 300}});
       },
       1, -100},
      {"a payment on an invoice four months old",
       [] {
         return AllocatePayment(Pay(80), {{5002, 200}});
       },
       1, -80},
      {"a payment on an order not yet invoiced",
       [] {
         return AllocatePayment(Pay(60), {{5003, 150}});
       },
       1, -60},
      {"a payment spread over three invoices",
       [] {
         return AllocatePayment(Pay(400), {{5001, 300}, {5002, 200}, {5003, 150}});
       },
       1, -400},
      {"a branch's invoice paid on its parent account",
       [] {
         return AllocatePayment(Pay(50, 2), {{5004, 120}});
       },
       3, -50},
      {"an allocation changed",
       [] {
         const double ref = Pay(100);
         return AllocatePayment(ref, {{5002, 200}}) && ChangeAllocation(RowsOf(ref).front(), 40, "part");
       },
       1, -40},
      {"an allocation deleted",
       [] {
         const double ref = Pay(100);
         return AllocatePayment(ref, {{5001, 300}}) && DeleteAllocations(ref, RowsOf(ref));
       },
       1, 0},
      {"a payment dishonoured with bank charges",
       [] {
         const double ref = Pay(100);
         return AllocatePayment(ref, {{5002, 200}}) && DishonourPayment(ref, 12.50, kPaid) != 0;
       },
       1, 12.50},
      {"a speed batch posted, a part cent rounded",
       [] {
         SpeedLine(5001, 1, 10.005);
         SpeedLine(5002, 1, 20.10);
         SpeedLine(5004, 2, 0.015);
         const SpeedPostResult r = PostSpeedPayments();
         return r.posted == 3 && !r.stopped;
       },
       1, -30.11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataFolder fresh;
    Fill(fresh);
    const double before = measure::OwingNow(c.account);
    const double asAt = measure::Owing(c.account);
    sink_.boxes.clear();
    ASSERT_TRUE(c.post()) << (sink_.boxes.empty() ? "" : sink_.boxes.front().text);
    EXPECT_EQ(measure::OwingNow(c.account), runtime::Round(before + c.owingMovesBy, 2)) << "what the account owes";
    // Paid after the balance date: the posted figures wait for the next posting.
    EXPECT_EQ(measure::Owing(c.account), asAt) << "the figures as at the balance date";
    EXPECT_EQ(CentsAgree(), "");
    const std::string posted = Balances(c.account);
    EXPECT_EQ(Rebalanced(c.account == 3 ? 2 : 1), posted) << "a fresh Balance Account moved the balances";
  }
}

// Two workstations allocating against the same invoice at once, three
// rounds: the invoice is never paid past its balance, each payment's
// allocation is booked once, and the account agrees with Balance Account.
TEST_F(PaymentMeasure, TwoWorkstationsPostingAgainstOneInvoiceBookEachPaymentOnce) {
  pel3dll::SetLockPause([](int) { ::usleep(2000); });
  const double invoices[] = {5001, 5002, 5003};  // 300, 200, 150 owing
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const double order = invoices[round];
    const double balance = Stored("IORDER", order, "BAL");
    // One payment each, and one payment both post at once.
    const double own[2] = {Pay(120), Pay(120)};
    const double shared = Pay(90);
    std::vector<pid_t> pids;
    for (int w = 0; w < 2; ++w) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        pel2dll::SetMessageSink(nullptr);
        // A posting the other's locks refused wrote nothing: the user tries again.
        const auto post = [&](double ref) {
          for (int tries = 0; tries < 200; ++tries)
            if (AllocatePayment(ref, {{order, balance}})) return true;
          return false;
        };
        const bool a = post(own[w]);
        const bool b = post(shared);
        ::_exit(a && b ? 0 : 1);
      }
      pids.push_back(pid);
    }
    for (pid_t pid : pids) {
      int status = 0;
      EXPECT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const double paid = runtime::Round(std::min(balance, 330.0), 2);
    EXPECT_EQ(Stored("IORDER", order, "PAID"), paid) << "paid to its balance, never past it";
    EXPECT_EQ(Stored("IORDER", order, "BAL"), runtime::Round(balance - paid, 2));
    EXPECT_LE(Stored("PPREF", shared, "ALLOCATED"), 90) << "the shared payment booked once";
    EXPECT_EQ(CentsAgree(), "");
    const std::string posted = Balances(1);
    EXPECT_EQ(Rebalanced(1), posted);
  }
}

// Two workstations posting the same speed batch at once, three rounds:
// every line is posted once, by one of them.
TEST_F(PaymentMeasure, TwoWorkstationsPostingOneSpeedBatchPostEachLineOnce) {
  pel3dll::SetLockPause([](int) { ::usleep(2000); });
  constexpr int kLines = 12;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const double owing = measure::OwingNow(1);
    for (int n = 0; n < kLines; ++n) SpeedLine(n % 2 ? 5001 : 5003, 1, 1.25);
    std::vector<pid_t> pids;
    for (int w = 0; w < 2; ++w) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        pel2dll::SetMessageSink(nullptr);
        const SpeedPostResult r = PostSpeedPayments();
        std::ofstream(folder_.path() + "posted" + std::to_string(w)) << r.posted;
        ::_exit(0);
      }
      pids.push_back(pid);
    }
    int posted = 0;
    for (size_t w = 0; w < pids.size(); ++w) {
      int status = 0;
      EXPECT_EQ(::waitpid(pids[w], &status, 0), pids[w]);
      int n = -1;
      std::ifstream(folder_.path() + "posted" + std::to_string(w)) >> n;
      posted += n;
    }
    // A run stopped by the other's lock leaves its lines for the next run.
    while (true) {
      const SpeedPostResult r = PostSpeedPayments();
      posted += r.posted;
      if (r.posted == 0) break;
    }
    EXPECT_EQ(posted, kLines) << "each line posted once";
    EXPECT_EQ(measure::OwingNow(1), runtime::Round(owing - kLines * 1.25, 2)) << "each line booked once";
    EXPECT_EQ(CentsAgree(), "");
    const std::string balances = Balances(1);
    EXPECT_EQ(Rebalanced(1), balances);
  }
}

// A write refused at any point of an allocation over three invoices: the
// allocation is all there or not at all, and the account agrees with a
// fresh Balance Account either way.
TEST_F(PaymentMeasure, ARefusedWriteMidPostingLeavesTheMeasureWhole) {
  const double ref = Pay(400);
  glass_testing::RefusalTable r;
  r.folder = pel3dll::SetDataPath();
  r.op = [ref] { return AllocatePayment(ref, {{5001, 300}, {5002, 200}, {5003, 150}}); };
  r.told = [&] {
    std::vector<std::string> out;
    for (const auto& b : sink_.boxes) out.push_back(b.text);
    return out;
  };
  r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(r.folder).kept.empty()); };
  const double owing = measure::OwingNow(1);
  r.check = [ref, owing] {
    EXPECT_EQ(CentsAgree(), "");
    EXPECT_EQ(measure::OwingNow(1), runtime::Round(owing - Stored("PPREF", ref, "ALLOCATED"), 2));
  };
  const glass_testing::RefusalRun run = glass_testing::RefuseEveryWrite(r);
  EXPECT_GT(run.writes, 5);
  EXPECT_GT(run.refused, 0);
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 300}, {5002, 200}, {5003, 150}}));
  const std::string balances = Balances(1);
  EXPECT_EQ(Rebalanced(1), balances);
}

}  // namespace payment_measure_test
}  // namespace didodevo::accounts
