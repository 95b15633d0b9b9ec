// A branch's order on the account that pays for it: booked by the item save,
// paid ahead or not, invoiced by a print, a run or an e-mail, then paid in
// full by its head office. After every step the head office holds what the
// group's orders and payments make it (a fresh Balance Account changes
// nothing) and the branch's own record holds nothing.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "didodevo/business/credit_check.h"
#include "didodevo/clients/client_rebalance.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/item_copy.h"
#include "helpers/pel3dll/record_lock.h"
#include "tests/didodevo/reports/group_folder_fixture.h"

namespace didodevo::reports {
namespace branch_invoice_test {

using namespace group_testing;
using runtime::Date;
using runtime::Value;

constexpr double kOrder = 7101;

double OrderColumn(const char* column) { return group_testing::OrderColumn(kOrder, column); }

class BranchInvoice : public GroupFolder {
 protected:
  void Book() { TakeOrder(kOrder, kBranch, 60); }
  // What the head office pays on the order, allocated to it.
  void Pay(double amount) {
    ASSERT_TRUE(accounts::AllocatePayment(GroupFolder::Pay(kHead, amount), {{kOrder, amount}}));
  }

  // The head office's figures and the branch's, then again after a fresh
  // Balance Account of the branch (which rebuilds its head office).
  void Agrees(const std::vector<double>& head) {
    const std::vector<double> zero(head.size(), 0.0);
    EXPECT_EQ(Balances(kHead), head) << "the head office";
    EXPECT_EQ(Balances(kBranch), zero) << "the branch's own record";
    CLIENTPARENT branch;
    ASSERT_TRUE(branch.setOrder("CLREF") && branch.seek(Value(kBranch)));
    ASSERT_TRUE(clients::RebalanceClient(branch, Date::Today()));
    EXPECT_EQ(Balances(kHead), head) << "a fresh Balance Account moved the head office";
    EXPECT_EQ(Balances(kBranch), zero) << "a fresh Balance Account left the branch holding money";
  }
  // Booked, current (as at and real time) and deposit; the rest 0.
  static std::vector<double> Head(double booked, double current, double deposit) {
    return {booked, current, 0, 0, 0, current, 0, 0, 0, deposit};
  }
};

// The ways an order is invoiced, each as the user's command runs it.
struct InvoicePath {
  const char* name;
  std::function<void(InvoicePrinter&)> invoice;
};
const InvoicePath kPaths[] = {
    {"print", [](InvoicePrinter& p) { EXPECT_TRUE(p.PRINTONE(kOrder, kPrint, true, false, false)); }},
    {"run", [](InvoicePrinter& p) { EXPECT_EQ(p.PRINTBULK(kPrint, false), 1); }},
    {"runAsOneJob", [](InvoicePrinter& p) { EXPECT_EQ(p.PRINTBULK(kPrint, true), 1); }},
    {"email", [](InvoicePrinter& p) { EXPECT_TRUE(p.PRINTONE(kOrder, kEmailPdf, true, false, false)); }},
    {"runByEmail", [](InvoicePrinter& p) { (void)p.PRINTBULK(kEmailPdf, false); }},
};

class BranchInvoicePaths : public BranchInvoice, public ::testing::WithParamInterface<std::tuple<int, double>> {};

TEST_P(BranchInvoicePaths, ABranchsOrderIsBookedInvoicedAndPaidOnItsHeadOffice) {
  const InvoicePath& path = kPaths[std::get<0>(GetParam())];
  const double deposit = std::get<1>(GetParam());
  Book();
  if (HasFatalFailure()) return;
  const double cost = OrderColumn("COST");
  ASSERT_GT(cost, 0);
  {
    SCOPED_TRACE("booked");
    Agrees(Head(cost, 0, 0));
  }
  if (deposit != 0) {
    Pay(deposit);
    SCOPED_TRACE("paid ahead");
    Agrees(Head(cost - deposit, 0, deposit));
  }
  InvoicePrinter p = Printer();
  path.invoice(p);
  {
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(kOrder)));
    ASSERT_FALSE(inv.fieldGet("PRINTEDI").date().isBlank()) << "not invoiced";
  }
  EXPECT_DOUBLE_EQ(OrderColumn("PAID"), deposit);
  const double owed = OrderColumn("BAL");
  {
    SCOPED_TRACE("invoiced");
    Agrees(Head(0, owed, 0));
  }
  Pay(owed);
  SCOPED_TRACE("paid in full by the head office");
  EXPECT_DOUBLE_EQ(OrderColumn("BAL"), 0);
  Agrees(Head(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(EveryWayOfInvoicing, BranchInvoicePaths,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kPaths))),
                                            ::testing::Values(0.0, 30.0)),
                         [](const ::testing::TestParamInfo<std::tuple<int, double>>& info) {
                           return std::string(kPaths[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) != 0 ? "PaidAhead" : "");
                         });

