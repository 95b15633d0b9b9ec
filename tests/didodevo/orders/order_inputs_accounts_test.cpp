// The commands that change what an order's value hangs on: Round To 5 (a
// re-tax at today's rate), Transfer An Invoice To Another Client (the new
// client's minimum order value) and "Exclude From Minimum Value:" saved on
// Order Details. Each leaves the order equal to its re-total and every
// account equal to its rows, so that Balance Order and Balance Account move
// nothing after it; a printed invoice whose value it moved is told. And the
// commit itself refuses a write of an order's value, client or invoice date
// that no move of its account vouches for. An allocation that leaves part of
// its payment tells what it left.
#include <gtest/gtest.h>

#include <QApplication>

#include <array>
#include <memory>
#include <string>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/app/corvan_app.h"
#include "didodevo/orders/order_account.h"
#include "didodevo/orders/order_commands.h"
#include "didodevo/orders/windows/item_list.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_form.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "peldll/app/colour_schemes.h"
#include "tests/didodevo/orders/account_folder_fixture.h"
#include "tests/support/account_check.h"

namespace didodevo::orders {
namespace {

using account_testing::AccountFolder;
using account_testing::Agrees;
using account_testing::Invoice;
using account_testing::kOtherHead;
using account_testing::kPlain;
using account_testing::Pay;
using runtime::Date;
using runtime::Value;

class OrderInputsAccounts : public AccountFolder {
 protected:
  void SetUp() override {
    AccountFolder::SetUp();
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0x7FFFFFFF;
    app_->settings.NGST = 10;
    peldll::ModuleID(kModuleOrderEntry);
    // Printed invoices may be altered for a year.
    GLASS glass;
    ASSERT_TRUE(glass.goTop());
    pel2dll::RecordEdit edit(glass, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("INVDAYS", 400.0) && edit.commit());
  }
  void TearDown() override {
    peldll::ModuleID(-1);
    app_.reset();
    AccountFolder::TearDown();
  }

  static void SetMinimum(double clientRef, double minimum) {
    CLIENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(clientRef)));
    pel2dll::RecordEdit edit(c, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit && edit.put("MINORDVAL", minimum) && edit.commit());
  }
  static std::shared_ptr<INVOICE> OnOrder(double order) {
    auto orders = std::make_shared<INVOICE>();
    EXPECT_TRUE(orders->setOrder("IORDER") && orders->seek(Value(order)));
    return orders;
  }
  static double Figure(double order, const char* column) { return account_testing::Num(*OnOrder(order), column); }
  static double ValueOf(double order) { return OnOrder(order)->BalanceAmount(); }
  // Balance Order as the item list's command runs it; "" when it moved nothing.
  static std::string BalanceOrderMoves(double order) {
    auto header = OnOrder(order);
    DELIVERYLIST items;
    DELSERV services;
    const double value = header->BalanceAmount(), bal = account_testing::Num(*header, "BAL");
    if (!RetotalOrder(items, *header, &services, nullptr, true)) return "not balanced";
    header = OnOrder(order);
    if (header->BalanceAmount() != value || account_testing::Num(*header, "BAL") != bal)
      return "Balance Order moved " + runtime::NTrim(value) + " to " + runtime::NTrim(header->BalanceAmount());
    return {};
  }
  static std::string AllAgree() { return Agrees(kPlain) + Agrees(kOtherHead); }
  // What the user was told last in an information box; "" when nothing.
  std::string Told() const {
    for (auto it = sink_.boxes.rbegin(); it != sink_.boxes.rend(); ++it)
      if (it->text.find("Is Now") != std::string::npos) return it->text;
    return {};
  }
  static std::string NowText(double order, double value) {
    return "Invoice " + runtime::NTrim(order) + " Is Now $" + runtime::AllTrim(runtime::Str(value, 12, 2));
  }

  std::unique_ptr<didodevo::CORVANAPP> app_;
};

