// Speed payment posting on a data folder: each line a payment of its own
// fully allocated to its invoice with every total, numbered one after the
// other, the batch emptied; a line whose invoice is gone left in the batch;
// a record in use stopping the run with nothing of that line written. The
// totals by payment type.
#include <gtest/gtest.h>

#include <QApplication>
#include <map>
#include <string>

#include "tests/didodevo/accounts/account_measure.h"
#include "tests/didodevo/accounts/payment_folder_fixture.h"
#include "didodevo/accounts/speed_payment_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/clients/speedpay.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/settings/glass.h"
#include "peldll/tables/row_lock.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/runtime/strfuncs.h"
#include "tests/support/crash_points.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"
#include "tests/support/account_check.h"

namespace didodevo::accounts {
namespace speed_payment_rules_test {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;
using payment_testing::Num;
using runtime::Date;
using runtime::Value;

// Reads one column back through a table object of its own, so the value comes from the table and
// not from a record the test already holds. The key is sought in the order named by tag. A failed
// seek is a non-fatal failure that prints tag and key, and the read still goes ahead, so the value
// compared after such a failure means nothing.
template <class T>
double Stored(const char* tag, double key, const char* column) {
  T t;
  EXPECT_TRUE(t.setOrder(tag) && t.seek(Value(key))) << tag << " " << key;
  return Num(t, column);
}

// Fixed day put on the lines made by Line, so the account's last payment date can be compared
// exactly.
const Date kDay = Date::FromYmd(2026, 5, 4);

// Each test starts from the rows Fill writes, queues batch lines with Line, runs PostSpeedPayments
// and reads the tables back. The expected figures in the tests are worked from Fill's numbers, so
// changing a row there changes them too.
class SpeedPayments : public payment_testing::PaymentFolderTest {
 protected:
  void SetUp() override {
    PaymentFolderTest::SetUp();
    Fill(folder_);
  }
  // The tables and rows of a fresh folder (the data folder from now on).
  static void Fill(const DataFolder& folder) {
    payment_testing::CreatePaymentTables(folder);
    didodevo::GLASS g;
    // The counter holds the last number used: with 40 here the first payment posted is 41.
    AddRow(g, {{"PAYREF", 40.0}});
    didodevo::CLIENT c;
    AddRow(c, {{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("Harbour Glaziers")}, {"CURRENTA", 500.0}});
    // Client 2 is a branch of client 1, so a payment entered for 2 must show on the balance of 1.
    AddRow(c, {{"CLIENTREF", 2.0}, {"SEARCHNAME", std::string("Harbour North")}, {"PARENT", 1.0}});
    didodevo::JOB j;
    AddRow(j, {{"JOBREF", 7.0}, {"DEBIT", 300.0}, {"BAL", 300.0}});
    didodevo::INVOICE inv;
    // The one invoice tied to contract 7; a line for it must move the invoice, the account and the
    // contract together.
    AddRow(inv, {{"ORDER", 801.0}, {"CLIENTREF", 1.0}, {"COST", 100.0}, {"BAL", 100.0}, {"JOBREF", 7.0}});
    AddRow(inv, {{"ORDER", 802.0}, {"CLIENTREF", 2.0}, {"COST", 80.0}, {"BAL", 80.0}});
    AddRow(inv, {{"ORDER", 803.0}, {"CLIENTREF", 1.0}, {"COST", 60.0}, {"BAL", 60.0}});
    glass_test::DeclareStartingFigures("Its invoices and balances are written as rows.");
  }
  // Adds one line to the batch without posting it. The type defaults to 2, and a job of 0 stands
  // for a line with no contract.
  static void Line(double invoice, double client, double amount, int type = 2, double job = 0) {
    payment_testing::AddSpeedLine(invoice, client, amount, type, kDay, "batch 9", job);
  }
  // Counts the lines still waiting. Rows marked deleted can still turn up in the walk, so they are
  // passed over; an empty table gives 0.
  static int BatchLines() {
    didodevo::SPEEDPAY s;
    int n = 0;
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1))
      if (!s.deleted()) ++n;
    return n;
  }
};