// A branch's credit is checked against what the group owes and has on order,
// which its head office's record holds, under the branch's own limits.
TEST_F(BranchInvoice, ABranchsCreditReadsWhatItsHeadOfficeHolds) {
  Book();
  const double cost = OrderColumn("COST");
  InvoicePrinter p = Printer();
  ASSERT_TRUE(p.PRINTONE(kOrder, kPrint, true, false, false));
  TakeOrder(7102, kBranch, 40);
  CLIENTLOOKUP branch;
  ASSERT_TRUE(branch.setOrder("CLREF") && branch.seek(Value(kBranch)));
  const ClientCredit credit = ReadClientCredit(branch);
  EXPECT_DOUBLE_EQ(credit.limit, 100000);
  EXPECT_DOUBLE_EQ(credit.ccurrent, OrderColumn("BAL"));
  EXPECT_DOUBLE_EQ(credit.booked, group_testing::OrderColumn(7102, "COST"));
  EXPECT_GT(cost, 0);
}

// The other writers of an order's booking book a branch's order on its head
// office too: a copy of the order, and a line deleted from it.
TEST_F(BranchInvoice, ACopyAndADeletedLineBookOnTheHeadOffice) {
  Book();
  const double cost = OrderColumn("COST");
  CLIENTPARENT branch;
  ASSERT_TRUE(branch.setOrder("CLREF") && branch.seek(Value(kBranch)));
  const orders::items::OrderCopy copy =
      orders::items::CopyOrder(kOrder, &branch, 5, "TEST", today_, orders::CurrentOrderRates());
  ASSERT_TRUE(copy.ok) << copy.message;
  const double copied = group_testing::OrderColumn(static_cast<double>(copy.order), "COST");
  EXPECT_EQ(Balances(kHead), Head(cost + copied, 0, 0)) << "the copy";
  EXPECT_EQ(Balances(kBranch), std::vector<double>(10, 0.0));
  {
    INVOICE order;
    DELSERV services;
    DELIVERYLIST lines;
    ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(static_cast<double>(copy.order))));
    ASSERT_TRUE(lines.setOrder("DORDER") && lines.seek(Value(static_cast<double>(copy.order))));
    ASSERT_TRUE(branch.seek(Value(kBranch)));
    ASSERT_TRUE(orders::DELETEORDERITEM(order, &branch, services, lines));
  }
  EXPECT_EQ(Balances(kHead), Head(cost, 0, 0)) << "the copy's line deleted";
  EXPECT_EQ(Balances(kBranch), std::vector<double>(10, 0.0));
}

// A branch record an older booking left money on is cleared by Balance
// Account, on the branch or on its head office.
TEST_F(BranchInvoice, BalanceAccountClearsWhatABranchsOwnRecordStillHolds) {
  Book();
  const double cost = OrderColumn("COST");
  for (const double via : {kBranch, kHead}) {
    SCOPED_TRACE(via);
    {
      COMPANYPARENT branch;
      ASSERT_TRUE(branch.setOrder("CLREF") && branch.seek(Value(kBranch)));
      ASSERT_TRUE(pel3dll::TryLock(branch, pel3dll::LockKind::kRecord, false));
      ASSERT_TRUE(branch.BOOKEDIT(214.00) && branch.CURRENTEDIT(235.40));
      ASSERT_TRUE(branch.table().commit().ok());
      (void)pel3dll::ReleaseTable(branch, 0);
    }
    CLIENTPARENT clients;
    ASSERT_TRUE(clients.setOrder("CLREF") && clients.seek(Value(via)));
    ASSERT_TRUE(clients::RebalanceClient(clients, Date::Today()));
    EXPECT_EQ(Balances(kBranch), std::vector<double>(10, 0.0));
    EXPECT_EQ(Balances(kHead), Head(cost, 0, 0));
  }
}

}  // namespace branch_invoice_test
}  // namespace didodevo::reports
