// The order shown as a form (read-only on the account pages, with inputs in
// order entry), its item rows, the invoice e-mail request, the order find
// and the partner's order status.
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/web/form_numbers.h"
#include "didodevo/web/cgi/portal.h"
#include "didodevo/web/cgi/portal_actions.h"
#include "didodevo/web/cgi/portal_text.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/web_record.h"
#include "helpers/pelweb/text_encoders.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

namespace {
using pelweb::HtmlColumn;

// Both ends are trimmed so that blanks stored around a value reach neither the page nor the
// starting text of an input.
std::string Field(xbase::DataServer& t, std::string_view name) { return runtime::AllTrim(t.fieldGet(name).text()); }

std::string LabelCell(std::string_view label) { return HtmlColumn(label, Cell("R", 175, false, "pelcolumn2")); }

// A value cell: bold text, or in edit an input named name.
std::string ValueCell(std::string_view value, bool edit, std::string_view name, double length) {
  pelweb::ColumnOptions o = Cell("L", 200, true);
  // A cell without a name stays plain text even in edit. The order number and the blank filler
  // cells rely on this, and the length of 0 they pass is then never read.
  if (edit && !name.empty()) {
    o.input = true;
    o.inputType = "text";
    o.name = std::string(name);
    // One length serves as both the typing limit and the visible width, so a post code input shows
    // four characters and accepts four.
    o.maxLength = length;
    o.size = length;
  }
  return HtmlColumn(value, o);
}

// Appends one row of two label and value pairs to ALINES. Nothing is laid out until the caller
// runs AddTable, so the caller must empty ALINES before its first row.
void FourCells(PELHTTPGLASS& p, std::string a, std::string b, std::string c, std::string d) {
  p.ALINES.push_back(pelweb::HtmlLine("L", {std::move(a), std::move(b), std::move(c), std::move(d)}, "pelline1"));
}

void ViewOrder(PELHTTPGLASS& p, std::string_view title) {
  // NORDER has to be set before the form is built, because SENDINVOICEFORM takes no order argument
  // and seeks by this member. A reference read as 0 ends in its "Invoice Not Found" page.
  p.NORDER = ReadFormReference(p.Param("dispdet"));
  p.SENDINVOICEFORM(title, false);
}
void ViewInvoice(PELHTTPGLASS& p) { ViewOrder(p, "Invoice"); }
void ViewSelectedOrder(PELHTTPGLASS& p) { ViewOrder(p, "Order"); }
// Reads no order number from the request but acts on the one NORDER already holds. Success means
// that the order record was flagged, not that a message has gone out from here.
void EmailInvoice(PELHTTPGLASS& p) {
  if (p.INVOICEEMAILREQUEST()) {
    p.SENDMESSAGEPAGE("Selected Invoice Will Be Emailed To The Registered Email Address");
  } else {
    p.SENDERRORPAGE("Error Emailing Invoice", "Warning");
  }
}
void FindOurReference(PELHTTPGLASS& p) { p.FINDORDERPAGE(true); }
void FindYourReference(PELHTTPGLASS& p) { p.FINDORDERPAGE(false); }
}  // namespace

// Copies the record the table stands on into the members that the address and date tables print.
// The caller must have positioned the table first, since no seek or end-of-file test is made here.
void PELHTTPGLASS::GETFROMFILEINVOICE(xbase::DataServer& order) {
  CDELIVERYSTREET1 = Field(order, "STREET1");
  CDELIVERYSTREET2 = Field(order, "STREET2");
  CDELIVERYSUBURB = Field(order, "SUBURB");
  // The state shown on the form is kept in the COUNTRY column.
  CDELIVERYSTATE = Field(order, "COUNTRY");
  CDELIVERYPOSTCODE = Number(order.fieldGet("POSTCODE").number());
  CREFER = Field(order, "REFER");
  CCUSTORDNO = Field(order, "CUSTORDNO");
  DINVDATE = order.fieldGet("INVDATE").date();
  DTOBEDEL = order.fieldGet("TOBEDEL").date();
  DESTDEL = order.fieldGet("ESTDEL").date();
  DDELDATE = order.fieldGet("DELDATE").date();
  DPRINTEDI = order.fieldGet("PRINTEDI").date();
  DPRINTEDC = order.fieldGet("PRINTEDC").date();
  NPAID = order.fieldGet("PAID").number();
  NDELIVCHG = order.fieldGet("DELIVCHG").number();
  NCOST = order.fieldGet("COST").number();
  NSTAX = order.fieldGet("STAX").number();
  NBAL = order.fieldGet("BAL").number();
  NORDER = order.fieldGet("ORDER").number();
}

