// The payment windows through the running program: the payment list and
// its find; an amount below the allocation refused with the window kept;
// the allocation's change and deletion from the allocations page; the
// payment a payment line of an order opens; speed payments; the money
// rights. A payment added from the client's Payments page is tested with
// the client windows that open it.
#include <QApplication>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <map>
#include <optional>

#include "tests/support/another_workstation.h"
#include "tests/didodevo/accounts/account_measure.h"
#include "didodevo/accounts/money_rights.h"
#include "didodevo/accounts/trial_balance.h"
#include "didodevo/accounts/windows/invoice_date_dialog.h"
#include "didodevo/accounts/windows/payment_item_form.h"
#include "didodevo/accounts/windows/trial_balance_dialog.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/accounts/windows/payment_item_list.h"
#include "didodevo/accounts/windows/payment_items.h"
#include "didodevo/accounts/windows/payment_list.h"
#include "didodevo/accounts/payment_rules.h"
#include "didodevo/accounts/speed_payment_rules.h"
#include "didodevo/accounts/windows/speed_payments.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/orders/windows/item_list.h"
#include "helpers/pel3dll/loaded_row.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/tables/row_lock.h"
#include "peldll/tables/tables.h"
#include "platform/runtime/strfuncs.h"
#include "peldll/windows/standard_buttons.h"
#include "quillet/calc_edits.h"
#include "quillet/date_edits.h"
#include "tests/didodevo/clients/client_tables_fixture.h"
#include "tests/didodevo/accounts/payment_windows_fixture.h"
#include "tests/support/account_check.h"

