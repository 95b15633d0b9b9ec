// The payment windows opened from the client window through the running
// program: a payment added from the client's Payments page (refused without
// an amount, then numbered and turned to its allocations with the
// allocation form open), spread over the client's invoices by Select
// Oldest; a payment from the Accounts Receivable bar's Clients line
// allocated to two invoices picked on the allocation form.
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/accounts/windows/payment_item_form.h"
#include "didodevo/accounts/windows/payment_item_list.h"
#include "didodevo/accounts/windows/payment_items.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_lists.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/invoice.h"
#include "quillet/calc_edits.h"
#include "quillet/date_edits.h"
#include "tests/didodevo/accounts/account_measure.h"
#include "tests/didodevo/accounts/payment_windows_fixture.h"
#include "tests/didodevo/app/menu_line.h"
#include "tests/didodevo/clients/client_tables_fixture.h"

namespace didodevo::accounts {
namespace {

using runtime::Date;
using runtime::Value;

using clienttest::Num;
using clienttest::Tabs;
using paymenttest::Stored;

// Both tests below act on client 1 and its three listed invoices: 5001 for 60, 5002 for 50 and
// 5003 for 30. The payment amounts are chosen against those figures, so changing the invoices
// means working the expected sums out again.
class ClientPayments : public paymenttest::PaymentShell {
 protected:
  // The client window on its Payments page.
  didodevo::clients::CLIENTPAYMENT* PaymentsPage() {
    // A gtest ASSERT cannot be used in a function that returns a value, so a step that fails here
    // hands back nullptr and the calling test stops on its own ASSERT_NE.
    if (Shell().runCommand("CLIENTLIST") != gui::Answered::kCreated) return nullptr;
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    auto* list = frame ? qobject_cast<didodevo::clients::CLIENTLISTBASE*>(frame->widget()) : nullptr;
    // The row is chosen before DISPLAYTAB opens the details window. The first test checks the
    // outcome through the name Harbour Glaziers and the CLREF 1 record.
    if (!list || !list->clients().goTo(1)) return nullptr;
    didodevo::clients::CLIENTDETAILS* details = list->DISPLAYTAB(false, didodevo::clients::kTabPayments);
    return details ? qobject_cast<didodevo::clients::CLIENTPAYMENT*>(details->pageOfId(didodevo::clients::kTabPayments))
                   : nullptr;
  }
};

TEST_F(ClientPayments, APaymentAddedFromTheClientIsNumberedAndSpreadOverTheOldestInvoices) {
  didodevo::clients::CLIENTPAYMENT* page = PaymentsPage();
  ASSERT_NE(page, nullptr);
  page->ADDRECORD();
  auto* w = qobject_cast<PAYMENTITEMS*>(page->lastPayment());
  ASSERT_NE(w, nullptr);
  // Work posted to the event queue while the window opened has to run before titles, tabs and
  // proposed values are read.
  QApplication::processEvents();
  EXPECT_EQ(w->windowTitle(), "Payment's Details");
  EXPECT_EQ(Tabs(*w), QStringList{"Details"}) << "a new payment offers its details only";
  EXPECT_EQ(w->mCLIENT->text(), "Harbour Glaziers");
  PAYMENTFORM* form = w->form();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->MPTYPE->currentText(), "Cheque") << "type 2 proposed";
  EXPECT_EQ(form->MPAYDATE->value().date(), Date::Today());

  // Without an amount nothing is written and the entry stays.
  form->MDESCRIPT->setText("counter");
  // The refusal is checked from three sides: the message, the tabs still without Allocation(s),
  // and a payment table with no row in it.
  EXPECT_FALSE(w->ApplyButton());
  EXPECT_TRUE(Saw(kAmountMissing));
  EXPECT_EQ(Tabs(*w), QStringList{"Details"});
  didodevo::PAYMENT all;
  // An empty table may answer with a failed goTop or by standing at eof, and either one passes.
  EXPECT_TRUE(!all.goTop() || all.eof());

  form->MAMOUNT->setValue(Value(100.0));
  ASSERT_TRUE(w->ApplyButton());
  QApplication::processEvents();
  EXPECT_EQ(Tabs(*w), (QStringList{"Allocation(s)", "Details"}));
  EXPECT_EQ(w->currentPage(), w->pageOfId(kPaymentAllocations));
  // The same table object is read again, now in PPREF order, so the row found here is the one the
  // second ApplyButton wrote.
  ASSERT_TRUE(all.setOrder("PPREF") && all.goTop() && !all.eof());
  // The number is kept from the stored row and used as the key for the ALLOCATED check after the
  // save.
  const double ref = Num(all, "PAYREF");
  EXPECT_EQ(ref, 1);
  EXPECT_EQ(w->mPAYREF->text(), "1");
  EXPECT_EQ(w->mAMOUNT->text(), "$100.00");
  EXPECT_DOUBLE_EQ(Stored<didodevo::CLIENT>("CLREF", 1, "LASTPAYA"), 100);

