// The statement page and the statement e-mail request.
#include "didodevo/web/cgi/portal_statement.h"

#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/web/cgi/portal.h"
#include "didodevo/web/cgi/portal_actions.h"
#include "didodevo/web/cgi/portal_list.h"
#include "didodevo/web/cgi/portal_text.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

// Example: 31 January 2024 to 1 February 2024 gives 1, although one day has passed; 30 November
// 2023 to 1 February 2024 gives 12 x 1 + 2 - 11 = 3. The result is negative when the invoice's
// month comes after the statement's.
int AgeingMonths(runtime::Date invoiced, runtime::Date statementDate) {
  return 12 * (statementDate.year() - invoiced.year()) + statementDate.month() - invoiced.month();
}

// The result indexes the four buckets of StatementTables, so it has to stay within 0 to 3: -2
// gives 0 and 7 gives 3.
int AgeingBucket(int months) {
  if (months >= 3) return 3;
  return months <= 0 ? 0 : months;
}

// Going back by today's day number lands just before the 1st: 15 March 2024 less 15 days is 29
// February 2024.
runtime::Date StatementDate(runtime::Date typed, runtime::Date today) {
  return typed.isBlank() ? today.addDays(-today.day()) : typed;
}

namespace {
using pelweb::HtmlColumn;
constexpr double kWidth = 800;

std::string Blank() { return " "; }

void StatementLine(PELHTTPGLASS& p, const pelweb::Markup& cells, int stripe) {
  p.ALINES.push_back(pelweb::HtmlLine("L", cells, Stripe(stripe)));
}

pelweb::ColumnOptions Button(std::string_view name, bool printForm = false) {
  pelweb::ColumnOptions o = Cell("L", 150, false, printForm ? "pelcolumn1" : "gbutton");
  o.name = std::string(name);
  o.input = true;
  o.inputType = "submit";
  return o;
}

void StatementPage(PELHTTPGLASS& p) {
  p.SENDSTATEMENTPAGE(runtime::Date::Today().addDays(-runtime::Date::Today().day()));
}
void StatementForDate(PELHTTPGLASS& p) { p.SENDSTATEMENTPAGE(runtime::CTOD(p.Param("statementdate"))); }
void StatementEmail(PELHTTPGLASS& p) {
  // Nothing is mailed here: true means only that the request was stored on the client's record.
  if (p.STATEMENTEMAILREQUEST(runtime::CTOD(p.Param("statementdate")))) {
    p.SENDMESSAGEPAGE("Selected Statement Will Be Emailed To The Registered Email Address");
  } else {
    p.SENDERRORPAGE("Error Emailing Statement", "Warning");
  }
}
}  // namespace

void PELHTTPGLASS::SENDSTATEMENTPAGE(runtime::Date d) { StatementTables(d, false); }

void PELHTTPGLASS::SENDSTATEMENT(runtime::Date d) { StatementTables(d, true); }

bool PELHTTPGLASS::GGGSTATEMENTREQUEST() { return STATEMENTEMAILREQUEST(runtime::CTOD(Param("G045"))); }