TEST_F(SpeedPayments, EachLineBecomesAPaymentAllocatedInFull) {
  Line(801, 1, 100, 2, 7);
  Line(802, 2, 30.55, 4);
  Line(803, 1, -10);
  const SpeedPostResult r = PostSpeedPayments();
  EXPECT_EQ(r.posted, 3);
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(BatchLines(), 0);
  // The payments are expected in the order the lines were entered, numbered on from 40: 41, 42 and
  // 43.
  struct Pay {
    double ref, client, amount, order;
  } pays[] = {{41, 1, 100, 801}, {42, 2, 30.55, 802}, {43, 1, -10, 803}};
  for (const Pay& p : pays) {
    EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", p.ref, "AMOUNT"), p.amount) << p.ref;
    EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", p.ref, "ALLOCATED"), p.amount) << p.ref;
    EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", p.ref, "CLIENTREF"), p.client) << p.ref;
    EXPECT_DOUBLE_EQ(Stored<didodevo::DELIVERYBASE>("DPAYREF", p.ref, "CREDIT"), p.amount) << p.ref;
    EXPECT_DOUBLE_EQ(Stored<didodevo::DELIVERYBASE>("DPAYREF", p.ref, "ORDER"), p.order) << p.ref;
  }
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 801, "BAL"), 0);
  // A part payment leaves the rest owing: 80 - 30.55 = 49.45.
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 802, "BAL"), 49.45);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 803, "PAID"), -10) << "a negative line lowers the paid total";
  // Every line comes off the paying account: the branch's from its parent.
  // By the measure Balance Account uses: on orders not yet invoiced the
  // payments come off booked, the deposit holding what was paid ahead; a
  // negative line gives back deposit, as the trial balance counts it.
  EXPECT_DOUBLE_EQ(measure::Owing(1), 500 - 100 - 30.55 + 10);
  EXPECT_DOUBLE_EQ(Stored<didodevo::CLIENT>("CLREF", 1, "BOOKEDA"), -100 - 30.55 + 10);
  // The branch owed nothing before and must not go into credit by the 30.55 its parent's account
  // took.
  EXPECT_DOUBLE_EQ(measure::Owing(2), 0);
  EXPECT_DOUBLE_EQ(Stored<didodevo::CLIENT>("CLREF", 2, "LASTPAYA"), 30.55) << "the branch's own last payment";
  EXPECT_DOUBLE_EQ(Stored<didodevo::JOB>("jobref", 7, "CREDIT"), 100);
  // Only the line for invoice 801 carries the contract, so 300 - 100 = 200 is left on it.
  EXPECT_DOUBLE_EQ(Stored<didodevo::JOB>("jobref", 7, "BAL"), 200);
}

TEST_F(SpeedPayments, ALineOfNothingStillDatesTheLastPayment) {
  Line(803, 1, 0);
  EXPECT_EQ(PostSpeedPayments().posted, 1);
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", 41, "AMOUNT"), 0);
  EXPECT_DOUBLE_EQ(measure::Owing(1), 500);
  // A last payment of 0 would also be read from a field nobody wrote, so the date checked below is
  // what shows that the account was updated.
  EXPECT_DOUBLE_EQ(Stored<didodevo::CLIENT>("CLREF", 1, "LASTPAYA"), 0);
  didodevo::CLIENT c;
  ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(1.0)));
  EXPECT_EQ(c.fieldGet("LPAYDATEA").date(), kDay);
}

TEST_F(SpeedPayments, ALineWhoseInvoiceIsGoneStaysAndTheOthersPost) {
  // No invoice 999 exists in the folder. Its line is entered first, to show that passing it over
  // does not end the run.
  Line(999, 1, 5);
  Line(803, 1, 60);
  const SpeedPostResult r = PostSpeedPayments();
  EXPECT_EQ(r.posted, 1);
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(BatchLines(), 1);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 803, "BAL"), 0);
  EXPECT_EQ(PostSpeedPayments().skipped, 1) << "a second run passes it over again";
}