namespace didodevo::accounts {
namespace payment_windows_test {

using runtime::Date;
using runtime::Value;

using clienttest::Num;
using clienttest::Tabs;

using paymenttest::Stored;

class PaymentWindows : public paymenttest::PaymentShell {};

using glass_testing::FileBytes;
using glass_testing::InAnotherProcess;

// The path goes to FileBytes and to the other process, which both work on the file itself and not
// on a table held here.
std::string PaymentPath() {
  didodevo::PAYMENT p;
  return p.table().path();
}

// A payment's Details open while another workstation deletes the payment
// or saves a field of it, then Apply pressed: a deleted payment, or a field
// saved on both sides, is refused in words with the typing and the Apply
// button kept and the row's bytes as the other left them (a second Apply
// then writes the user's); a field only the other saved stays theirs beside
// the user's.
TEST_F(PaymentWindows, DetailsSavedOverAnotherWorkstationsDeleteOrChangeAreRefusedOrKeepTheirs) {
  using Cell = std::pair<std::string, Value>;
  struct Case {
    const char* name;
    bool deleted;  // the other deletes the payment; else it writes theirs
    Cell theirs;
    const char* told;  // nullptr: the save goes
  };
  // Both texts are held in variables because the cases keep bare pointers into them; a temporary
  // string would be gone before the loop reads it.
  const std::string deleted = pel3dll::kDeletedElsewhereText;
  const std::string description = pel3dll::ChangedElsewhereText("Description");
  const Case cases[] = {
      {"the payment deleted", true, {}, deleted.c_str()},
      {"the description saved on both", false, {"DESCRIPT", std::string("DESC-B")}, description.c_str()},
      {"their amount beside the user's description", false, {"AMOUNT", 250.0}, nullptr},
      {"their date beside the user's description", false, {"PAYDATE", Date::FromYmd(2026, 5, 2)}, nullptr},
  };
  const std::string path = PaymentPath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a payment of its own, so a row deleted or changed in one case has no part in
    // the next.
    const double ref = CreatePayment(1, {200, 2, "DESC-0", Date::FromYmd(2026, 4, 1)});
    ASSERT_NE(ref, 0);
    auto* w = OpenPaymentByNumber(&Shell(), ref, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    PAYMENTFORM* form = w->form();
    ASSERT_NE(form, nullptr);
    // The record number, not the reference, names the row to the other process, and it still
    // reaches the row once that is deleted.
    const uint32_t recno = w->loadedRecord();
    ASSERT_NE(recno, 0u);
    form->MDESCRIPT->setFocus();
    form->MDESCRIPT->selectAll();
    QTest::keyClicks(form->MDESCRIPT, "DESC-A");
    // The other's write has to fall between the window's loading of the row and Apply. Made
    // earlier, the window would load it as the starting value and there would be no clash to find.
    ASSERT_TRUE(InAnotherProcess(path, recno, [&c](xbase::Table& t) {
      return c.deleted ? t.deleteRecord() : t.fieldPut(c.theirs.first, c.theirs.second);
    }));
    // Taken after the other's write and before Apply, so a difference later can only come from the
    // save.
    const std::string before = FileBytes(path);
    sink_.boxes.clear();
    w->applyButton()->click();
    didodevo::PAYMENT stored;
    // Without this the deleted case could not stand on its row to look at it.
    stored.table().setDeletedHidden(false);
    ASSERT_TRUE(stored.goTo(recno));
    if (c.told != nullptr) {
      ASSERT_FALSE(sink_.boxes.empty()) << "told";
      EXPECT_EQ(sink_.boxes.back().text, c.told);
      EXPECT_EQ(FileBytes(path), before) << "the row as the other left it";
      EXPECT_EQ(form->MDESCRIPT->text(), "DESC-A") << "the typing kept";
      EXPECT_TRUE(w->applyButton()->isVisible()) << "not shown as saved";
      // The first refusal has told the user of the other's value, so pressing Apply again is a
      // decision to replace it: DESC-A then goes over DESC-B with no box. A deleted payment has no
      // row to save onto, so it gets no second try.
      if (!c.deleted) {
        sink_.boxes.clear();
        w->applyButton()->click();
        EXPECT_TRUE(sink_.boxes.empty()) << sink_.boxes.back().text;
        // The table was placed on the row before the second save, so it goes there again to read
        // what that save wrote.
        ASSERT_TRUE(stored.goTo(recno));
        EXPECT_EQ(runtime::AllTrim(stored.fieldGet("DESCRIPT").text()), "DESC-A") << "saved again: the user's";
      }
    } else {
      EXPECT_TRUE(sink_.boxes.empty()) << sink_.boxes.back().text;
      EXPECT_EQ(runtime::AllTrim(stored.fieldGet("DESCRIPT").text()), "DESC-A") << "the user's";
      EXPECT_TRUE(peldll::SameValue(stored.fieldGet(c.theirs.first), c.theirs.second)) << "and theirs";
      // The window loaded 200 and the other wrote 250. If the save wrote back every field it had
      // loaded, 250 would turn into 200 here; 250 standing shows that just the changed description
      // went in.
      EXPECT_DOUBLE_EQ(Num(stored, "AMOUNT"), c.theirs.first == "AMOUNT" ? 250 : 200);
    }
    w->close();
    // Lets the closing finish before the next case opens a window on the same table.
    QApplication::processEvents();
  }
}

// A date that is no date typed into a payment's Date, on a new payment and
// on an existing one: refused with "Not A Date", the typing kept and
// nothing written.
TEST_F(PaymentWindows, ADateThatIsNoDateIsRefusedAndNothingWritten) {
  const double ref = CreatePayment(1, {200, 2, "DESC-0", Date::FromYmd(2026, 4, 1)});
  ASSERT_NE(ref, 0);
  const std::string path = PaymentPath();
  didodevo::CLIENT client;
  // A new payment is opened for the client this table stands on, so the seek has to come before
  // the loop.
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(1.0)));
  // The three fail in different ways: a day and month out of range, a date left incomplete, and a
  // well-formed date that February does not have.
  for (const char* text : {"32/13/2026", "250", "31/02/2026"}) {
    for (const bool adding : {true, false}) {
      SCOPED_TRACE(std::string(text) + (adding ? " on a new payment" : " on a payment's Details"));
      PAYMENTITEMS* w = adding ? OpenPayment(&Shell(), nullptr, true, kPaymentDetails, nullptr, &client)
                               : OpenPaymentByNumber(&Shell(), ref, nullptr, nullptr);
      ASSERT_NE(w, nullptr);
      QApplication::processEvents();
      PAYMENTFORM* form = w->form();
      ASSERT_NE(form, nullptr);
      // With an amount given, the date is the one thing wrong with a new payment, so a missing
      // amount cannot be what stops it.
      if (adding) form->MAMOUNT->setValue(Value(75.0));
      form->MDESCRIPT->setText("typed");
      form->MPAYDATE->setFocus();
      form->MPAYDATE->selectAll();
      QTest::keyClicks(form->MPAYDATE, text);
      // Read back from the field rather than taken from the keys sent, because the date's mask can
      // show them differently.
      const QString typed = form->MPAYDATE->text();
      const std::string before = FileBytes(path);
      sink_.boxes.clear();
      w->applyButton()->click();
      ASSERT_FALSE(sink_.boxes.empty()) << "told";
      // A find that must match at position 0 is a test of how the text begins; the rest of the
      // message is left open here.
      EXPECT_EQ(sink_.boxes.back().text.rfind("Not A Date", 0), 0u) << sink_.boxes.back().text;
      EXPECT_EQ(FileBytes(path), before) << "nothing written";
      EXPECT_EQ(form->MPAYDATE->text(), typed) << "the typing kept";
      w->close();
      QApplication::processEvents();
    }
  }
}

