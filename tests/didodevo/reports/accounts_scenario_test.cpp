// The accounts as the office meets them: an order of the head office and one
// of its branch taken through the item save, invoiced by the invoice run, a
// cheque of the head office that pays both, its allocation, the cheque
// dishonoured with bank charges, and each account's statement. Each step is
// a row: what the clerk does, through what the command calls, and the
// figures then shown, to the cent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/reports/statement_lines.h"
#include "tests/didodevo/accounts/account_measure.h"
#include "tests/didodevo/reports/group_folder_fixture.h"

namespace didodevo::reports {
namespace accounts_scenario_test {

using namespace group_testing;
using runtime::Date;
using runtime::Value;

struct Figures {
  double owingHead, owingBranch;    // what each account owes
  double bookedHead, bookedBranch;  // what each has on order
  double balance5001, balance5002;  // each invoice's balance
  double allocated;                 // the cheque's allocated total
  double reversal;                  // the dishonour's amount (0: none)
  bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Figures& f) {
  return out << "owing " << f.owingHead << "/" << f.owingBranch << " booked " << f.bookedHead << "/" << f.bookedBranch
             << " invoices " << f.balance5001 << "/" << f.balance5002 << " allocated " << f.allocated << " reversal "
             << f.reversal;
}

// The statement as its lines read: order, invoiced amount or credit, and
// the balance on each invoice's last line.
struct Line {
  double order, cost, credit, balance;
  bool operator==(const Line&) const = default;
};

class AccountsScenario : public GroupFolder {
 protected:
  static double PaymentField(double ref, const char* column) {
    PAYMENT p;
    return ref != 0 && p.setOrder("PPREF") && p.seek(Value(ref)) ? items_testing::Num(p, column) : 0;
  }
  Figures Now() const {
    return {accounts::measure::Owing(kHead),
            accounts::measure::Owing(kBranch),
            Balances(kHead)[0],
            Balances(kBranch)[0],
            OrderColumn(5001, "BAL"),
            OrderColumn(5002, "BAL"),
            PaymentField(cheque_, "ALLOCATED"),
            PaymentField(back_, "AMOUNT")};
  }
  double cheque_ = 0, back_ = 0;
};

TEST_F(AccountsScenario, OrderInvoicePayAllocateDishonourStatement) {
  const struct {
    const char* step;
    std::function<void()> act;
    Figures after;
  } steps[] = {
      {"take an order of the head office, 300.00, and one of its branch, 200.00",
       [&] {
         TakeOrder(5001, kHead, 300.00);
         TakeOrder(5002, kBranch, 200.00);
       },
       // Both on order with the head office, which pays for the branch.
       {0, 0, 500.00, 0, 300.00, 200.00, 0, 0}},
      {"invoice them in the invoice run",
       [&] {
         InvoicePrinter p = Printer();
         ASSERT_EQ(p.PRINTBULK(kPrint, false), 2);
       },
       {500.00, 0, 0, 0, 300.00, 200.00, 0, 0}},
      {"take the head office's cheque for 500.00",
       [&] {
         cheque_ = Pay(kHead, 500.00);
         ASSERT_EQ(cheque_, 101) << "the next payment number";
       },
       // Unallocated, a payment moves no balance.
       {500.00, 0, 0, 0, 300.00, 200.00, 0, 0}},
      {"allocate it to both invoices",
       [&] {
         ASSERT_TRUE(accounts::AllocatePayment(cheque_, {{5001, 300.00}, {5002, 200.00}}));
       },
       {0, 0, 0, 0, 0, 0, 500.00, 0}},
      {"the bank dishonours it, 15.00 charges",
       [&] {
         back_ = accounts::DishonourPayment(cheque_, 15.00, today_);
         ASSERT_EQ(back_, 102);
       },
       // The charges go on the first invoice; the cheque stays allocated.
       {515.00, 0, 0, 0, 315.00, 200.00, 500.00, -515.00}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Now(), s.after);
  }
  EXPECT_TRUE(accounts::IsDishonoured(cheque_));

  // The statements as at today, each listing the account's own invoices.
  const struct {
    double client;
    std::vector<Line> lines;
    double current;
  } statements[] = {
      {kHead, {{5001, 300.00, 0, 0}, {5001, 0, -300.00, 0}, {5001, 0, 15.00, 0}, {5001, 0, 300.00, 315.00}}, 315.00},
      {kBranch, {{5002, 200.00, 0, 0}, {5002, 0, -200.00, 0}, {5002, 0, 200.00, 200.00}}, 200.00},
  };
  for (const auto& st : statements) {
    SCOPED_TRACE(st.client);
    const ClientStatement got = AssembleStatement(st.client, {today_});
    std::vector<Line> lines;
    for (const auto& l : got.lines) lines.push_back({l.order, l.cost, l.credit, l.balance});
    EXPECT_EQ(lines, st.lines);
    EXPECT_DOUBLE_EQ(got.ageing.current, st.current);
    EXPECT_DOUBLE_EQ(got.ageing.total(), st.current);
  }
}

}  // namespace accounts_scenario_test
}  // namespace didodevo::reports
