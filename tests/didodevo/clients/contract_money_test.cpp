// A contract's money is its orders' and rows' money. An order imported
// into a contract or removed from one, unpaid, part paid, paid in full or
// credited, and then allocated, its allocation changed or deleted, or its
// payment dishonoured, leaves every contract's "Payments:" and "Balance:"
// equal to a count of its rows, before and after Calculate; the balance
// counts goods and payments both with tax, so a contract of orders paid in
// full owes nothing; an invoice transferred to another client leaves its
// contract with its money.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/app/corvan_app.h"
#include "didodevo/clients/client_rebalance.h"
#include "didodevo/clients/contract_rules.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/order_commands.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/colour_schemes.h"
#include "tests/didodevo/orders/account_folder_fixture.h"

namespace didodevo::clients {
namespace {

using orders::account_testing::AccountFolder;
using orders::account_testing::DateIn;
using orders::account_testing::Invoice;
using orders::account_testing::kOtherHead;
using orders::account_testing::kPlain;
using orders::account_testing::Num;
using orders::account_testing::Pay;
using runtime::Value;

double Cents(double v) { return runtime::Round(v, 2); }

// The order's goods: 1 x 107.00, 117.70 with the tax.
constexpr double kGoods = 107, kGross = 117.70;

class ContractMoney : public AccountFolder {
 protected:
  void SetUp() override {
    AccountFolder::SetUp();
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0x7FFFFFFF;
    app_->settings.NGST = 10;
    peldll::ModuleID(orders::kModuleOrderEntry);
  }
  void TearDown() override {
    peldll::ModuleID(-1);
    app_.reset();
    AccountFolder::TearDown();
  }

  // A new contract of the client, as its window first saves it.
  double NewContract(double client) const {
    GLASS glass;
    JOB jobs;
    pel2dll::ScopedChange change;
    const auto number = static_cast<double>(CreateContract(change, glass, jobs, {client, 0, today_}, {}));
    EXPECT_GT(number, 0);
    return number;
  }
  // An order of the client taken from the contract's Orders page (job) or
  // from the client (0), a sheet of a square metre at 107.00, invoiced.
  double InvoicedOrder(double job = 0) const {
    GLASS glass;
    INVOICE orders;
    orders::NewOrder o;
    o.clientRef = kPlain;
    o.jobRef = job;
    o.today = today_;
    double number = 0;
    {
      pel2dll::ScopedChange change;
      number = static_cast<double>(orders::CreateOrder(change, glass, orders, o, {}));
    }
    EXPECT_GT(number, 0);
    orders::account_testing::SaveSheet(number, kPlain, 1000, 1000, kGoods, today_);
    Invoice(number, today_);
    return number;
  }
  // Import Orders with the order chosen, as the dialog's Import does it.
  static void Import(double order, double job) {
    INVOICE headers;
    DELIVERY items;
    JOBLOOKUP jobs;
    ASSERT_TRUE(headers.setOrder("IORDER") && headers.seek(Value(order)));
    pel2dll::ScopedChange change;
    ASSERT_TRUE(SetOrderContract(change, headers, headers.recNo(), items, jobs, job) && change.commit());
  }
  // Delete on the contract's Orders page with the order highlighted.
  static void Remove(double order) {
    INVOICE headers;
    DELIVERY items;
    JOBLOOKUP jobs;
    ASSERT_TRUE(headers.setOrder("IORDER") && headers.seek(Value(order)));
    pel2dll::ScopedChange change;
    ASSERT_TRUE(RemoveOrderFromContract(change, headers, headers.recNo(), items, jobs, Num(headers, "JOBREF")) &&
                change.commit());
  }
  static uint32_t ContractRecord(JOB& jobs, double job) {
    EXPECT_TRUE(jobs.setOrder("jobref") && jobs.seek(Value(job)));
    return jobs.recNo();
  }
  // Statistics > Calculate.
  static void Calculate(double job) {
    const ContractStatistics stats = GatherContractStatistics(job);
    JOB jobs;
    ASSERT_TRUE(WriteContractTotals(jobs, ContractRecord(jobs, job), stats.totals));
  }
  static double Figure(double job, const char* column) {
    JOB jobs;
    (void)ContractRecord(jobs, job);
    return Cents(Num(jobs, column));
  }
  // "" when the contract's Payments and Balance are its rows': the credit
  // of every allocation row carrying its number, and the gross totals of
  // its invoiced orders less that credit; counted from the records.
  static std::string Agrees(double job) {
    double credit = 0, gross = 0;
    DELIVERY rows;
    (void)rows.setOrder(0);
    for (bool more = rows.goTop(); more && !rows.eof(); more = rows.skip(1))
      if (!rows.deleted() && Num(rows, "PAYREF") != 0 && Num(rows, "JOBREF") == job) credit += Num(rows, "CREDIT");
    INVOICE invoices;
    (void)invoices.setOrder(0);
    for (bool more = invoices.goTop(); more && !invoices.eof(); more = invoices.skip(1))
      if (!invoices.deleted() && Num(invoices, "JOBREF") == job && !DateIn(invoices, "PRINTEDI").isBlank())
        gross += Num(invoices, "COST") + Num(invoices, "STAX") + Num(invoices, "DELIVCHG");
    std::ostringstream out;
    if (Figure(job, "CREDIT") != Cents(credit))
      out << "contract " << job << " Payments: " << Figure(job, "CREDIT") << ", its rows " << Cents(credit) << "; ";
    if (Figure(job, "BAL") != Cents(gross - credit))
      out << "contract " << job << " Balance: " << Figure(job, "BAL") << ", its rows " << Cents(gross - credit) << "; ";
    return out.str();
  }
  // The first allocation row of payment payRef; 0 when it has none.
  static uint32_t RowOf(double payRef) {
    DELIVERY rows;
    (void)rows.setOrder(0);
    for (bool more = rows.goTop(); more && !rows.eof(); more = rows.skip(1))
      if (!rows.deleted() && Num(rows, "PAYREF") == payRef) return rows.recNo();
    return 0;
  }