TEST_F(PaymentWindows, ThePaymentListFindsAndRefusesAnAmountBelowTheAllocation) {
  const double a = CreatePayment(1, {100, 2, "first", Date::FromYmd(2026, 4, 1)});
  const double b = CreatePayment(1, {45, 3, "second", Date::FromYmd(2026, 4, 5)});
  // This leaves 40 of the 100 unallocated, and the 45 of the second payment has no allocation yet,
  // so the list opened next counts both.
  ASSERT_TRUE(AllocatePayment(a, {{5001, 60}}));
  ASSERT_EQ(Shell().runCommand("PAYMENTNA"), gui::Answered::kCreated);
  QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
  auto* open = frame ? qobject_cast<PAYMENTLIST*>(frame->widget()) : nullptr;
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->windowTitle(), "List of Payments Not Allocated");
  EXPECT_EQ(open->payments().keyCount(), 2u) << "both are not wholly allocated";
  ASSERT_TRUE(AllocatePayment(b, {{5002, 45}}));
  ASSERT_EQ(Shell().runCommand("PAYMENTL"), gui::Answered::kCreated);
  frame = Shell().mdiArea()->activeSubWindow();
  auto* list = frame ? qobject_cast<PAYMENTLIST*>(frame->widget()) : nullptr;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "List of Payments");
  // The second payment is both the later made and the later dated, 5 April against 1 April, so it
  // heads the list.
  ASSERT_TRUE(list->payments().goTop());
  EXPECT_EQ(Num(list->payments(), "PAYREF"), b) << "newest first";
  list->LOCATE();
  ASSERT_NE(list->lastFind(), nullptr);
  // The two fields disagree on purpose: the reference is the first payment's and 45 is the
  // second's amount. Landing on the first shows which field wins.
  list->lastFind()->MREF->setText(QString::number(a));
  list->lastFind()->MAMOUNT->setText("45");
  list->lastFind()->FINDBUTTON();
  EXPECT_EQ(Num(list->payments(), "PAYREF"), a) << "the reference decides";

  list->VIEWFORM();
  PAYMENTITEMS* w = list->lastWindow();
  ASSERT_NE(w, nullptr);
  // The window holds a payment table of its own: the list moving on to the
  // other payment moves nothing the window shows or saves.
  EXPECT_NE(&w->payments(), &list->payments());
  ASSERT_TRUE(list->payments().goTop());
  // The find may have left the list in another order, so either payment can be at the top; one
  // skip at most brings the list to the second.
  if (Num(list->payments(), "PAYREF") == a) {
    ASSERT_TRUE(list->payments().skip(1));
  }
  ASSERT_EQ(Num(list->payments(), "PAYREF"), b);
  QApplication::processEvents();
  EXPECT_EQ(Tabs(*w), (QStringList{"Allocation(s)", "Details"}));
  EXPECT_EQ(w->mCLIENT->text(), "Harbour Glaziers");
  PAYMENTFORM* form = w->form();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->MDESCRIPT->text(), "first");
  // One cent under the 60 already allocated is refused, while exactly 60 is accepted below, so the
  // limit itself is allowed.
  form->MAMOUNT->setValue(Value(59.99));
  EXPECT_FALSE(w->ApplyButton());
  EXPECT_TRUE(Saw(kBelowAllocated));
  // Read from the table, since the window still shows the refused 59.99.
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", a, "AMOUNT"), 100);
  form->MAMOUNT->setValue(Value(60.0));
  form->MDESCRIPT->setText("first, corrected");
  EXPECT_TRUE(w->ApplyButton());
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", a, "AMOUNT"), 60);
  EXPECT_EQ(w->mAMOUNT->text(), "$60.00");
}