// Prints members, not the table, so GETFROMFILEINVOICE must have run for the same order.
void PELHTTPGLASS::SENDORDERADDRESSPAGE(std::string_view heading, bool edit, int) {
  ALINES = {pelweb::HtmlHeading(heading, "C", true, 1, "pelheading1")};
  AddTable(1, 1, 1);
  // Only an invoiced order has an invoice to e-mail.
  if (!edit && !DPRINTEDI.isBlank() && HasRight(kRightInvoices)) {
    pelweb::ColumnOptions button = Cell("L", 150, false, "gbutton");
    button.input = true;
    button.inputType = "submit";
    // The name ties the button to the G127 action registered at the end of the file, which asks
    // for the same right as the test above.
    button.name = "G127";
    ALINES = {pelweb::HtmlLine("L", {HtmlColumn("Email Invoice", button)}, "pelline1")};
    AddTable(1, 1, 0);
  }
  // FourCells appends, so the heading or button row must be gone before the address rows are
  // collected.
  ALINES.clear();
  FourCells(*this, LabelCell("Our Order Reference :"), ValueCell(Number(NORDER), false, {}, 0),
            LabelCell("Deliver To : Street :"), ValueCell(CDELIVERYSTREET1, edit, "PostalStreet1", 30));
  FourCells(*this, LabelCell("Your Order Reference :"), ValueCell(CCUSTORDNO, edit, "custordno", 20), LabelCell(" "),
            ValueCell(CDELIVERYSTREET2, edit, "PostalStreet2", 30));
  FourCells(*this, LabelCell("Enquiries To :"), ValueCell(CREFER, edit, "enquiriesto", 29), LabelCell("Suburb :"),
            ValueCell(CDELIVERYSUBURB, edit, "PostalSuburb", 30));
  FourCells(*this, LabelCell(" "), ValueCell(" ", false, {}, 0), LabelCell("State :"),
            ValueCell(CDELIVERYSTATE, edit, "PostalState", 20));
  FourCells(*this, LabelCell(" "), ValueCell(" ", false, {}, 0), LabelCell("Post Code :"),
            ValueCell(CDELIVERYPOSTCODE, edit, "PostalPostcode", 4));
  AddTable(1, 1, 0);
}

void PELHTTPGLASS::SENDORDERDATEPAGE() {
  auto date = [](runtime::Date d) { return HtmlColumn(DateText(d), Cell("L", 200, true)); };
  auto money = [](double v) { return HtmlColumn(Money(v), Cell("R", 200, true)); };
  ALINES.clear();
  FourCells(*this, LabelCell("Order Created"), date(DINVDATE), LabelCell("Delivery Charge"), money(NDELIVCHG));
  FourCells(*this, LabelCell("Into Production"), date(DPRINTEDC), LabelCell("Debit"), money(NCOST));
  FourCells(*this, LabelCell("Required"), date(DTOBEDEL), LabelCell("GST"), money(NSTAX));
  // The one amount worked out here; the others come from the record. A delivery charge of 20, a
  // debit of 300 and GST of 32 give 352.
  FourCells(*this, LabelCell("Estimated Delivery"), date(DESTDEL), LabelCell("Sub Total"),
            money(NDELIVCHG + NCOST + NSTAX));
  FourCells(*this, LabelCell("Delivered"), date(DDELDATE), LabelCell("Credit"), money(NPAID));
  // The balance is the stored BAL, not the sub total less the credit, so the two can differ if the
  // record does.
  FourCells(*this, LabelCell("Invoiced"), date(DPRINTEDI), LabelCell("Balance"), money(NBAL));
  AddTable(1, 1, 1);
}

void PELHTTPGLASS::SENDORDERHEADERPAGE(xbase::DataServer& order, std::string_view heading, bool edit) {
  GETFROMFILEINVOICE(order);
  SENDORDERADDRESSPAGE(heading, edit, 1);
  SENDORDERDATEPAGE();
}