// Walks the invoices first, setting their lines aside and summing the buckets, because the totals
// table stands above the lines; only then are the tables added, from top to bottom. printForm
// changes button names and cell classes, not the figures.
void PELHTTPGLASS::StatementTables(runtime::Date d, bool printForm) {
  d = StatementDate(d, runtime::Date::Today());
  CLIENTLOOKUP* client = SessionClient();
  if (client == nullptr) {
    SENDERRORPAGE("Client Not Found - System Error - Please Contact Your Supplier", "Warning");
    return;
  }
  const std::string terms = runtime::Proper(client->TermsText());
  INVOICE invoices;
  DELIVERYLIST rows;
  PAYMENT payments;
  ClientList list(invoices, "ICLIDATE", false, NCLIENTREF);
  if (!list.ok() || !rows.isOpen() || !rows.setOrder("DORDER") || !payments.isOpen() || !payments.setOrder("PPREF")) {
    Fail("Statement Not Available - Please Try Again Later", "Portal: statement tables not opened");
    return;
  }
  double buckets[4] = {0, 0, 0, 0};
  std::vector<std::string> lines;
  int c = 0;
  ALINES.clear();
  for ((void)invoices.goTop(); list.Within(); (void)invoices.skip(1)) {
    const runtime::Date invoiced = invoices.fieldGet("PRINTEDI").date();
    // Left out without moving c, so the stripes are not disturbed: an invoice with NCRREF set, a
    // completed one, and one whose PRINTEDI is blank or later than the statement date.
    if (invoices.fieldGet("NCRREF").number() != 0 || invoices.fieldGet("COMPLETED").logic() || invoiced.isBlank() ||
        invoiced > d) {
      continue;
    }
    const double order = invoices.fieldGet("ORDER").number();
    // The same key at both ends narrows the delivery list to this order's rows; it is set anew for
    // each invoice that gets this far.
    runtime::Value key(order);
    (void)rows.table().setScope(xbase::ScopeEnd::kTop, key);
    (void)rows.table().setScope(xbase::ScopeEnd::kBottom, key);
    // The invoice's payments up to the statement date: {PAYREF, PAYDATE, CREDIT}.
    struct Paid {
      double ref;
      runtime::Date date;
      double credit;
    };
    // Gathered before anything is drawn, because the amount due decides whether the invoice
    // appears at all, and its own line goes above those of its payments.
    std::vector<Paid> paid;
    bool anyRow = false;
    for (bool at = rows.goTop(); at && !rows.eof(); at = rows.skip(1)) {
      anyRow = true;
      const double ref = rows.fieldGet("PAYREF").number();
      // The row has already set anyRow, so an invoice without payments is still shown, with its
      // whole gross due.
      if (ref == 0) continue;
      if (!payments.seek(runtime::Value(ref))) continue;
      const runtime::Date when = payments.fieldGet("PAYDATE").date();
      // A payment dated after the statement date is not taken off, so a statement for an earlier
      // date still counts that sum as due.
      if (when.isBlank() || when > d) continue;
      paid.push_back({ref, when, rows.fieldGet("CREDIT").number()});
    }
    // An order with no delivery list rows gets no line and adds nothing to the buckets, whatever
    // its gross; c moves on all the same.
    if (!anyRow) {
      ++c;
      continue;
    }
    double paidTotal = 0;
    for (const Paid& x : paid) paidTotal += x.credit;
    const double gross = invoices.DEBITGROSS();
    // Rounding takes off the binary remainder of the sums, so that 100.10 paid by 60.05 and 40.05
    // equals 0 in the next test and is left off the page. An overpaid invoice gives a negative
    // due, which lowers its bucket.
    const double due = runtime::Round(gross - paidTotal, 2);
    if (due == 0) {
      ++c;
      continue;
    }
    buckets[AgeingBucket(AgeingMonths(invoiced, d))] += due;
    StatementLine(
        *this,
        {HtmlColumn(Number(order), Cell("R", 70)), HtmlColumn(invoices.fieldGet("CUSTORDNO").text(), Cell("L", 200)),
         HtmlColumn(DateText(invoiced), Cell("C", 80)), HtmlColumn(Money(gross), Cell("R", 100)),
         HtmlColumn(Money(invoices.fieldGet("BAL").number()), Cell("R", 100)), HtmlColumn(Blank(), Cell("R", 70)),
         HtmlColumn(Blank(), Cell("R", 80)), HtmlColumn(Blank(), Cell("R", 100))},
        c);
    // Each payment takes the next stripe: an invoice at c = 4 with two payments uses 4, 5 and 6,
    // and the next invoice starts at 7.
    for (const Paid& x : paid) {
      ++c;
      StatementLine(*this,
                    {HtmlColumn(Blank(), Cell("R", 70)), HtmlColumn(Blank(), Cell("L", 200)),
                     HtmlColumn(Blank(), Cell("C", 80)), HtmlColumn(Blank(), Cell("R", 100)),
                     HtmlColumn(Blank(), Cell("R", 100)), HtmlColumn(Number(x.ref), Cell("R", 70)),
                     HtmlColumn(DateText(x.date), Cell("R", 80)), HtmlColumn(Money(x.credit), Cell("R", 100))},
                    c);
    }
    ++c;
  }
  // Sets the finished lines aside, since the tables above them are built in the same ALINES; they
  // are swapped back for the last table.
  lines.swap(ALINES);

  ALINES = {pelweb::HtmlHeading("Statement", "C", true, 1, "pelheading1")};
  AddTable(1, 1, 1, kWidth);
  pelweb::ColumnOptions dateField = Cell("L", 80, false, printForm ? "pelcolumn1" : "");
  dateField.name = "statementdate";
  dateField.input = true;
  // On the portal page the buttons are named G129 and G128, the codes of the actions at the end of
  // this file, which read the field "statementdate". The print form gives its buttons other names.
  ALINES = {pelweb::HtmlLine(
      "L",
      {HtmlColumn("Statement Date", Cell("R", 150)), HtmlColumn(DateText(d), dateField),
       HtmlColumn("Select Statement Date", Button(printForm ? "statementgo" : "G129", printForm)),
       HtmlColumn(printForm ? "Print" : "Email Statement", Button(printForm ? "statementprint" : "G128", printForm))},
      "pelline1")};
  AddTable(1, 1, 0, kWidth);
  ALINES = {pelweb::HtmlLine(
      "L",
      {HtmlColumn("Date", Head("C", 80)), HtmlColumn("Terms", Head("L", 120)), HtmlColumn("Total Due", Head("R", 120)),
       HtmlColumn("90 Days", Head("R", 120)), HtmlColumn("60 Days", Head("R", 120)),
       HtmlColumn("30 Days", Head("R", 120)), HtmlColumn("Current", Head("R", 120))},
      "pelheading2")};
  AddTable(1, 1, 1, kWidth);
  const double total = buckets[0] + buckets[1] + buckets[2] + buckets[3];
  ALINES = {
      pelweb::HtmlLine("L",
                       {HtmlColumn(DateText(d), Cell("C", 80)), HtmlColumn(terms, Cell("L", 120)),
                        HtmlColumn(Money(total), Cell("R", 120)), HtmlColumn(Money(buckets[3]), Cell("R", 120)),
                        HtmlColumn(Money(buckets[2]), Cell("R", 120)), HtmlColumn(Money(buckets[1]), Cell("R", 120)),
                        HtmlColumn(Money(buckets[0]), Cell("R", 120))},
                       "pelline1")};
  AddTable(1, 1, 0, kWidth);
  ALINES = {pelweb::HtmlLine("L",
                             {HtmlColumn("Invoice", Head("R", 70)), HtmlColumn("Your Reference", Head("L", 200)),
                              HtmlColumn("Date", Head("C", 80)), HtmlColumn("Debit", Head("R", 100)),
                              HtmlColumn("Balance", Head("R", 100)), HtmlColumn("Pay Ref", Head("R", 70)),
                              HtmlColumn("Received", Head("C", 80)), HtmlColumn("Credit", Head("R", 100))},
                             "pelheading2")};
  AddTable(1, 1, 1, kWidth);
  ALINES.swap(lines);
  AddTable(1, 1, 0, kWidth);
}

bool PELHTTPGLASS::STATEMENTEMAILREQUEST(runtime::Date d) {
  CLIENTLOOKUP* client = SessionClient();
  if (client == nullptr) return false;
  // The edit works under the record's lock. Without it, or when the commit fails, the result is
  // false and StatementEmail shows its warning page.
  pel3dll::WebRecordEdit edit(*client, pel3dll::EditMode::kLock, false);
  if (!edit) return false;  // logged
  edit.put("EMAILFLAG", runtime::Value(32.0));
  edit.put("ATBDATEA", runtime::Value(d));
  return edit.commit();
}

PORTAL_ACTION(310, "G096", StatementPage, kRightStatements, 0x40, 0);
PORTAL_ACTION(350, "G129", StatementForDate, kRightStatements, 0x40, 0);
PORTAL_ACTION(360, "G128", StatementEmail, kRightStatements, kUnchanged, kUnchanged);

}  // namespace didodevo::web