TEST_F(PaymentWindows, TheAllocationsPageChangesAndDeletesRows) {
  // The amount equals the two allocations made next, 60 and 50, so nothing of the payment is left
  // over and both invoices are paid in full.
  const double ref = CreatePayment(1, {110, 2, "", Date::FromYmd(2026, 4, 1)});
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 60}, {5002, 50}}));
  auto* w = OpenPaymentByNumber(&Shell(), ref, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  // SelectTab goes to the tab that SETTAB names, so the number is set first and the page is asked
  // for after it.
  w->SETTAB = kPaymentAllocations;
  w->SelectTab();
  QApplication::processEvents();
  PAYMENTITEMLIST* page = w->allocations();
  ASSERT_NE(page, nullptr);
  // This is the page's own table and not a copy: moving it here chooses the row that the page's
  // commands act on.
  didodevo::DELIVERYLISTPROD& rows = page->rows();
  ASSERT_TRUE(rows.goTop() && !rows.eof());
  EXPECT_EQ(Num(rows, "ORDER"), 5001);
  page->ViewForm();
  PAYMENTITEMUPDATE* change = page->lastUpdate();
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->ORDER->text(), "5001");
  EXPECT_EQ(change->MBAL->text().trimmed(), "$0.00");
  // A cent more than the whole payment of 110.
  change->MCREDIT->setValue(Value(110.01));
  EXPECT_FALSE(change->SAVEBUTTON());
  EXPECT_TRUE(Saw(kCreditExceeds));
  // Lowering the credit from 60 to 40 gives 20 back to the invoice's balance and takes the
  // payment's allocated total from 110 to 90, which the open window must show without being opened
  // again.
  change->MCREDIT->setValue(Value(40.0));
  change->NOTES->setPlainText("part paid");
  EXPECT_TRUE(change->SAVEBUTTON());
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "BAL"), 20);
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 90);
  EXPECT_EQ(w->mALLOCATED->text(), "$90.00");

  // Puts the page back on the allocation to invoice 5001, whose credit is now 40. Deleting it
  // brings the allocated total from 90 to 50.
  ASSERT_TRUE(rows.goTop() && !rows.eof());
  sink_.answer = true;  // "Confirm Delete Highlighted Item(s)?"
  page->DeleteRecord();
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "PAID"), 0);
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 50);
  // Deleted rows may still be met on the way through the table, so they are passed over by their
  // mark. What remains is the allocation to 5002.
  std::vector<double> left;
  for (bool more = rows.goTop(); more && !rows.eof(); more = rows.skip(1))
    if (!rows.deleted()) left.push_back(Num(rows, "ORDER"));
  EXPECT_EQ(left, std::vector<double>{5002});
  EXPECT_EQ(w->mALLOCATED->text(), "$50.00");

  page->DISHONOURPAYMENT();
  PAYMENTDISHONOUR* dishonour = page->lastDishonour();
  ASSERT_NE(dishonour, nullptr);
  EXPECT_EQ(dishonour->windowTitle(), "Dishonour Payment");
  // The charge is added to what the client owes again. The reversing payment is -(110 + 7.50) =
  // -117.50, its allocated part -(50 + 7.50) = -57.50, and invoice 5002 goes from a balance of 0
  // to 57.50.
  dishonour->CHARGES->setText("7.50");
  dishonour->accept();
  QApplication::processEvents();
  didodevo::PAYMENT p;
  // Payment numbers run on by one, so the reversing payment is found at the number after the one
  // dishonoured.
  ASSERT_TRUE(p.setOrder("PPREF") && p.seek(Value(ref + 1)));
  EXPECT_DOUBLE_EQ(Num(p, "AMOUNT"), -117.5);
  EXPECT_DOUBLE_EQ(Num(p, "ALLOCATED"), -57.5);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5002, "BAL"), 57.5);
}

TEST_F(PaymentWindows, APaymentLineOfAnOrderOpensItsPayment) {
  const double ref = CreatePayment(1, {60, 2, "", Date::FromYmd(2026, 4, 1)});
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 60}}));
  // The item list is given these two tables already standing on the order and its client, so both
  // seeks must succeed before it is made.
  didodevo::INVOICE order;
  ASSERT_TRUE(order.setOrder("IORDER") && order.seek(Value(5001.0)));
  didodevo::CLIENTPARENT client;
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(1.0)));
  auto* items = new ::didodevo::orders::ORDERITEMLIST(&Shell(), order, &client, false);
  // Makes the close at the end of the test delete the window as well.
  items->setAttribute(Qt::WA_DeleteOnClose);
  didodevo::DELIVERYLIST& lines = items->items();
  // VIEWFORM acts on the line the table stands on. The loop stops on the payment's line and leaves
  // the table there, and the flag tells a found line from running off the end.
  bool onPayment = false;
  for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) {
    if (Num(lines, "PAYREF") == ref) {
      onPayment = true;
      break;
    }
  }
  ASSERT_TRUE(onPayment);
  // The count shows that one window was added, so the active window looked at below is the new one
  // and not one open before.
  const int before = Shell().mdiArea()->subWindowList().size();
  items->VIEWFORM();
  QApplication::processEvents();
  ASSERT_EQ(Shell().mdiArea()->subWindowList().size(), before + 1);
  auto* w = qobject_cast<PAYMENTITEMS*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->mPAYREF->text(), QString::number(ref));
  EXPECT_EQ(w->mCLIENT->text(), "Harbour Glaziers");
  items->close();
}