// Assigns ALINES instead of appending, which drops rows left from an earlier table. The widths
// repeat those of the item cells and add up to 750, the table width SENDINVOICEFORM passes; change
// them together.
void PELHTTPGLASS::ITEMADDLINEHEADING() {
  ALINES = {pelweb::HtmlLine(
      "L",
      {HtmlColumn(" ", Head("C", 40)), HtmlColumn("Qty", Head("R", 50)), HtmlColumn("Product", Head("L", 250)),
       HtmlColumn("Size", Head("C", 80)), HtmlColumn("Services", Head("C", 90)), HtmlColumn("Cost", Head("R", 100)),
       HtmlColumn("Mark Glass", Head("R", 140))},
      "pelheading2")};
}

// Returns the number of rows shown. With no order number, no usable index or no open table it
// returns 0 and still adds a table holding just the headings.
int PELHTTPGLASS::SENDORDERITEMSPAGE(double width) {
  DELIVERYLIST items;
  // The headings head the rows' own table, so each stands over its column.
  ITEMADDLINEHEADING();
  int count = 0;
  if (items.isOpen() && items.setOrder("DORDER") && NORDER != 0) {
    // The same key at both ends of the scope confines the walk to this order's items.
    runtime::Value key(NORDER);
    (void)items.table().setScope(xbase::ScopeEnd::kTop, key);
    (void)items.table().setScope(xbase::ScopeEnd::kBottom, key);
    for (bool at = items.goTop(); at && !items.eof(); at = items.skip(1)) {
      // Rows with a PAYREF are left out before the count moves on, so they affect neither the
      // stripe of the next row nor the returned total.
      if (items.fieldGet("PAYREF").number() != 0) continue;
      ALINES.push_back(pelweb::HtmlLine(
          "L",
          {PickCell(Number(items.fieldGet("DELREF").number()), 40),
           HtmlColumn(Number(items.fieldGet("PIECES").number()), Cell("R", 50)),
           HtmlColumn(items.SHOWSTOCK(), Cell("L", 250)), HtmlColumn(items.SIZESTRING(), Cell("C", 80)),
           HtmlColumn(MoneyText(items.fieldGet("SERVICES").number(), "$99,999,999.99"), Cell("R", 90)),
           HtmlColumn(Money(items.fieldGet("DEBIT").number()), Cell("R", 100)),
           HtmlColumn(items.fieldGet("DESCRIPT").text(), Cell("L", 140))},
          Stripe(count)));
      ++count;
    }
  } else if (!items.isOpen()) {
    pel3dll::LogMessage("Portal: order items not opened - " + items.status().message());
  }
  AddTable(1, 1, 0, width);
  return count;
}

void PELHTTPGLASS::SENDINVOICEFORM(std::string_view title, bool email) {
  INVOICELOOKUP orders;
  // The tests run left to right, so CLIENTREF is read after a successful seek. An order of another
  // client gets the same answer as a number that does not exist.
  if (!orders.isOpen() || !orders.setOrder("IORDER") || NORDER == 0 || !orders.seek(runtime::Value(NORDER)) ||
      orders.fieldGet("CLIENTREF").number() != NCLIENTREF) {
    SENDERRORPAGE("Invoice Not Found", "Warning");
    return;
  }
  SENDORDERHEADERPAGE(orders, title, false);
  SENDORDERITEMSPAGE(750);
  if (email) (void)INVOICEEMAILREQUEST();
}

// Seeks the order afresh in its own table, so it can be called without a form having been built.
bool PELHTTPGLASS::INVOICEEMAILREQUEST() {
  INVOICELOOKUP orders;
  if (!orders.isOpen() || !orders.setOrder("IORDER") || NORDER == 0 || !orders.seek(runtime::Value(NORDER))) {
    return false;
  }
  // A client reference of 0 skips the ownership comparison, which is why GGGINVOICEREQUEST turns 0
  // away before calling.
  if (NCLIENTREF != 0 && orders.fieldGet("CLIENTREF").number() != NCLIENTREF) return false;
  // An order not invoiced yet has no invoice to send.
  if (orders.fieldGet("PRINTEDI").date().isBlank()) return false;
  // The lock is taken after the checks above, so a refused request never holds the record.
  pel3dll::WebRecordEdit edit(orders, pel3dll::EditMode::kLock, false);
  if (!edit) return false;  // logged
  // The commit is attempted only if the flag was written, and true is returned only if both
  // succeed.
  return edit.wrote(orders.SETEMAILFLAG(16)) && edit.commit();
}