  // How the order stands when it moves.
  enum class Paid { kUnpaid, kPart, kFull, kCredited };
  double PayAs(Paid how, double order) const {
    switch (how) {
      case Paid::kUnpaid:
        return 0;
      case Paid::kPart:
        return Pay(kPlain, 50, today_, order);
      case Paid::kFull:
        return Pay(kPlain, kGross, today_, order);
      case Paid::kCredited:
        return Pay(kPlain, 20, today_, order, accounts::kCreditNoteType);
    }
    return 0;
  }
  // What is done after it moved, on its payment (payRef; 0: none).
  enum class Then { kAllocated, kChanged, kDeleted, kDishonoured };
  void Do(Then step, double order, double payRef) const {
    const uint32_t row = payRef != 0 ? RowOf(payRef) : 0;
    switch (step) {
      case Then::kAllocated:
        (void)Pay(kPlain, 30, today_, order);
        break;
      case Then::kChanged:
        if (row != 0) {
          DELIVERY rows;
          ASSERT_TRUE(rows.goTo(row));
          EXPECT_TRUE(accounts::ChangeAllocation(row, Cents(Num(rows, "CREDIT") / 2), ""));
        }
        break;
      case Then::kDeleted:
        if (row != 0) {
          EXPECT_TRUE(accounts::DeleteAllocations(payRef, {row}));
        }
        break;
      case Then::kDishonoured:
        if (payRef != 0) (void)accounts::DishonourPayment(payRef, 5, today_);  // a credit note is refused
        break;
    }
  }

  struct Case {
    const char* paid;
    Paid how;
    const char* then;
    Then step;
  };
  static std::vector<Case> Cases() {
    const std::pair<const char*, Paid> paid[] = {{"unpaid", Paid::kUnpaid},
                                                 {"part paid", Paid::kPart},
                                                 {"paid in full", Paid::kFull},
                                                 {"credited", Paid::kCredited}};
    const std::pair<const char*, Then> then[] = {{"an allocation made", Then::kAllocated},
                                                 {"an allocation changed", Then::kChanged},
                                                 {"the allocation deleted", Then::kDeleted},
                                                 {"the payment dishonoured", Then::kDishonoured}};
    std::vector<Case> out;
    for (const auto& [p, how] : paid)
      for (const auto& [t, step] : then) out.push_back({p, how, t, step});
    return out;
  }