// A speed payment line's form saved while another workstation deletes the
// line or saves a field of it: deleted, or the same field, refused in words
// with the typing kept (a second Save writes the user's); another field
// stays theirs beside the user's notes; a date that is no date is refused.
TEST_F(PaymentWindows, ASpeedPaymentLineSavesThroughTheLineAsItLoadedIt) {
  ASSERT_EQ(Shell().runCommand("SPEEDPAYMENTLIST"), gui::Answered::kCreated);
  auto* list = qobject_cast<SPEEDPAYMENTLIST*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(list, nullptr);
  struct Case {
    const char* name;
    bool deleted;
    std::pair<std::string, Value> theirs;
    // An empty text means that the save is expected to go through.
    std::string told;
  };
  const Case cases[] = {
      {"the line deleted", true, {}, pel3dll::kDeletedElsewhereText},
      {"the notes saved on both",
       false,
       {"DESCRIPT", Value(std::string("theirs"))},
       pel3dll::ChangedElsewhereText("Notes")},
      {"their amount beside the user's notes", false, {"AMOUNT", Value(33.0)}, ""},
  };
  const std::string path = list->batch().table().path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->ADDRECORD();
    SPEEDPAYMENTFORM* added = list->lastForm();
    ASSERT_NE(added, nullptr);
    // Typed before the invoice is looked up, because an amount still at 0 would be filled with the
    // invoice's balance of 60.
    added->MAMOUNT->setValue(Value(10.0));
    added->MORDER->setText("5001");
    added->EDITFOCUSCHANGE();
    added->MDESCRIPT->setText("first");
    added->SAVEBUTTON();
    QApplication::processEvents();
    // A new line is appended at the end of the table, so the record count is also its record
    // number.
    const uint32_t rec = list->batch().table().recCount();
    ASSERT_TRUE(list->batch().goTo(rec));
    list->VIEWFORM();
    // A save that succeeds closes the form and may delete it. This pointer turns null in that
    // case, where a plain one would be left dangling.
    QPointer<SPEEDPAYMENTFORM> f = list->lastForm();
    ASSERT_TRUE(f);
    // Setting text from code moves no focus, so the lookup that leaving the field would start is
    // called by hand. The save buttons stay disabled until it has found the invoice.
    f->EDITFOCUSCHANGE();
    f->MDESCRIPT->setText("ours");
    // The list moves on meanwhile: the save leaves it where the user put it.
    ASSERT_TRUE(list->batch().goTop());
    const uint32_t listAt = list->batch().recNo();
    ASSERT_TRUE(InAnotherProcess(path, rec, [&c](xbase::Table& t) {
      return c.deleted ? t.deleteRecord() : t.fieldPut(c.theirs.first, c.theirs.second);
    }));
    const std::string before = FileBytes(path);
    sink_.boxes.clear();
    f->saveExit->click();
    QApplication::processEvents();
    EXPECT_EQ(list->batch().recNo(), listAt) << "the form saves through a table of its own";
    // The file is read through a plain table opened after the save, so the check does not depend
    // on what the list or the form holds.
    xbase::Table after;
    ASSERT_TRUE(after.open(path).ok() && after.goTo(rec));
    if (!c.told.empty()) {
      ASSERT_TRUE(f && f->isVisible()) << "the form stays";
      ASSERT_FALSE(sink_.boxes.empty()) << "told";
      EXPECT_EQ(sink_.boxes.back().text, c.told);
      EXPECT_EQ(FileBytes(path), before) << "the row as the other left it";
      EXPECT_EQ(f->MDESCRIPT->text(), "ours");
      // As with a payment's Details, a second save replaces the other's text, and a deleted line
      // has nothing to replace.
      if (!c.deleted) {
        f->saveExit->click();
        QApplication::processEvents();
        ASSERT_TRUE(after.goTo(rec));
        EXPECT_EQ(runtime::Trim(after.fieldGet("DESCRIPT").text()), "ours") << "saved again: the user's";
      }
      if (f) f->close();
    } else {
      // Both outcomes count as closed: the form already deleted, or still there but hidden. The
      // box's text is printed if it stayed open, to tell why.
      EXPECT_TRUE(f.isNull() || !f->isVisible()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
      EXPECT_EQ(runtime::Trim(after.fieldGet("DESCRIPT").text()), "ours");
      // The form had loaded 10, so 33 shows that it did not write its unchanged amount back.
      EXPECT_DOUBLE_EQ(after.fieldGet("AMOUNT").number(), 33) << "theirs";
    }
    QApplication::processEvents();
  }
  list->ADDRECORD();
  QPointer<SPEEDPAYMENTFORM> f = list->lastForm();
  ASSERT_NE(f, nullptr);
  f->MORDER->setText("5001");
  f->EDITFOCUSCHANGE();
  // One copy serves all the dates below, since none of them may write anything.
  const std::string before = FileBytes(path);
  // "250" as the date's mask shows it.
  for (const char* typed : {"32/13/2026", "25/0/", "29/02/2027"}) {
    // The same form takes each date in turn, so a refusal must leave it open and ready to be saved
    // again. The last date fails because 2027 is not a leap year.
    f->MSPEEDDATE->setText(typed);
    sink_.boxes.clear();
    f->saveExit->click();
    ASSERT_FALSE(sink_.boxes.empty()) << typed;
    EXPECT_EQ(sink_.boxes.back().text, std::string("Not A Date: ") + typed + " - Dates Are dd/mm/yyyy");
    EXPECT_EQ(FileBytes(path), before) << "nothing written";
    EXPECT_TRUE(f->isVisible());
  }
  f->close();
  list->close();
}

