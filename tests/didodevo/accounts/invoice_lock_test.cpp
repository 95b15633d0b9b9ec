// The invoice lock on a data folder: the 120-day rule as a table of cases;
// a run locking exactly the settled old invoices; an invoice held by
// another workstation left open and counted while the others are locked.
#include <gtest/gtest.h>

#include <QApplication>

#include "didodevo/accounts/windows/invoice_lock.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::accounts {
namespace {

using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;
using runtime::Date;
using runtime::Value;

// Tests the invoice lock at two levels: a table of cases gives facts straight to InvoiceLockable,
// then a fixture writes invoices and delivery rows to a data folder and lets INVOICELOCK find
// them. Both count from this fixed day, not the system date, so the ages never drift. The folder
// test's runs build on each other, each starting from what the last left locked.
const Date kToday = Date::FromYmd(2026, 6, 30);

TEST(InvoiceLockRule, TheHundredAndTwentyDays) {
  // 120 days back from 30 June 2026 is 2 March, which is old enough; 3 March, at 119 days, is not.
  const Date exactly = kToday.addDays(-120), within = kToday.addDays(-119);
  struct Case {
    const char* name;
    // In order: locked already, invoice date, balance, last payment date; an empty date means
    // there is none.
    InvoiceLockFacts facts;
    bool locked;
  } cases[] = {
      {"invoiced 120 days ago, settled", {false, exactly, 0, {}}, true},
      {"invoiced 119 days ago", {false, within, 0, {}}, false},
      {"a cent owing", {false, exactly, 0.01, {}}, false},
      {"a cent in credit", {false, exactly, -0.01, {}}, false},
      {"a payment 30 days ago", {false, exactly, 0, kToday.addDays(-30)}, false},
      {"a payment 121 days ago", {false, exactly, 0, kToday.addDays(-121)}, true},
      {"never invoiced", {false, {}, 0, {}}, false},
      {"locked already", {true, exactly, 0, {}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(InvoiceLockable(c.facts, kToday), c.locked) << c.name;
}

class InvoiceLock : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)guitest::App();
    folder_.Create(didodevo::INVOICE::Description());
    folder_.Create(didodevo::DELIVERYBASE::Description());
  }
  static void Invoice(double order, Date printed, double bal) {
    didodevo::INVOICE inv;
    AddRow(inv, {{"ORDER", order}, {"CLIENTREF", 1.0}, {"PRINTEDI", printed}, {"BAL", bal}});
  }
  // A COMPLETED that is not a logical value counts as not locked; an order that cannot be found
  // fails the test here.
  static bool Locked(double order) {
    didodevo::INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    const Value v = inv.fieldGet("COMPLETED");
    return v.isLogic() && v.logic();
  }
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
  DataFolder folder_;
};

TEST_F(InvoiceLock, ARunLocksTheSettledOldInvoicesAndPassesOverOneInUse) {
  const Date old = kToday.addDays(-200);
  Invoice(1, old, 0);
  Invoice(2, old, 0);  // a recent payment
  Invoice(3, kToday.addDays(-10), 0);
  Invoice(4, old, 12.5);
  Invoice(5, old, 0);  // held elsewhere
  didodevo::DELIVERY d;
  // Both rows are dated five days back; only the one with a PAYREF and CREDIT keeps its invoice
  // open.
  AddRow(d, {{"ORDER", 2.0}, {"PAYREF", 77.0}, {"DELDATE", kToday.addDays(-5)}, {"CREDIT", 10.0}});
  AddRow(d, {{"ORDER", 1.0}, {"DELDATE", kToday.addDays(-5)}});  // an item line does not count
  didodevo::INVOICE other;
  // Taken before the run and kept until the unlock below, so order 5 meets the lock rule but its
  // record is held.
  ASSERT_TRUE(other.setOrder("IORDER") && other.seek(Value(5.0)) && other.table().lockRecord());
  const InvoiceLockRun run = INVOICELOCK(kToday);
  EXPECT_EQ(run.locked, 1);
  EXPECT_EQ(run.inUse, 1);
  EXPECT_TRUE(Locked(1));
  for (double order : {2.0, 3.0, 4.0, 5.0}) EXPECT_FALSE(Locked(order)) << order;
  EXPECT_TRUE(other.table().unlock());
  const InvoiceLockRun again = INVOICELOCK(kToday);
  EXPECT_EQ(again.locked, 1) << "the one in use, now free";
  EXPECT_TRUE(Locked(5));
  int seen = 0;
  // Lets the first progress call pass and refuses the second; the run must report twice even with
  // nothing left to lock.
  const InvoiceLockRun stopped = INVOICELOCK(kToday, [&seen](int, int, const std::string&) { return ++seen < 2; });
  EXPECT_TRUE(stopped.aborted);
}

}  // namespace
}  // namespace didodevo::accounts