  std::unique_ptr<didodevo::CORVANAPP> app_;
};

TEST_F(ContractMoney, AnOrderImportedTakesItsPaymentsAndWhatItsInvoiceAsksIntoTheContract) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(std::string("imported ") + c.paid + ", then " + c.then);
    const double order = InvoicedOrder();
    const double payRef = PayAs(c.how, order);
    const double j1 = NewContract(kPlain), j2 = NewContract(kPlain);
    Import(order, j1);
    EXPECT_EQ(Agrees(j1), "") << "imported";
    Do(c.step, order, payRef);
    EXPECT_EQ(Agrees(j1) + Agrees(j2), "") << c.then;
    Calculate(j1);
    Calculate(j2);
    EXPECT_EQ(Agrees(j1) + Agrees(j2), "") << "after Calculate";
  }
  EXPECT_EQ(orders::account_testing::Agrees(kPlain), "");
}

TEST_F(ContractMoney, AnOrderRemovedTakesItsMoneyOutAndIntoTheNextContractItJoins) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(std::string("removed ") + c.paid + ", imported elsewhere, then " + c.then);
    const double order = InvoicedOrder();
    const double j1 = NewContract(kPlain), j2 = NewContract(kPlain);
    Import(order, j1);
    const double payRef = PayAs(c.how, order);
    EXPECT_EQ(Agrees(j1), "") << "paid in the contract";
    Remove(order);
    EXPECT_EQ(Figure(j1, "CREDIT"), 0) << "no orders, no payments";
    EXPECT_EQ(Figure(j1, "BAL"), 0);
    Import(order, j2);
    Do(c.step, order, payRef);
    EXPECT_EQ(Agrees(j1) + Agrees(j2), "") << c.then;
    Calculate(j1);
    Calculate(j2);
    EXPECT_EQ(Agrees(j1) + Agrees(j2), "") << "after Calculate";
  }
  EXPECT_EQ(orders::account_testing::Agrees(kPlain), "");
}

// The figures the user reads: a contract whose orders are paid owes
// nothing, one part paid owes what its invoices owe.
TEST_F(ContractMoney, AContractsBalanceIsWhatItsInvoicesOwe) {
  const struct {
    const char* what;
    std::vector<double> payments;  // one order each, paid so much
    double payments_shown, balance_shown;
  } cases[] = {
      {"one paid order", {kGross}, kGross, 0},
      {"one part paid", {50}, 50, 67.70},
      {"one unpaid", {0}, 0, kGross},
      {"a mix", {kGross, 50, 0}, kGross + 50, 67.70 + kGross},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double job = NewContract(kPlain);
    double owed = 0;
    for (double paid : c.payments) {
      const double order = InvoicedOrder(job);
      if (paid != 0) (void)Pay(kPlain, paid, today_, order);
      INVOICE inv;
      ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
      owed += Num(inv, "BAL");
    }
    Calculate(job);
    EXPECT_DOUBLE_EQ(Figure(job, "DEBIT"), kGoods * static_cast<double>(c.payments.size()))
        << "Invoiced: the goods before tax";
    EXPECT_DOUBLE_EQ(Figure(job, "CREDIT"), Cents(c.payments_shown));
    EXPECT_DOUBLE_EQ(Figure(job, "BAL"), Cents(c.balance_shown));
    EXPECT_DOUBLE_EQ(Figure(job, "BAL"), Cents(owed)) << "what its invoices owe";
  }
}

// A record of the move held by another workstation: the contract the
// order leaves, the one it joins, or its payment's row. Nothing moves.
TEST_F(ContractMoney, AMoveRefusedByAnyLockLeavesOrderRowsAndBothContractsAsTheyWere) {
  const double j1 = NewContract(kPlain), j2 = NewContract(kPlain);
  const double order = InvoicedOrder(j1);
  const double payRef = Pay(kPlain, 50, today_, order);
  const struct {
    const char* held;
    std::function<bool(didodevo::JOB&, DELIVERY&)> take;
  } cases[] = {
      {"the contract it leaves",
       [&](JOB& jobs, DELIVERY&) { return jobs.goTo(ContractRecord(jobs, j1)) && jobs.table().lockRecord(); }},
      {"the contract it joins",
       [&](JOB& jobs, DELIVERY&) { return jobs.goTo(ContractRecord(jobs, j2)) && jobs.table().lockRecord(); }},
      {"its payment's row",
       [&](JOB&, DELIVERY& rows) { return rows.goTo(RowOf(payRef)) && rows.table().lockRecord(); }},
  };
  const auto state = [&] {
    return std::to_string(Figure(j1, "CREDIT")) + "/" + std::to_string(Figure(j1, "BAL")) + " " +
           std::to_string(Figure(j2, "CREDIT")) + "/" + std::to_string(Figure(j2, "BAL"));
  };
  const std::string before = state();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    JOB otherJobs;
    DELIVERY otherRows;
    ASSERT_TRUE(c.take(otherJobs, otherRows));
    {
      INVOICE headers;
      DELIVERY items;
      JOBLOOKUP jobs;
      ASSERT_TRUE(headers.setOrder("IORDER") && headers.seek(Value(order)));
      pel3dll::ScopedChange change(nullptr);
      EXPECT_FALSE(SetOrderContract(change, headers, headers.recNo(), items, jobs, j2));
    }
    otherJobs.table().unlock();
    otherRows.table().unlock();
    EXPECT_EQ(state(), before);
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    EXPECT_EQ(Num(inv, "JOBREF"), j1);
    DELIVERY rows;
    ASSERT_TRUE(rows.goTo(RowOf(payRef)));
    EXPECT_EQ(Num(rows, "JOBREF"), j1);
  }
  Import(order, j2);
  EXPECT_EQ(Agrees(j1) + Agrees(j2), "");
}