TEST_F(PaymentWindows, SpeedPaymentsAreKeyedTotalledAndPosted) {
  ASSERT_EQ(Shell().runCommand("SPEEDPAYMENTLIST"), gui::Answered::kCreated);
  auto* list = qobject_cast<SPEEDPAYMENTLIST*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Speed Payments");
  list->ADDRECORD();
  SPEEDPAYMENTFORM* f = list->lastForm();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->saveExit->isEnabled()) << "nothing to save before an invoice is found";
  // The fixture's invoices start at 5001, so this number is not found and the save buttons must
  // stay disabled.
  f->MORDER->setText("4999");
  f->EDITFOCUSCHANGE();
  EXPECT_EQ(f->message->text(), kInvoiceNotOnFile);
  EXPECT_FALSE(f->saveAdd->isEnabled());
  f->MORDER->setText("5001");
  f->EDITFOCUSCHANGE();
  EXPECT_EQ(f->message->text(), "Invoiced : 10/01/2026");
  EXPECT_EQ(f->MCLIENTREF->text(), "Harbour Glaziers");
  EXPECT_DOUBLE_EQ(f->MAMOUNT->value().number(), 60) << "an amount of 0 takes the balance";
  // The type is picked by the number stored with the entry and not by its place in the list.
  f->MPTYPE->setCurrentIndex(f->MPTYPE->findData(2));
  f->MDESCRIPT->setText("bank run");
  f->MSPEEDDATE->setValue(Value(Date::FromYmd(2026, 4, 20)));
  // Saves the line and keeps the form open for another: the order is emptied, while the
  // description and the date carry over.
  f->SAVEADDBUTTON();
  EXPECT_TRUE(f->MORDER->text().isEmpty());
  EXPECT_EQ(f->MDESCRIPT->text(), "bank run") << "kept for the next line";
  EXPECT_EQ(f->MSPEEDDATE->value().date(), Date::FromYmd(2026, 4, 20));
  // The amount goes in first this time, to show that the lookup leaves an amount other than 0
  // alone.
  f->MAMOUNT->setValue(Value(12.5));
  f->MORDER->setText("5002");
  f->EDITFOCUSCHANGE();
  EXPECT_DOUBLE_EQ(f->MAMOUNT->value().number(), 12.5) << "a typed amount stays";
  f->SAVEBUTTON();
  QApplication::processEvents();
  list->SHOWTOTALS();
  SPEEDPAYMENTTOTALS* totals = list->lastTotals();
  ASSERT_NE(totals, nullptr);
  EXPECT_EQ(totals->labels[1]->text(), "Cheque");
  // Both lines carry type 2, whose total is at index 1: 60 + 12.50 = 72.50. Index 9 is the total
  // of all types, the same figure as no other type was used.
  EXPECT_EQ(totals->TOTAL[1]->text(), "$72.50");
  EXPECT_EQ(totals->TOTAL[9]->text(), "$72.50");
  EXPECT_EQ(totals->labels[5]->text(), "Card");
  EXPECT_EQ(totals->labels[7]->text(), "Spare") << "past the list";
  // Answering no first shows that the question comes before any posting; the batch must still be
  // whole for the second try.
  sink_.answer = false;
  list->SPEEDPAYMENTSAVE();
  EXPECT_TRUE(Saw("Post 2 Speed Payment(s) Totalling $72.50?"))
      << "asked first, with the count and total: " << ::testing::PrintToString(sink_.texts());
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "BAL"), 60) << "declined: nothing posted";
  sink_.answer = true;
  list->SPEEDPAYMENTSAVE();
  // Each line is taken off its own invoice: 60 - 60 = 0 here and 50 - 12.50 = 37.50 on the next,
  // and the client's 300 falls by the sum to 227.50.
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "BAL"), 0);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5002, "BAL"), 37.5);
  EXPECT_DOUBLE_EQ(measure::Owing(1), 300 - 72.5);
  // An empty table may show itself by a failed goTop or by standing at its end, so either is
  // accepted.
  EXPECT_TRUE(!list->batch().goTop() || list->batch().eof()) << "the batch is empty";
}

// A user without a money operation's right is told before anything starts
// and nothing is written; the same user given the right goes ahead.
TEST_F(PaymentWindows, AMoneyOperationNeedsItsRight) {
  const double ref = CreatePayment(1, {110, 2, "", Date::FromYmd(2026, 4, 1)});
  ASSERT_TRUE(AllocatePayment(ref, {{5001, 60}, {5002, 50}}));
  using r = didodevo::rights;
  // Kept so that the user's full rights can be put back at the end.
  const int32_t all = app_->nSecurity;
  // Taken away before the payment is opened, so the test also shows that viewing a payment and its
  // allocations needs no money right.
  app_->nSecurity = static_cast<int32_t>(r::kAccountsReceivable);  // the module, no money right
  auto* w = OpenPaymentByNumber(&Shell(), ref, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  w->SETTAB = kPaymentAllocations;
  w->SelectTab();
  QApplication::processEvents();
  PAYMENTITEMLIST* page = w->allocations();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->rows().goTop() && !page->rows().eof());
  // With every question answered yes, a refusal can only come from the missing right and not from
  // a declined confirmation.
  sink_.answer = true;
  page->DISHONOURPAYMENT();
  EXPECT_TRUE(Saw("You Do Not Have The Right To Dishonour Payment"));
  EXPECT_EQ(page->lastDishonour(), nullptr) << "refused before its dialog";
  page->DeleteRecord();
  EXPECT_TRUE(Saw("You Do Not Have The Right To Delete Payment Allocations"));
  // Unlike the dishonour, this form opens without the right, and the refusal comes when it is
  // saved.
  page->ViewForm();
  PAYMENTITEMUPDATE* change = page->lastUpdate();
  ASSERT_NE(change, nullptr);
  change->MCREDIT->setValue(Value(20.0));
  EXPECT_FALSE(change->SAVEBUTTON());
  EXPECT_TRUE(Saw("You Do Not Have The Right To Change Payment Allocation"));
  change->close();
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 110);
  EXPECT_DOUBLE_EQ(Stored<didodevo::INVOICE>("IORDER", 5001, "PAID"), 60);
  didodevo::PAYMENT p;
  // A dishonour would have made a payment under the next number, so finding none shows that it
  // stopped before writing.
  EXPECT_FALSE(p.setOrder("PPREF") && p.seek(Value(ref + 1))) << "no reversing payment";
  // Given the right, the same user deletes.
  app_->nSecurity = static_cast<int32_t>(r::kAccountsReceivable | r::kChangeAllocations);
  // Deletion acts on the current row, so the page is put on its first allocation again. Taking
  // that 60 off the 110 leaves 50.
  ASSERT_TRUE(page->rows().goTop() && !page->rows().eof());
  page->DeleteRecord();
  EXPECT_DOUBLE_EQ(Stored<didodevo::PAYMENT>("PPREF", ref, "ALLOCATED"), 50);
  app_->nSecurity = all;
}

