// The account summary and the three order lists.
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/web/cgi/portal.h"
#include "didodevo/web/cgi/portal_actions.h"
#include "didodevo/web/cgi/portal_list.h"
#include "didodevo/web/cgi/portal_text.h"
#include "helpers/pel3dll/log_file.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

namespace {
using pelweb::HtmlColumn;

// width is the sum of the column widths: 50+70+80+200+200+80+80 = 760, and invoiceColumns adds
// 80+100+100 to make 1040. A column added or resized needs both changed.
struct ListKind {
  const char* heading;
  const char* numberCaption;
  const char* tag;
  bool descending;  // walk highest key first
  double width;
  bool invoiceColumns;
};

// Indexed by the kind number the action rows pass to OrderList, so moving a row here would make a
// button open a different list.
constexpr ListKind kKinds[] = {
    {"Orders", "Order", "NOTINV", true, 760, false},
    {"Invoices", "Invoice", "ICLIINV", true, 1040, true},
    {"Orders Ready For Delivery", "Order", "INDESPC", false, 760, false},
};

// The latest stage is tested first and the first match wins: an order with DELDATE filled is
// Delivered even when the other dates are blank. With DELDATE blank, PRINTEDC filled and DINDESP
// blank, the answer is In Production.
std::string StatusWord(INVOICE& order) {
  if (!order.fieldGet("DELDATE").date().isBlank()) return "Delivered";
  if (order.fieldGet("PRINTEDC").date().isBlank()) return "In Order Entry";
  if (order.fieldGet("DINDESP").date().isBlank()) return "In Production";
  return "Ready For Delivery";
}

// Builds two tables, the title and then the captions, because AddTable empties ALINES each time.
// Captions must keep the order and widths of the cells in ORDERPAGELINE, whose rows go into a
// third table, or the columns no longer line up.
void ORDERPAGEHEADING(PELHTTPGLASS& p, const ListKind& kind) {
  p.ALINES.push_back(pelweb::HtmlHeading(kind.heading, "C", true, 1, "pelheading1"));
  p.AddTable(1, 1, 1, kind.width);
  pelweb::Markup heads = {HtmlColumn("View", Head("C", 50)),     HtmlColumn(kind.numberCaption, Head("R", 70)),
                          HtmlColumn("Placed", Head("C", 80)),   HtmlColumn("Your Reference", Head("L", 200)),
                          HtmlColumn("Status", Head("L", 200)),  HtmlColumn("Scheduled", Head("C", 80)),
                          HtmlColumn("Delivered", Head("C", 80))};
  if (kind.invoiceColumns) {
    heads.push_back(HtmlColumn("Invoiced", Head("C", 80)));
    heads.push_back(HtmlColumn("Amount", Head("R", 100)));
    heads.push_back(HtmlColumn("Balance", Head("R", 100)));
  }
  p.ALINES.push_back(pelweb::HtmlLine("L", heads, "pelheading2"));
  p.AddTable(1, 1, 1, kind.width);
}

void ORDERPAGELINE(PELHTTPGLASS& p, INVOICE& order, int line, bool invoiceColumns) {
  const std::string number = Number(order.fieldGet("ORDER").number());
  pelweb::Markup cells = {PickCell(number, 50),
                          HtmlColumn(number, Cell("R", 70)),
                          HtmlColumn(DateText(order.fieldGet("INVDATE").date()), Cell("C", 80)),
                          HtmlColumn(order.fieldGet("CUSTORDNO").text(), Cell("L", 200)),
                          HtmlColumn(StatusWord(order), Cell("L", 200)),
                          HtmlColumn(DateText(order.fieldGet("TOBEDEL").date()), Cell("C", 80)),
                          HtmlColumn(DateText(order.fieldGet("DELDATE").date()), Cell("C", 80))};
  if (invoiceColumns) {
    cells.push_back(HtmlColumn(DateText(order.fieldGet("PRINTEDI").date()), Cell("C", 80)));
    cells.push_back(HtmlColumn(Money(order.DEBITGROSS()), Cell("R", 100)));
    cells.push_back(HtmlColumn(Money(order.fieldGet("BAL").number()), Cell("R", 100)));
  }
  p.ALINES.push_back(pelweb::HtmlLine("L", cells, Stripe(line)));
}

void Label(PELHTTPGLASS& p, std::string_view label, std::string_view value) {
  p.ALINES.push_back(pelweb::HtmlLine(
      "L", {HtmlColumn(label, Cell("R", 150, false, "pelcolumn2")), HtmlColumn(value, Cell("L", 600, true))},
      "pelline1"));
}

// The seek key is the client number right-aligned in six characters, so 42 is sought as four
// blanks and "42". The record the seek lands on is shown as it is, so the key order of ICLIREFD
// decides which order counts as the last.
std::string LastOrderText(double clientRef) {
  INVOICE orders;
  if (!orders.isOpen() || !orders.setOrder("ICLIREFD")) return "No Activity";
  if (!orders.seek(runtime::Value(runtime::Str(clientRef, 6)))) return "No Activity";
  return "Our Ref:" + Number(orders.fieldGet("ORDER").number()) +
         ", Your ref:" + runtime::AllTrim(orders.fieldGet("CUSTORDNO").text()) +
         ", Placed:" + DateText(orders.fieldGet("INVDATE").date());
}

std::string LastPaymentText(double clientRef) {
  PAYMENT payments;
  if (!payments.isOpen() || !payments.setOrder("PCREF")) return "No Activity";
  if (!payments.seek(runtime::Value(runtime::Str(clientRef, 6)))) return "No Activity";
  return "Our Ref:" + Number(payments.fieldGet("PAYREF").number()) +
         ", Amount:" + Money(payments.fieldGet("AMOUNT").number()) +
         ", Received:" + DateText(payments.fieldGet("PAYDATE").date());
}

void AccountPage(PELHTTPGLASS& p) { p.SENDCLIENTACCOUNTPAGE(); }

// Kind and direction are template arguments because an action row holds a plain function pointer
// that takes only the portal. Direction 0 clears the position so the list starts at the top;
// paging keeps the NINVOICE the request brought.
template <int kind, int direction>
void OrderList(PELHTTPGLASS& p) {
  if (direction == 0) p.NINVOICE = p.NORDER = 0;
  SENDORDERLISTPAGE(p, direction, kind, 20);
}
}  // namespace