TEST_F(SpeedPayments, ARecordInUseStopsTheRunWithThatLineWhole) {
  struct Held {
    const char* what;
    std::function<bool(peldll::TableObject&)> take;
    int table;  // 0 invoice 803, 1 the account, 2 the contract
    int posted;
  } cases[] = {
      {"the second invoice", [](peldll::TableObject& t) { return t.setOrder("IORDER") && t.seek(Value(803.0)); }, 0, 1},
      {"the contract", [](peldll::TableObject& t) { return t.setOrder("jobref") && t.seek(Value(7.0)); }, 2, 0},
      {"the account", [](peldll::TableObject& t) { return t.setOrder("CLREF") && t.seek(Value(1.0)); }, 1, 0},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case, since a case that posts a line changes the balances and the
    // counter. Declared before the table objects, it is destroyed after them.
    DataFolder folder;
    Fill(folder);
    Line(801, 1, 100, 2, 7);
    Line(803, 1, 60);
    didodevo::INVOICE inv;
    didodevo::CLIENT client;
    didodevo::JOB job;
    peldll::TableObject* objects[] = {&inv, &client, &job};
    peldll::TableObject& t = *objects[c.table];
    // The take function only moves to the record; the lock then falls on the record the object
    // stands on, and is held while the posting runs and the results are read.
    ASSERT_TRUE(c.take(t) && t.table().lockRecord()) << c.what;
    const SpeedPostResult r = PostSpeedPayments();
    EXPECT_TRUE(r.stopped) << c.what;
    EXPECT_EQ(r.posted, c.posted) << c.what;
    EXPECT_EQ(BatchLines(), 2 - c.posted) << c.what;
    EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 803, "PAID"), 0) << c.what;
    EXPECT_DOUBLE_EQ(measure::Owing(1), c.posted ? 400 : 500) << c.what;
    didodevo::GLASS g;
    ASSERT_TRUE(g.goTop());
    EXPECT_DOUBLE_EQ(Num(g, "PAYREF"), 40 + c.posted) << c.what << ": no number taken for the refused line";
    // The number after the last one posted must have no payment: 42 when the first line went
    // through, 41 when none did.
    didodevo::PAYMENT p;
    EXPECT_FALSE(p.setOrder("PPREF") && p.seek(Value(41.0 + c.posted))) << c.what;
    EXPECT_TRUE(t.table().unlock());
  }
}