// Round To 5 re-taxes the order at today's rate: after a change of the rate
// since the invoice was printed its value moves, and the account with it;
// printed and part paid alike.
TEST_F(OrderInputsAccounts, RoundToFiveMovesTheAccountWithTheInvoice) {
  enum class State { kOpen, kPrinted, kPartPaid };
  for (const bool rateChanged : {false, true}) {
    for (const State state : {State::kOpen, State::kPrinted, State::kPartPaid}) {
      SCOPED_TRACE(std::string(rateChanged ? "tax changed since, " : "tax as printed, ") +
                   (state == State::kOpen      ? "open order"
                    : state == State::kPrinted ? "printed"
                                               : "printed, part paid"));
      app_->settings.NGST = 10;
      const double order = TakeOrder(kPlain, 107);
      if (state == State::kPartPaid) Pay(kPlain, 50, today_, order);
      if (state != State::kOpen) Invoice(order, today_);
      if (rateChanged) app_->settings.NGST = 15;
      ASSERT_EQ(AllAgree(), "") << "before the press";
      sink_.boxes.clear();
      const double before = ValueOf(order);
      {
        ORDERDETAILS w(nullptr, OnOrder(order), false, kDetailsPage, kPlain);
        w.ROUNDBUTTON();
      }
      const bool printed = state != State::kOpen;
      EXPECT_EQ(Figure(order, "STAX"), rateChanged ? 16.05 : 10.70);
      const double after = printed && rateChanged ? 123.05 : before;
      EXPECT_EQ(ValueOf(order), after);
      EXPECT_EQ(Told(), after != before ? NowText(order, after) : std::string());
      EXPECT_EQ(AllAgree(), "");
    }
  }
}

// Transfer An Invoice To Another Client re-totals the order under the new
// client's minimum order value: the old value leaves the old account, the
// new value joins the new one.
TEST_F(OrderInputsAccounts, TransferAnInvoiceTakesTheNewClientsMinimum) {
  struct Case {
    const char* what;
    double from, to;  // the two clients' minimum order values
    double cost;      // the order's goods value after
  };
  const Case cases[] = {
      {"to a higher minimum", 0, 150, 150},
      {"to a lower minimum", 150, 120, 120},
      {"to no minimum", 150, 0, 100},
  };
  for (const Case& k : cases) {
    for (const bool printed : {false, true}) {
      SCOPED_TRACE(std::string(k.what) + (printed ? ", printed invoice" : ", open order"));
      SetMinimum(kPlain, k.from);
      SetMinimum(kOtherHead, k.to);
      const double order = TakeOrder(kPlain, 100);
      if (printed) Invoice(order, today_);
      ASSERT_EQ(AllAgree(), "") << "before the transfer";
      sink_.boxes.clear();
      const double before = ValueOf(order);
      std::string why;
      ASSERT_TRUE(TransferOrder(*OnOrder(order), kOtherHead, clients::AgedTrialBalanceDate(), &why)) << why;
      EXPECT_EQ(Figure(order, "CLIENTREF"), kOtherHead);
      EXPECT_EQ(Figure(order, "COST"), k.cost);
      EXPECT_EQ(glass_test::OrderDifference(order), "");
      EXPECT_EQ(BalanceOrderMoves(order), "");
      EXPECT_EQ(AllAgree(), "");
      EXPECT_EQ(Told(), printed && ValueOf(order) != before ? NowText(order, ValueOf(order)) : std::string());
    }
  }
}

// "Exclude From Minimum Value:" ticked and unticked on Order Details, Apply:
// the order is re-totalled in the save, its account with it.
TEST_F(OrderInputsAccounts, ExcludeFromMinimumValueIsSavedWithTheReTotal) {
  for (const bool excluding : {true, false}) {
    for (const bool printed : {false, true}) {
      SCOPED_TRACE(std::string(excluding ? "ticked" : "unticked") + (printed ? ", printed invoice" : ", open order"));
      SetMinimum(kPlain, 150);
      const double order = TakeOrder(kPlain, 100);
      if (!excluding) {
        ORDERDETAILS w(nullptr, OnOrder(order), false, kDetailsPage, kPlain);
        w.form()->mINVMINBP->setChecked(true);
        ASSERT_TRUE(w.ApplyButton());
      }
      if (printed) Invoice(order, today_);
      ASSERT_EQ(Figure(order, "COST"), excluding ? 150 : 100);
      ASSERT_EQ(AllAgree(), "") << "before the save";
      sink_.boxes.clear();
      const double before = ValueOf(order);
      {
        ORDERDETAILS w(nullptr, OnOrder(order), false, kDetailsPage, kPlain);
        ASSERT_NE(w.form(), nullptr);
        w.form()->mINVMINBP->setChecked(excluding);
        EXPECT_TRUE(w.ApplyButton()) << (sink_.boxes.empty() ? std::string() : sink_.boxes.back().text);
      }
      EXPECT_EQ(Figure(order, "COST"), excluding ? 100 : 150);
      EXPECT_EQ(glass_test::OrderDifference(order), "");
      EXPECT_EQ(BalanceOrderMoves(order), "");
      EXPECT_EQ(AllAgree(), "");
      EXPECT_EQ(Told(), printed ? NowText(order, ValueOf(order)) : std::string());
      EXPECT_NE(ValueOf(order), before);
    }
  }
}