void PELHTTPGLASS::SENDCLIENTACCOUNTPAGE() {
  CLIENTLOOKUP* client = SessionClient();
  if (client == nullptr) {
    SENDERRORPAGE("Client Not Found - System Error - Please Contact Your Supplier", "Warning");
    return;
  }
  std::string lastOrder = LastOrderText(NCLIENTREF);
  std::string lastPayment = LastPaymentText(NCLIENTREF);
  ALINES.clear();
  ALINES.push_back(pelweb::HtmlHeading("Account Details", "C", true, 1, "pelheading1"));
  AddTable(1, 1, 1);
  Label(*this, "Terms :", client->TermsText());
  Label(*this, "Credit Limit :", Money(client->fieldGet("LIMIT").number()));
  Label(*this, "Account Balance :", Money(client->fieldGet("BALANCE").number()));
  Label(*this, "Due :", Money(client->fieldGet("DUE").number()));
  // Two overdue fields are shown as one figure: 100 in OVERDUE and 50 in OVERDUE2 give 150.
  Label(*this, "Over Due :", Money(client->fieldGet("OVERDUE").number() + client->fieldGet("OVERDUE2").number()));
  Label(*this, "On Order :", Money(client->fieldGet("BOOKED").number()));
  Label(*this, "Last Order :", lastOrder);
  Label(*this, "Last Payment :", lastPayment);
  AddTable(1, 1, 0);
}

void SENDORDERLISTPAGE(PELHTTPGLASS& p, int direction, int kindNumber, int rows) {
  // A kind outside 0 to 2 falls back to open orders, so the array is not read out of bounds.
  const ListKind& kind = kKinds[kindNumber < 0 || kindNumber > 2 ? 0 : kindNumber];
  INVOICE orders;
  ClientList list(orders, kind.tag, kind.descending, p.NCLIENTREF);
  if (!list.ok()) {
    p.Fail("Orders Not Available - Please Try Again Later",
           "Portal: order list not opened - " + orders.status().message());
    return;
  }
  // NINVOICE holds a record number here (it is set from recNo below), not an invoice number.
  list.Position(direction, static_cast<uint32_t>(p.NINVOICE), rows);
  p.ALINES.clear();
  ORDERPAGEHEADING(p, kind);
  // Taken before the loop, which moves the table: this is the record the page starts on, and the
  // next Previous or Next is positioned from it. At end of file both become 0, meaning no
  // position.
  p.NINVOICE = orders.eof() ? 0 : orders.recNo();
  p.NORDER = orders.eof() ? 0 : orders.fieldGet("ORDER").number();
  for (int line = 0; line < rows && list.Within(); ++line) {
    ORDERPAGELINE(p, orders, line, kind.invoiceColumns);
    (void)orders.skip(1);
  }
  p.AddTable(1, 1, 0, kind.width);
}

PORTAL_ACTION(20, "G091", AccountPage, kRightAccountDetails, 0x1, 0);
// The parentheses stop the comma between the template arguments from splitting the macro's
// arguments. 0x4 hides the Orders entry of the top menu; 0x60000E is 0x2 + 0x4 + 0x8 + 0x200000 +
// 0x400000, which shows Previous, Next, View Selected Order and the two Find buttons.
PORTAL_ACTION(30, "G093", (OrderList<0, 0>), 0, 0x4, 0x60000E);
PORTAL_ACTION(40, "G112", (OrderList<2, 0>), 0, 0x400, 0x3600008);
PORTAL_ACTION(50, "G092", (OrderList<1, 0>), kRightInvoices, 0x2, 0x600070);
PORTAL_ACTION(180, "G100", (OrderList<0, -1>), 0, 0x4, 0x60000E);
PORTAL_ACTION(190, "G101", (OrderList<0, 1>), 0, 0x4, 0x60000E);
PORTAL_ACTION(200, "G116", (OrderList<2, -1>), 0, 0x400, 0x3600008);
PORTAL_ACTION(210, "G117", (OrderList<2, 1>), 0, 0x400, 0x3600008);
// Paging rows repeat the right of their list, since a posted field is checked against its own row
// alone.
PORTAL_ACTION(240, "G103", (OrderList<1, -1>), kRightInvoices, 0x2, 0x600070);
PORTAL_ACTION(250, "G104", (OrderList<1, 1>), kRightInvoices, 0x2, 0x600070);

}  // namespace didodevo::web
