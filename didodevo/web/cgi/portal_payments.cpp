// The payments list and one payment with the invoices it paid.
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/web/form_numbers.h"
#include "didodevo/web/cgi/portal.h"
#include "didodevo/web/cgi/portal_actions.h"
#include "didodevo/web/cgi/portal_list.h"
#include "didodevo/web/cgi/portal_text.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

namespace {
using pelweb::HtmlColumn;
// Builds the portal's payments pages from the session client's PAYMENT records, as HTML lines
// collected in ALINES and closed into tables by AddTable. The list actions pass a direction to
// SENDPAYMENTPAGE, which positions a client-bound list, stores its first record in NPAYMENTPOS and
// writes up to 20 rows. PaymentForm instead leads to SENDPAYMENTFORM, which takes the picked
// reference, checks that the payment is the client's own and lists the invoices it was allocated
// to. Both pages share the heading and row builders, so their columns stay alike.
constexpr double kWidth = 600;

void PAYMENTPAGEHEADING(PELHTTPGLASS& p) {
  p.ALINES = {pelweb::HtmlHeading("Payments", "C", true, 1, "pelheading1")};
  p.AddTable(1, 1, 1, kWidth);
  p.ALINES = {pelweb::HtmlLine(
      "L",
      {HtmlColumn("View", Head("C", 50)), HtmlColumn("Reference", Head("R", 80)), HtmlColumn("Received", Head("C", 80)),
       HtmlColumn("Amount", Head("R", 120)), HtmlColumn("Type", Head("L", 270))},
      "pelheading2")};
  p.AddTable(1, 1, 1, kWidth);
}

// The widths 50, 80, 80, 120 and 270 repeat the heading's and add up to kWidth, 600, so a changed
// column must change in both places. The pick cell is given PAYREF, the value SENDPAYMENTFORM
// seeks by.
void PAYMENTPAGELINE(PELHTTPGLASS& p, PAYMENT& payment, int line) {
  const std::string ref = Number(payment.fieldGet("PAYREF").number());
  p.ALINES.push_back(pelweb::HtmlLine("L",
                                      {PickCell(ref, 50), HtmlColumn(ref, Cell("R", 80)),
                                       HtmlColumn(DateText(payment.fieldGet("PAYDATE").date()), Cell("C", 80)),
                                       HtmlColumn(Money(payment.fieldGet("AMOUNT").number()), Cell("R", 120)),
                                       HtmlColumn(payment.TypeText(), Cell("L", 270))},
                                      Stripe(line)));
}

template <int direction>
void PaymentList(PELHTTPGLASS& p) {
  p.SENDPAYMENTPAGE(direction);
}

void PaymentForm(PELHTTPGLASS& p) { p.SENDPAYMENTFORM(); }
}  // namespace

void PELHTTPGLASS::SENDPAYMENTPAGE(int direction) {
  PAYMENT payments;
  ClientList list(payments, "PCREF", true, NCLIENTREF);
  if (!list.ok()) {
    Fail("Payments Not Available - Please Try Again Later",
         "Portal: payments not opened - " + payments.status().message());
    return;
  }
  list.Position(direction, static_cast<uint32_t>(NPAYMENTPOS), 20);
  PAYMENTPAGEHEADING(*this);
  // Read before the rows are written, because the loop moves the record on; 0 stands for nothing
  // to show.
  NPAYMENTPOS = payments.eof() ? 0 : payments.recNo();
  ALINES.clear();
  for (int line = 0; line < 20 && list.Within(); ++line) {
    PAYMENTPAGELINE(*this, payments, line);
    (void)payments.skip(1);
  }
  AddTable(1, 1, 0, kWidth);
}

void PELHTTPGLASS::SENDPAYMENTFORM() {
  NPAYMENTPOS = ReadFormReference(Param("dispdet"));
  if (SessionClient() == nullptr) {
    SENDERRORPAGE("Client Not Found - System Error - Please Contact Your Supplier", "Warning");
    return;
  }
  PAYMENT payment;
  // The tests run left to right: a reference of 0 never reaches the seek, and CLIENTREF is read
  // from the record the seek found. A payment of another client gives the same answer as one that
  // does not exist.
  if (!payment.isOpen() || !payment.setOrder("PPREF") || NPAYMENTPOS == 0 ||
      !payment.seek(runtime::Value(NPAYMENTPOS)) || payment.fieldGet("CLIENTREF").number() != NCLIENTREF) {
    SENDERRORPAGE("Payment Not Found - System Error - Please Contact Your Supplier", "Warning");
    return;
  }
  PAYMENTPAGEHEADING(*this);
  ALINES.clear();
  PAYMENTPAGELINE(*this, payment, 0);
  AddTable(1, 1, 0, kWidth);
  ALINES = {pelweb::HtmlLine(
      "L",
      {HtmlColumn("Invoice", Head("R", 80)), HtmlColumn("Created", Head("C", 80)), HtmlColumn("Debit", Head("R", 120)),
       HtmlColumn("Credit", Head("R", 120)), HtmlColumn("Your Reference", Head("L", 200))},
      "pelheading2")};
  AddTable(1, 1, 1, kWidth);

  DELIVERYLIST allocations;
  INVOICELOOKUP invoices;
  // When a table or an order is not to be had the payment still shows, with the invoice headings
  // over no rows.
  if (allocations.isOpen() && invoices.isOpen() && allocations.setOrder("DPAYREF") && invoices.setOrder("IORDER")) {
    // Both ends of the scope get the same reference, so the walk below meets only this payment's
    // allocations.
    runtime::Value ref(NPAYMENTPOS);
    (void)allocations.table().setScope(xbase::ScopeEnd::kTop, ref);
    (void)allocations.table().setScope(xbase::ScopeEnd::kBottom, ref);
    int n = 0;
    for (bool at = allocations.goTop(); at && !allocations.eof(); at = allocations.skip(1)) {
      const double order = allocations.fieldGet("ORDER").number();
      // An allocation whose invoice is not found keeps its row: number and credit come from the
      // allocation, while date, debit and the client's reference stay blank.
      bool invoice = invoices.seek(runtime::Value(order));
      ALINES.push_back(pelweb::HtmlLine(
          "L",
          {HtmlColumn(Number(order), Cell("R", 80)),
           HtmlColumn(invoice ? DateText(invoices.fieldGet("PRINTEDI").date()) : std::string(), Cell("L", 80)),
           HtmlColumn(invoice ? Money(invoices.DEBITGROSS()) : std::string(), Cell("R", 120)),
           HtmlColumn(Money(allocations.fieldGet("CREDIT").number()), Cell("R", 120)),
           HtmlColumn(invoice ? invoices.fieldGet("CUSTORDNO").text() : std::string(), Cell("L", 200))},
          Stripe(n++)));
    }
  }
  AddTable(1, 1, 0, kWidth);
}

PORTAL_ACTION(60, "G094", PaymentList<0>, kRightPayments, 0x8, 0x680);
PORTAL_ACTION(260, "G108", PaymentForm, kRightPayments, kUnchanged, kUnchanged);
PORTAL_ACTION(270, "G106", PaymentList<-1>, kRightPayments, 0x8, 0x680);
PORTAL_ACTION(280, "G107", PaymentList<1>, kRightPayments, 0x8, 0x680);

}  // namespace didodevo::web