bool PELHTTPGLASS::GGGINVOICEREQUEST() {
  const double n = ReadFormReference(Param("G001"));
  if (n == 0 || NCLIENTREF == 0) return false;
  // INVOICEEMAILREQUEST takes its order from NORDER, so the member is borrowed for the call and
  // put back whether or not the order was marked. NCLIENTREF must already be set, as the partner
  // handler does.
  const double keep = NORDER;
  NORDER = n;
  const bool marked = INVOICEEMAILREQUEST();
  NORDER = keep;
  return marked;
}

void PELHTTPGLASS::FINDORDERPAGE(bool byOrderNumber) {
  if (byOrderNumber) {
    const std::string typed = Param("findorder");
    INVOICELOOKUP orders;
    NORDER = ReadFormReference(typed);
    if (orders.isOpen() && orders.setOrder("IORDER") && NORDER != 0 && orders.seek(runtime::Value(NORDER)) &&
        orders.fieldGet("CLIENTREF").number() == NCLIENTREF) {
      // Both searches hand their result to the order list through NINVOICE as a record number, not
      // an order number.
      NINVOICE = orders.recNo();
      SENDORDERLISTPAGE(*this, 0, 0, 20);
      return;
    }
    SENDERRORPAGE("Order " + typed + " Not Found", "Warning");
    return;
  }
  const std::string typed = Param("findref");
  INVOICELOOKUP orders;
  // The key is the client number padded to six places followed by the reference in capitals:
  // client 123 and "ab12" give "   123AB12". It must match the layout of the ICUSTO index.
  const std::string key = runtime::Str(NCLIENTREF, 6) + runtime::Trim(runtime::Upper(typed));
  // A blank reference would leave just the client number as the key, which identifies no
  // particular order, so it is refused before the seek.
  if (orders.isOpen() && orders.setOrder("ICUSTO") && !runtime::AllTrim(typed).empty() &&
      orders.seek(runtime::Value(key)) && orders.fieldGet("CLIENTREF").number() == NCLIENTREF) {
    NINVOICE = orders.recNo();
    SENDORDERLISTPAGE(*this, 0, 0, 20);
    return;
  }
  SENDERRORPAGE("Reference " + typed + " Not Found", "Warning");
}

std::string PELHTTPGLASS::GGGORDERSTATUS() {
  const double n = ReadFormReference(Param("G001"));
  // A missing or zero reference is answered with 15, while an unknown order or another client's
  // gets 16 together with the number asked for.
  if (n == 0) return pelweb::HTMLEncodeError("Order Reference Not Supplied", 15);
  INVOICELOOKUP orders;
  if (!orders.isOpen() || !orders.setOrder("IORDER") || !orders.seek(runtime::Value(n)) ||
      orders.fieldGet("CLIENTREF").number() != NCLIENTREF) {
    return pelweb::HTMLEncodeError("Order Reference Not Found", 16, "OrderReference=" + Number(n));
  }
  auto date = [&](std::string_view column) { return runtime::AllTrim(runtime::DTOC(orders.fieldGet(column).date())); };
  // Four of these dates also stand on the order form: G002 is Order Created, G003 Into Production,
  // G005 Delivered and G045 Estimated Delivery. DINDESP is given here alone.
  return pelweb::HTMLEncodeS1({{"G002", date("INVDATE")},
                               {"G003", date("PRINTEDC")},
                               {"G004", date("DINDESP")},
                               {"G005", date("DELDATE")},
                               {"G045", date("ESTDEL")}});
}

PORTAL_ACTION(220, "G105", ViewInvoice, kRightInvoices, kUnchanged, kUnchanged);
// Runs the same form as G102's neighbour above with another title and no invoice right, so the
// form itself has to test that right before offering the e-mail button.
PORTAL_ACTION(230, "G102", ViewSelectedOrder, 0, kUnchanged, kUnchanged);
PORTAL_ACTION(370, "G127", EmailInvoice, kRightInvoices, kUnchanged, kUnchanged);
PORTAL_ACTION(380, "G125", FindOurReference, 0, 0x4, 0x60000E);
PORTAL_ACTION(390, "G126", FindYourReference, 0, 0x4, 0x60000E);

}  // namespace didodevo::web