TEST_F(ContractMoney, AnInvoiceTransferredToAnotherClientLeavesItsContract) {
  const double job = NewContract(kPlain);
  const double order = InvoicedOrder(job);
  Calculate(job);
  ASSERT_EQ(Figure(job, "BAL"), kGross);
  INVOICE inv;
  ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
  std::string refusal;
  ASSERT_TRUE(orders::TransferOrder(inv, kOtherHead, AgedTrialBalanceDate(), &refusal)) << refusal;
  ASSERT_TRUE(inv.seek(Value(order)));
  EXPECT_EQ(Num(inv, "JOBREF"), 0) << "a contract holds its own client's orders";
  EXPECT_EQ(Figure(job, "BAL"), 0);
  EXPECT_EQ(Agrees(job), "");
  Calculate(job);
  EXPECT_EQ(Agrees(job), "");
  EXPECT_EQ(orders::account_testing::Agrees(kPlain), "");
  EXPECT_EQ(orders::account_testing::Agrees(kOtherHead), "");
}

// Transfer Item(s) moves a line with its order's contract: out of a
// contract's order to one of none, into a contract's order, between two
// contracts, to a new order. Each line's contract number is then its
// order's; with both orders invoiced, Calculate counts in each contract
// what its orders' rows hold, and its Payments and Balance are its rows'.
TEST_F(ContractMoney, ALineTransferredTakesTheContractOfTheOrderItGoesTo) {
  enum class From { kContract, kNone };
  enum class To { kNone, kContract, kOtherContract, kNewOrder };
  const struct {
    const char* name;
    From from;
    To to;
  } cases[] = {{"out of a contract's order to one of none", From::kContract, To::kNone},
               {"into a contract's order", From::kNone, To::kContract},
               {"between two contracts", From::kContract, To::kOtherContract},
               {"to a new order", From::kContract, To::kNewOrder}};
  // An order of two sheets (or one) at 107.00, taken from the contract's
  // Orders page (job) or from the client (0).
  const auto take = [&](double job, int sheets) {
    GLASS glass;
    INVOICE orders;
    orders::NewOrder o;
    o.clientRef = kPlain;
    o.jobRef = job;
    o.today = today_;
    double number = 0;
    {
      pel2dll::ScopedChange change;
      number = static_cast<double>(orders::CreateOrder(change, glass, orders, o, {}));
    }
    EXPECT_GT(number, 0);
    for (int i = 0; i < sheets; ++i) orders::account_testing::SaveSheet(number, kPlain, 1000, 1000, kGoods, today_);
    return number;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double j1 = NewContract(kPlain), j2 = NewContract(kPlain);
    const double source = take(c.from == From::kContract ? j1 : 0, 2);
    const double target = c.to == To::kNewOrder ? 0
                                                : take(c.to == To::kContract        ? j1
                                                       : c.to == To::kOtherContract ? j2
                                                                                    : 0,
                                                       1);
    // The source's second line, as the Items page's selection gives it.
    INVOICE header;
    ASSERT_TRUE(header.setOrder("IORDER") && header.seek(Value(source)));
    DELIVERYLIST lines;
    std::vector<uint32_t> goods;
    ASSERT_TRUE(lines.setOrder("DORDER") && lines.seek(Value(source)));
    for (; !lines.eof() && Num(lines, "ORDER") == source; lines.skip(1))
      if (!lines.deleted() && Num(lines, "PAYREF") == 0) goods.push_back(lines.recNo());
    ASSERT_EQ(goods.size(), 2u);
    const int64_t moved = orders::TransferItems(header, lines, {goods[1]}, target);
    ASSERT_GT(moved, 0);
    const double recipient = static_cast<double>(moved);
    // Each line carries its order's contract.
    std::vector<double> made = {source, recipient};
    for (const double order : made) {
      INVOICE o;
      ASSERT_TRUE(o.setOrder("IORDER") && o.seek(Value(order)));
      DELIVERY rows;
      ASSERT_TRUE(rows.setOrder("DORDER") && rows.seek(Value(order)));
      int n = 0;
      for (; !rows.eof() && Num(rows, "ORDER") == order; rows.skip(1)) {
        if (rows.deleted()) continue;
        ++n;
        EXPECT_EQ(Num(rows, "JOBREF"), Num(o, "JOBREF")) << "a line of order " << order;
      }
      EXPECT_EQ(n, order == source || target == 0 ? 1 : 2) << order;
    }
    for (const double order : made) Invoice(order, today_);
    for (const double job : {j1, j2}) {
      Calculate(job);
      const ContractStatistics stats = GatherContractStatistics(job);
      double invoiced = 0;
      INVOICE o;
      (void)o.setOrder(0);
      for (bool more = o.goTop(); more && !o.eof(); more = o.skip(1))
        if (!o.deleted() && Num(o, "JOBREF") == job && !DateIn(o, "PRINTEDI").isBlank()) invoiced += Num(o, "COST");
      EXPECT_DOUBLE_EQ(Cents(stats.totals.valI), Cents(invoiced)) << "contract " << job << ": Invoiced is its orders'";
      EXPECT_EQ(Agrees(job), "");
    }
  }
  EXPECT_EQ(orders::account_testing::Agrees(kPlain), "");
}