// Every money operation leaves one log line per deed, written beside its
// right check: "done" with the right, "- Refused" without, whether its
// window or a direct call (the portal, a run, a test) runs it.
TEST_F(PaymentWindows, EachMoneyOperationLogsOneLineWhoeverCallsIt) {
  // Its invoices and balances are written as rows between the operations.
  glass_test::AccountsLeftOff leftOff("Its invoices and balances are written as rows between the operations.");
  using r = didodevo::rights;
  const int32_t all = app_->nSecurity;
  const Date day = Date::FromYmd(2026, 4, 1);
  ASSERT_EQ(Shell().runCommand("SPEEDPAYMENTLIST"), gui::Answered::kCreated);
  // The window stays open through every round and may be gone by the end, so the pointer is one
  // that turns null with it.
  QPointer<SPEEDPAYMENTLIST> speed = qobject_cast<SPEEDPAYMENTLIST*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(speed, nullptr);
  // One line of the batch keyed in its form, as the clerk keys it.
  const auto keySpeedLine = [&] {
    speed->ADDRECORD();
    SPEEDPAYMENTFORM* f = speed->lastForm();
    // A failed ASSERT inside a lambda leaves the lambda and not the test, so the round goes on and
    // fails at its log count as well.
    ASSERT_NE(f, nullptr);
    f->MAMOUNT->setValue(Value(1.0));
    f->MORDER->setText("5001");
    f->EDITFOCUSCHANGE();
    f->MPTYPE->setCurrentIndex(f->MPTYPE->findData(2));
    f->MSPEEDDATE->setValue(Value(day));
    f->SAVEBUTTON();
    QApplication::processEvents();
  };
  // A payment of 1 allocated to the first invoice, and its allocation row.
  double ref = 0;
  unsigned row = 0;
  // The reference and the row are shared by all the cases: their functions hold them by reference
  // and act on the payment this made last, not on the values at the time the cases were listed.
  const auto pay = [&] {
    ref = CreatePayment(1, {1, 2, "", day});
    ASSERT_TRUE(AllocatePayment(ref, {{5001, 1}}));
    didodevo::DELIVERY rows;
    // The allocation row is found by its payment's number. Its record number is what the direct
    // calls to change or delete an allocation take.
    ASSERT_TRUE(rows.setOrder("DPAYREF") && rows.seek(Value(ref)));
    row = rows.recNo();
  };
  // The payment's allocations page, open on its first row.
  QPointer<PAYMENTITEMS> open;
  const auto page = [&]() -> PAYMENTITEMLIST* {
    // Kept outside the function so that the round can close the window once the operation is over.
    open = OpenPaymentByNumber(&Shell(), ref, nullptr, nullptr);
    if (!open) return nullptr;
    open->SETTAB = kPaymentAllocations;
    open->SelectTab();
    QApplication::processEvents();
    PAYMENTITEMLIST* list = open->allocations();
    if (list) (void)list->rows().goTop();
    return list;
  };
  struct Case {
    MoneyOperation op;
    // The same deed done in two ways: through the window's own buttons, and by calling the
    // function directly with no window.
    std::function<void()> window, core;
  } cases[] = {
      {MoneyOperation::kAlterPayment,
       [&] {
         (void)page();
         (void)open->ApplyButton();
       },
       [&] {
         (void)AlterPayment(ref, {1, 2, "", day});
       }},
      {MoneyOperation::kChangeAllocation,
       [&] {
         PAYMENTITEMLIST* list = page();
         list->ViewForm();
         // A save that goes through can close and delete the form before the line below looks at
         // it.
         QPointer<PAYMENTITEMUPDATE> form = list->lastUpdate();
         form->MCREDIT->setValue(Value(0.5));
         (void)form->SAVEBUTTON();
         if (form) form->close();  // a refused form stays open
       },
       [&] { (void)ChangeAllocation(row, 0.5, ""); }},
      {MoneyOperation::kDeleteAllocations, [&] { page()->DeleteRecord(); },
       [&] { (void)DeleteAllocations(ref, {row}); }},
      {MoneyOperation::kDishonour,
       [&] {
         PAYMENTITEMLIST* list = page();
         list->DISHONOURPAYMENT();
         // Without the right no dialog is made, and there is nothing to accept.
         if (list->lastDishonour()) list->lastDishonour()->accept();
         QApplication::processEvents();
       },
       [&] { (void)DishonourPayment(ref, 0, day); }},
      {MoneyOperation::kSpeedPost, [&] { speed->SPEEDPAYMENTSAVE(); }, [] { (void)PostSpeedPayments(); }},
      {MoneyOperation::kTrialBalance,
       [&] {
         // The dialog is never run; its steps are called in turn. It may delete itself on the way,
         // so it is deleted here only if it is still there.
         QPointer<REPORTATB> d = new REPORTATB(&Shell());
         d->ATBDATE(day);
         d->PROCESS(2);
         (void)d->PROCESSREPORT(2);
         if (d) d->deleteLater();
       },
       [&] {
         (void)PostTrialBalance({day, true, false, false});
       }},
      {MoneyOperation::kInvoiceDateAll,
       [&] {
         QPointer<SETINVOICEDATE> d = new SETINVOICEDATE(&Shell());
         d->MDATE(day);
         d->SAVEBUTTON();
         if (d) d->deleteLater();
       },
       [&] { (void)SetInvoiceDateForAll(day, std::nullopt); }},
  };
  sink_.answer = true;  // every question asked is answered yes
  // Seven operations, two ways in and two states of the right make 28 rounds.
  for (const Case& c : cases) {
    for (const bool fromWindow : {true, false}) {
      for (const bool held : {true, false}) {
        SCOPED_TRACE(std::string(OperationName(c.op)) + (fromWindow ? " from its window" : " called directly") +
                     (held ? ", right held" : ", right missing"));
        // Full rights for the preparation, so that making the payment and keying the line are not
        // refused in a round that tests a missing right.
        app_->nSecurity = all;
        // Every round starts from a new payment and a new batch line, because the round before may
        // have deleted, dishonoured or posted its own.
        pay();
        keySpeedLine();
        // Lines gather from round to round, so the count is taken just before the operation and
        // compared with the count after it.
        const size_t before = measure::MoneyLines(c.op).size();
        // The right is cut down for the operation alone and restored before the window is closed.
        app_->nSecurity = held ? all : static_cast<int32_t>(r::kAccountsReceivable);
        (fromWindow ? c.window : c.core)();
        app_->nSecurity = all;
        if (open) open->close();
        QApplication::processEvents();
        const std::vector<std::string> lines = measure::MoneyLines(c.op);
        // Stops the test on a wrong count, which also keeps back() from being called on an empty
        // list.
        ASSERT_EQ(lines.size(), before + 1) << ::testing::PrintToString(lines);
        // The two sides must be equal: a line ending in Refused when the right was missing, and
        // any other ending when it was held. A refusal therefore leaves a line too.
        EXPECT_EQ(lines.back().ends_with(" - Refused"), !held) << lines.back();
      }
    }
  }
  if (speed) speed->close();
  // Handling the events of a closing window can post further ones, so the queue is run more than
  // once.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  didodevo::orders::ResetWorkingInvoiceDate();
}