// Balance Order after the client's minimum order value was raised: the
// printed invoice follows it, and the user is told.
TEST_F(OrderInputsAccounts, BalanceOrderTellsAPrintedInvoiceItMoved) {
  const double order = TakeOrder(kPlain, 100);
  Invoice(order, today_);
  SetMinimum(kPlain, 150);
  sink_.boxes.clear();
  {
    ORDERDETAILS w(nullptr, OnOrder(order), false, kItemsPage, kPlain);
    auto* list = qobject_cast<ORDERITEMLIST*>(w.pageOfId(kItemsPage));
    ASSERT_NE(list, nullptr);
    list->BALANCEORDER();
  }
  EXPECT_EQ(ValueOf(order), 165);
  EXPECT_EQ(Told(), NowText(order, 165));
  EXPECT_EQ(AllAgree(), "");
}

// The commit of an order's record refuses a change of its value, its client
// or its invoice date that carries no move of its account, whoever writes
// it: nothing is written, the user is told.
TEST_F(OrderInputsAccounts, TheCommitRefusesAnOrdersValueThatItsAccountDoesNotFollow) {
  const double order = TakeOrder(kPlain, 100);
  Invoice(order, today_);
  struct Case {
    const char* column;
    Value value;
  };
  const Case cases[] = {
      {"COST", Value(90.0)},       {"STAX", Value(12.0)}, {"DELIVCHG", Value(20.0)}, {"CLIENTREF", Value(kOtherHead)},
      {"PRINTEDI", Value(Date())},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.column);
    for (const bool inChange : {false, true}) {
      SCOPED_TRACE(inChange ? "a change of several records" : "a record edit");
      sink_.boxes.clear();
      auto header = OnOrder(order);
      const std::string was = header->table().recordBytes();
      if (inChange) {
        pel2dll::ScopedChange change;
        const uint32_t head = change.lock(*header, pel3dll::Rank::kHeader);
        ASSERT_TRUE(head != 0 && change.put(*header, head, k.column, k.value));
        EXPECT_FALSE(change.commit());
      } else {
        pel2dll::RecordEdit edit(*header, pel2dll::EditMode::kLock);
        ASSERT_TRUE(edit && edit.put(k.column, k.value));
        EXPECT_FALSE(edit.commit());
      }
      ASSERT_FALSE(sink_.boxes.empty());
      EXPECT_NE(sink_.boxes.back().text.find("Its Value Was Not Moved On Its Account"), std::string::npos)
          << sink_.boxes.back().text;
      EXPECT_EQ(OnOrder(order)->table().recordBytes(), was);
    }
  }
  // What leaves the order's value, client and date as they stand is written.
  auto header = OnOrder(order);
  pel2dll::RecordEdit edit(*header, pel2dll::EditMode::kLock);
  ASSERT_TRUE(edit && edit.put("CUSTORDNO", Value(std::string("PO-7"))));
  EXPECT_TRUE(edit.commit());
  EXPECT_EQ(AllAgree(), "");
}

// A credit note larger than its invoice allocates what the invoice owes,
// and a refund against an invoice that owes nothing allocates nothing:
// either way the user is told what is left of the payment.
TEST_F(OrderInputsAccounts, AnAllocationTellsWhatItLeftOfThePayment) {
  const double order = TakeOrder(kPlain, 107);
  Invoice(order, today_);
  ASSERT_EQ(ValueOf(order), 117.70);
  struct Case {
    const char* what;
    double amount;
    int type;
    double left;  // told as left unallocated
    double paid;  // the invoice's PAID after
  };
  const Case cases[] = {
      {"a credit note of 150.00 on an invoice of 117.70", 150, accounts::kCreditNoteType, 32.30, 117.70},
      {"a refund of -30.00 on the settled invoice", -30, accounts::kProposedType, -30, 117.70},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    sink_.boxes.clear();
    const double ref = accounts::CreatePayment(kPlain, {k.amount, k.type, "", today_});
    ASSERT_GT(ref, 0);
    EXPECT_TRUE(accounts::AllocatePayment(ref, {{order, account_testing::Num(*OnOrder(order), "BAL")}}));
    EXPECT_EQ(Figure(order, "PAID"), k.paid);
    EXPECT_TRUE(sink_.saw(accounts::UnallocatedText(ref, k.left))) << accounts::UnallocatedText(ref, k.left);
    EXPECT_EQ(AllAgree(), "");
  }
  EXPECT_EQ(accounts::UnallocatedText(7, 32.3), "Payment 7 - $32.30 Left Unallocated");
  EXPECT_EQ(accounts::UnallocatedText(7, 0), "");
  EXPECT_EQ(accounts::UnallocatedText(8, -30), "Payment 8 - -$30.00 Left Unallocated") << "a refund's remainder";
}

}  // namespace
}  // namespace didodevo::orders