// A contract's Orders page Delete takes the order out of that contract
// only: moved to another contract meanwhile, it stays there, told. Import
// Orders judges on the order as held: one completed (locked) since the list
// was read is refused in words.
TEST_F(ContractMoney, DeleteAndImportJudgeTheOrderAsHeld) {
  const double order = InvoicedOrder();
  const double j1 = NewContract(kPlain), j2 = NewContract(kPlain);
  Import(order, j1);
  // Another workstation moves it to the second contract.
  Remove(order);
  Import(order, j2);
  {
    INVOICE headers;
    DELIVERY items;
    JOBLOOKUP jobs;
    ASSERT_TRUE(headers.setOrder("IORDER") && headers.seek(Value(order)));
    pel3dll::ScopedChange change(nullptr);
    EXPECT_FALSE(RemoveOrderFromContract(change, headers, headers.recNo(), items, jobs, j1))
        << "the first contract's page";
    EXPECT_EQ(change.failure().message(),
              "Order " + runtime::NTrim(order) + " Is In Contract " + runtime::NTrim(j2) + " Now - Not Removed");
  }
  {
    INVOICE headers;
    ASSERT_TRUE(headers.setOrder("IORDER") && headers.seek(Value(order)));
    EXPECT_EQ(Num(headers, "JOBREF"), j2) << "still in the contract it was moved to";
  }
  EXPECT_EQ(Agrees(j1) + Agrees(j2), "");

  // Listed for import, then completed elsewhere.
  const double other = InvoicedOrder();
  const std::vector<ImportEntry> listed = ContractImportEntries(kPlain);
  ASSERT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const ImportEntry& e) { return e.order == other; }));
  {
    INVOICE headers;
    ASSERT_TRUE(headers.setOrder("IORDER") && headers.seek(Value(other)));
    pel2dll::RecordEdit edit(headers, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit);
    ASSERT_TRUE(edit.put("COMPLETED", Value(true)));
    ASSERT_TRUE(edit.commit());
  }
  INVOICE headers;
  ASSERT_TRUE(headers.setOrder("IORDER") && headers.seek(Value(other)));
  pel3dll::ScopedChange change(nullptr);
  ASSERT_NE(change.lock(headers, headers.recNo(), pel3dll::Rank::kHeader), 0u);
  EXPECT_EQ(ContractImportRefusal(headers, kPlain), "Order " + runtime::NTrim(other) + " Is Completed - Not Imported");
  change.abandon();
}

}  // namespace
}  // namespace didodevo::clients