// The picture for the docs: GLASS_SCREENSHOT_DIR names the folder.
TEST_F(PaymentWindows, Screenshots) {
  const char* folder = std::getenv("GLASS_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  const double ref = CreatePayment(1, {110, 2, "Cheque 004512", Date::FromYmd(2026, 4, 1)});
  // 80 of the 110 is allocated, so the picture shows a payment with 30 still free.
  ASSERT_TRUE(AllocatePayment(ref, {{5003, 30}, {5002, 50}}));
  ASSERT_EQ(Shell().runCommand("PAYMENTL"), gui::Answered::kCreated);
  auto* list = qobject_cast<PAYMENTLIST*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(list, nullptr);
  // Sent as a command to the shell, so the window in front has to answer it, as it does when the
  // menu line is used.
  ASSERT_EQ(Shell().runCommand("VIEWFORM"), gui::Answered::kWindow) << "the list's Details line";
  PAYMENTITEMS* w = list->lastWindow();
  ASSERT_NE(w, nullptr);
  // The new window is laid out and given its focus by these events; the picture taken earlier
  // would not show it settled.
  QApplication::processEvents();
  EXPECT_EQ(w->window()->focusWidget(), w->form()->MPAYDATE) << "the first field";
  // Saving makes no folder, so the test fails here if the named one does not exist.
  EXPECT_TRUE(Shell().grab().save(QString(folder) + "/payment-entry.png"));
}

}  // namespace payment_windows_test
}  // namespace didodevo::accounts