  PAYMENTITEMLIST* allocations = w->allocations();
  ASSERT_NE(allocations, nullptr);
  PAYMENTITEMFORM* spread = allocations->lastForm();
  ASSERT_NE(spread, nullptr) << "the allocation form opens at once";
  // The three invoices come to 140 against a payment of 100, so the list cannot be paid in full.
  // The selection and saving steps that follow depend on that shortfall.
  ASSERT_EQ(spread->INVOICELIST->count(), 3);
  EXPECT_EQ(spread->AVAILABLE->text().trimmed(), "$100.00");
  // After the 60 is taken, 40 is left. The 50 does not fit, though the 30 would (60 + 30 = 90), so
  // a total of $60.00 shows that the selection stops at the first invoice too large instead of
  // skipping it.
  spread->SELECTOLDEST();
  // Oldest first: 60 fits, 50 more does not; 30 is never looked at.
  EXPECT_EQ(spread->MCREDIT->text().trimmed(), "$60.00");
  // Selecting is not held to the amount available: MCREDIT shows 60 + 50 + 30 = 140 while the
  // payment has 100. The limit takes effect in the save.
  spread->SELECTALLBUTTON();
  EXPECT_EQ(spread->MCREDIT->text().trimmed(), "$140.00");
  ASSERT_TRUE(spread->SAVEBUTTON());
  QApplication::processEvents();
  // Newest first on the list: 30, 50, then what is left (20) of the 60.
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5003, "PAID"), 30);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5002, "PAID"), 50);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "PAID"), 20);
  // The invoice of 60 received the last 20, which leaves 60 - 20 = 40 open.
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "BAL"), 40);
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 100);
  // The account's debt falls by what was allocated, 300 - 100 = 200. The second test starts from
  // the same 300 and ends at 220 after allocating 80.
  EXPECT_DOUBLE_EQ(measure::Owing(1), 200);
  EXPECT_EQ(w->mALLOCATED->text(), "$100.00");
  // There is one allocation row per invoice that got money, the part-paid 5001 included.
  EXPECT_EQ(allocations->Browser()->server()->keyCount(), 3u);
}

// From the Accounts Receivable bar's Clients line: a payment entered and
// allocated to two invoices picked on the allocation form.
TEST_F(ClientPayments, APaymentFromTheMenusIsAllocatedToTwoChosenInvoices) {
  // This command is answered with kShell, where CLIENTLIST run directly gives kCreated. It comes
  // before the menu step because the Clients line is picked from the Accounts Receivable bar.
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  shelltest::Activate(Shell());
  ASSERT_TRUE(shelltest::ChooseLine("CLIENTLIST"));
  QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
  auto* list = frame ? qobject_cast<didodevo::clients::CLIENTLISTBASE*>(frame->widget()) : nullptr;
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->clients().goTo(1));
  didodevo::clients::CLIENTDETAILS* details = list->DISPLAYTAB(false, didodevo::clients::kTabPayments);
  ASSERT_NE(details, nullptr);
  auto* page = qobject_cast<didodevo::clients::CLIENTPAYMENT*>(details->pageOfId(didodevo::clients::kTabPayments));
  ASSERT_NE(page, nullptr);
  page->ADDRECORD();
  auto* w = qobject_cast<PAYMENTITEMS*>(page->lastPayment());
  ASSERT_NE(w, nullptr);
  QApplication::processEvents();
  // The 80 is exactly 50 + 30, the two invoices picked below, so both are paid in full whichever
  // is served first and nothing is left for 5001.
  w->form()->MAMOUNT->setValue(Value(80.0));
  ASSERT_TRUE(w->ApplyButton());
  QApplication::processEvents();
  // A missing allocations page and a missing form both end as nullptr, so the one assertion after
  // this covers the two cases without a null dereference.
  PAYMENTITEMFORM* spread = w->allocations() ? w->allocations()->lastForm() : nullptr;
  ASSERT_NE(spread, nullptr);
  int picked = 0;
  for (int i = 0; i < spread->INVOICELIST->count(); ++i) {
    QListWidgetItem* item = spread->INVOICELIST->item(i);
    const double order = item->data(Qt::UserRole).toDouble();
    // The selection is set for each row, to false as well as true, so a row the form had already
    // selected is cleared. The item's user data holds the invoice's order number, which makes the
    // choice independent of list order.
    item->setSelected(order == 5002 || order == 5003);
    picked += item->isSelected();
  }
  // A count below 2 means one of the two invoices was not on the list, and the sums after the save
  // would then mislead.
  ASSERT_EQ(picked, 2);
  ASSERT_TRUE(spread->SAVEBUTTON());
  QApplication::processEvents();
  didodevo::PAYMENT p;
  ASSERT_TRUE(p.setOrder("PPREF") && p.goTop() && !p.eof());
  const double ref = Num(p, "PAYREF");
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5002, "PAID"), 50);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5003, "PAID"), 30);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "PAID"), 0) << "not picked";
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 80);
  EXPECT_DOUBLE_EQ(measure::Owing(1), 220);
  EXPECT_EQ(w->mALLOCATED->text(), "$80.00");
}

}  // namespace
}  // namespace didodevo::accounts