// The posting killed at each of its writes in turn, and one line's posting
// with each write refused in turn: put back by the next opening of the
// folder (or restored and told once), each line is posted whole or waits,
// each invoice's paid sum equals its allocation rows, the account's
// balance and the contract's credit the payments made, and the payment
// counter the payments on file.
TEST_F(SpeedPayments, APostingKilledOrRefusedAtAnyWritePostsEachLineWholeOrNot) {
  Line(801, 1, 100, 2, 7);
  Line(802, 2, 30.55, 4);
  const std::string data = pel3dll::SetDataPath();
  int lines = 2;
  // The rules that must hold wherever a run was cut off. The expected figures are added up from
  // the payments and allocation rows found on file, so the same check serves with no line, one
  // line or both posted.
  auto sums = [&] {
    std::map<double, double> paidOf;
    double paid = 0, job = 0;
    int payments = 0;
    didodevo::PAYMENT p;
    (void)p.setOrder(0);
    for (bool more = p.goTop(); more && !p.eof(); more = p.skip(1)) {
      if (p.deleted()) continue;
      ++payments;
      paid += Num(p, "AMOUNT");
      EXPECT_DOUBLE_EQ(Num(p, "ALLOCATED"), Num(p, "AMOUNT")) << "allocated in full";
    }
    didodevo::DELIVERYBASE rows;
    (void)rows.setOrder(0);
    for (bool more = rows.goTop(); more && !rows.eof(); more = rows.skip(1)) {
      if (rows.deleted()) continue;
      paidOf[Num(rows, "ORDER")] += Num(rows, "CREDIT");
      // Invoice 801 is the only one on contract 7, so its allocations are the whole of the
      // contract's credit.
      if (Num(rows, "ORDER") == 801) job += Num(rows, "CREDIT");
    }
    // An invoice with no allocation row reads as 0 from the map, so its paid sum must be 0 and its
    // balance its full cost.
    for (double order : {801.0, 802.0}) {
      EXPECT_NEAR(Stored<didodevo::INVOICE>("IORDER", order, "PAID"), paidOf[order], 0.005) << order;
      EXPECT_NEAR(Stored<didodevo::INVOICE>("IORDER", order, "BAL"), (order == 801 ? 100 : 80) - paidOf[order], 0.005)
          << order;
    }
    EXPECT_NEAR(measure::Owing(1), 500 - paid, 0.005) << "the parent pays for both";
    EXPECT_NEAR(Stored<didodevo::JOB>("jobref", 7, "CREDIT"), job, 0.005);
    // Counts a line either as waiting or as a payment. One that was in both places, or in neither,
    // would break the sum. The number of lines is captured by reference, so it can be changed for
    // the second half.
    EXPECT_EQ(BatchLines() + payments, lines) << "a line posted leaves the batch";
    didodevo::GLASS g;
    ASSERT_TRUE(g.goTop());
    EXPECT_EQ(Num(g, "PAYREF"), 40 + payments);
  };
  glass_testing::KillTable t;
  t.folder = data;
  t.op = [] {
    pel2dll::SetMessageSink(nullptr);
    const SpeedPostResult r = PostSpeedPayments();
    return !r.stopped && r.skipped == 0 && BatchLines() == 0;  // the lines a killed run left
  };
  t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  t.check = sums;
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  // Guards against the test passing because hardly any write was reached.
  EXPECT_GT(run.killed, 10);
  // A kill during the first line must lead back to the untouched folder, and one during the second
  // to the first line posted.
  EXPECT_TRUE(run.states.count(run.before));
  EXPECT_LE(run.states.size(), 2u) << "before, and the first line posted: nothing between";
  EXPECT_EQ(BatchLines(), 0);

  // The refusals run on a new folder with a single line, so the expected outcome is just posted or
  // not. The count of lines must be lowered to 1 before the shared check runs again.
  DataFolder one;
  Fill(one);
  Line(801, 1, 100, 2, 7);
  lines = 1;
  glass_testing::RefusalTable r;
  // Asked again here because the folder in use is now the new one, not the one the kills ran on.
  r.folder = pel3dll::SetDataPath();
  r.op = [] {
    const SpeedPostResult p = PostSpeedPayments();
    return p.posted == 1 && !p.stopped;
  };
  r.told = [&] {
    std::vector<std::string> out;
    for (const auto& b : sink_.boxes) out.push_back(b.text);
    return out;
  };
  r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(r.folder).kept.empty()); };
  r.check = sums;
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  // More than half the writes must count as refused; with 9 writes the division gives 4, so at
  // least 5 are needed.
  EXPECT_GT(refused.refused, refused.writes / 2);
  EXPECT_GT(refused.kept, 0);
}

TEST_F(SpeedPayments, TheTotalsGoByPaymentType) {
  const std::vector<std::pair<std::string, int>> three = {{"Cash", 1}, {"Cheque", 2}, {"EFT", 3}};
  struct Case {
    const char* name;
    std::vector<std::pair<int, double>> lines;
    std::array<double, 9> totals;
    double total;
  } cases[] = {
      {"empty", {}, {}, 0},
      {"by type", {{2, 10}, {2, 15.5}, {5, 4.5}}, {0, 25.5, 0, 0, 4.5, 0, 0, 0, 0}, 30},
      {"no slot", {{0, 3}, {12, 7}, {1, 0.1}}, {0.1, 0, 0, 0, 0, 0, 0, 0, 0}, 10.1},
  };
  for (const Case& c : cases) {
    const SpeedTotals t = TotalSpeedPayments(three, c.lines);
    EXPECT_EQ(t.totals, c.totals) << c.name;
    EXPECT_DOUBLE_EQ(t.total, c.total) << c.name;
  }
  const SpeedTotals t = TotalSpeedPayments(three, {});
  EXPECT_EQ(t.labels[1], "Cheque");
  // Three names fill slots 0 to 2; slot 3 is the first without a name and slot 8 the last.
  EXPECT_EQ(t.labels[3], "Spare");
  EXPECT_EQ(t.labels[8], "Spare");
}

}  // namespace speed_payment_rules_test
}  // namespace didodevo::accounts
