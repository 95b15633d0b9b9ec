// The accounts as the office meets them: two invoices (one a branch's, paid
// by its head office), a cheque that pays both, its allocation, the
// cheque dishonoured with bank charges, and the head office's statement.
// Each step is a row: what the clerk does and the balances then shown, to
// the cent.
//
// The folder has a history: the head office already owes the 500.00 of the
// two invoices, and the branch's account is paid from its parent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/reports/statement_lines.h"
#include "tests/didodevo/accounts/account_measure.h"
#include "tests/didodevo/accounts/payment_rules_fixture.h"

namespace didodevo::accounts {
namespace accounts_scenario_test {

using paymenttest::kPaid;
using paymenttest::Num;
using runtime::Date;
using runtime::Value;

struct Figures {
  double owingHead, owingBranch;    // what each account owes
  double balance5001, balance5002;  // each invoice's balance
  double allocated;                 // the cheque's allocated total
  double reversal;                  // the dishonour's amount (0: none)
};

// The statement as its lines read: order, invoiced amount or credit, and
// the balance on each invoice's last line.
struct Line {
  double order, cost, credit, balance;
  bool operator==(const Line&) const = default;
};

class AccountsScenario : public paymenttest::PaymentTables {
 protected:
  // An invoice printed on 1 March with one goods row, as the statement
  // wants its invoices to have.
  void Invoiced(double order, double client, double cost) {
    Invoice(order, client, cost);
    didodevo::DELIVERYBASE goods;
    paymenttest::AddRow(goods, {{"ORDER", order}, {"PAYREF", 0.0}});
  }
  static double Stored(const char* column, double order) {
    didodevo::INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    return Num(inv, column);
  }
  static double PaymentField(double ref, const char* column) {
    didodevo::PAYMENT p;
    return p.setOrder("PPREF") && p.seek(Value(ref)) ? Num(p, column) : 0;
  }
  Figures Now() const {
    return {measure::Owing(1),
            measure::Owing(2),
            Stored("BAL", 5001),
            Stored("BAL", 5002),
            PaymentField(cheque_, "ALLOCATED"),
            PaymentField(back_, "AMOUNT")};
  }
  double cheque_ = 0, back_ = 0;
};

TEST_F(AccountsScenario, InvoicePayAllocateDishonourStatement) {
  const struct {
    const char* step;
    std::function<void()> act;
    Figures after;
  } steps[] = {
      {"invoice the head office 300.00 and its branch 200.00",
       [&] {
         Invoiced(5001, 1, 300.00);
         Invoiced(5002, 2, 200.00);
       },
       {500.00, 0, 300.00, 200.00, 0, 0}},
      {"take the head office's cheque for 500.00",
       [&] {
         cheque_ = Pay(500.00);
         ASSERT_EQ(cheque_, 101) << "the next payment number";
       },
       // Unallocated, a payment moves no balance.
       {500.00, 0, 300.00, 200.00, 0, 0}},
      {"allocate it to both invoices",
       [&] {
         ASSERT_TRUE(AllocatePayment(cheque_, {{5001, 300.00}, {5002, 200.00}}));
       },
       {0, 0, 0, 0, 500.00, 0}},
      {"the bank dishonours it, 15.00 charges",
       [&] {
         back_ = DishonourPayment(cheque_, 15.00, kPaid.addDays(3));
         ASSERT_EQ(back_, 102);
       },
       // The charges go on the first invoice; the cheque stays allocated.
       {515.00, 0, 315.00, 200.00, 500.00, -515.00}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    if (HasFatalFailure()) return;
    const Figures f = Now();
    EXPECT_DOUBLE_EQ(f.owingHead, s.after.owingHead);
    EXPECT_DOUBLE_EQ(f.owingBranch, s.after.owingBranch);
    EXPECT_DOUBLE_EQ(f.balance5001, s.after.balance5001);
    EXPECT_DOUBLE_EQ(f.balance5002, s.after.balance5002);
    EXPECT_DOUBLE_EQ(f.allocated, s.after.allocated);
    EXPECT_DOUBLE_EQ(f.reversal, s.after.reversal);
  }
  EXPECT_TRUE(IsDishonoured(cheque_));

  // The statements as at 30 April: each invoice is one month old.
  const struct {
    double client;
    std::vector<Line> lines;
    double oneMonth;
  } statements[] = {
      {1, {{5001, 300.00, 0, 0}, {5001, 0, -300.00, 0}, {5001, 0, 15.00, 0}, {5001, 0, 300.00, 315.00}}, 315.00},
      {2, {{5002, 200.00, 0, 0}, {5002, 0, -200.00, 0}, {5002, 0, 200.00, 200.00}}, 200.00},
  };
  for (const auto& st : statements) {
    SCOPED_TRACE(st.client);
    const didodevo::reports::ClientStatement got =
        didodevo::reports::AssembleStatement(st.client, {Date::FromYmd(2026, 4, 30)});
    std::vector<Line> lines;
    for (const auto& l : got.lines) lines.push_back({l.order, l.cost, l.credit, l.balance});
    EXPECT_EQ(lines, st.lines);
    EXPECT_DOUBLE_EQ(got.ageing.one, st.oneMonth);
    EXPECT_DOUBLE_EQ(got.ageing.total(), st.oneMonth);
  }
}

}  // namespace accounts_scenario_test
}  // namespace didodevo::accounts
