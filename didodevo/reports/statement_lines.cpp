/*
 * Works out what a client owed at a given date and turns it into lines, aged totals and heading
 * values for printing. AssembleStatement walks the client's invoices, has Allocations collect the
 * payments from each invoice's item rows, and adds the open balance to one ageing column.
 * StatementHeadings then takes that ageing, and WriteStatementLines the lines. A line's kind is
 * told by its printedi date alone: set on an invoice line, blank on a payment line.
 */
#include "didodevo/reports/statement_lines.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/purchasing/supplier_lookups.h"
#include "didodevo/data/reports/repstate.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/app/corvan_app_base.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {
namespace {

using runtime::Date;
using runtime::Value;

std::string Trimmed(xbase::DataServer& t, const char* column) { return runtime::Trim(t.fieldGet(column).text()); }

// A payment allocated to the invoice and dated on or before the statement.
struct Allocation {
  double credit = 0;
  Date paid;
  std::string type;
};

// Needs items in order of ORDER and payments in order of their reference, as the caller sets them.
// hasItems is reported apart from the result because an invoice with items but no payments is
// still listed, while one without items is dropped.
std::vector<Allocation> Allocations(DELIVERY& items, PAYMENT& payments, double order, Date date, bool* hasItems) {
  std::vector<Allocation> out;
  *hasItems = false;
  if (!items.seek(Value(order))) return out;
  for (; !items.eof() && Num(items, "ORDER") == order; items.skip()) {
    *hasItems = true;
    const double ref = Num(items, "PAYREF");
    if (ref == 0) continue;
    Allocation a{Num(items, "CREDIT"), Date(), std::string()};
    // A payment that cannot be found reads an empty date, which counts.
    if (payments.seek(Value(ref))) {
      a.paid = payments.fieldGet("PAYDATE").date();
      a.type = payments.TypeText();
    }
    // A payment dated on the statement date counts, a later one does not: for a statement of 31
    // March, an amount paid on 1 April is still shown as owed.
    if (!a.paid.isBlank() && date < a.paid) continue;
    out.push_back(std::move(a));
  }
  return out;
}

// The company name on reports; empty without the application object.
std::string LicenceName() {
  const peldll::CorvanAppBase* app = peldll::CurrentApp();
  return app != nullptr ? app->cLicenceName : std::string();
}

std::string CompanyNumbers(GLASS& glass) {
  const std::string acn = Trimmed(glass, "ACN"), abn = Trimmed(glass, "ABN");
  std::string out;
  if (!acn.empty()) out = "A.C.N. " + acn + "   ";
  if (!abn.empty()) out += "A.B.N. " + abn;
  return out;
}

}  // namespace

// Days are ignored. From 30 November 2023 to 1 February 2024 is 12 * 1 + (2 - 11) = 3 months.
int StatementAge(Date invoiced, Date statement) {
  return 12 * (statement.year() - invoiced.year()) + (statement.month() - invoiced.month());
}

ClientStatement AssembleStatement(double clientRef, const StatementOptions& options) {
  ClientStatement out;
  INVOICE invoices;
  DELIVERY items;
  PAYMENT payments;
  if (!invoices.setOrder("ICLIDATE") || !items.setOrder("DORDER") || !payments.setOrder("PPREF")) return out;
  // The reference is sought as text padded to six places, so 42 becomes four spaces and "42". The
  // walk relies on this order to keep the client's invoices together, and ends at the first other
  // client.
  if (!invoices.seek(Value(runtime::Str(clientRef, 6)), true)) return out;
  for (; !invoices.eof() && Num(invoices, "CLIENTREF") == clientRef; invoices.skip()) {
    const Date invoiced = invoices.fieldGet("PRINTEDI").date();
    // Dropping blank and later dates here also means that the age worked out below is 0 or more.
    if (Num(invoices, "NCRREF") != 0 || invoiced.isBlank() || options.date < invoiced) continue;
    const double order = Num(invoices, "ORDER");
    bool hasItems = false;
    const std::vector<Allocation> paid = Allocations(items, payments, order, options.date, &hasItems);
    if (!hasItems) continue;
    const double gross = invoices.DEBITGROSS();
    double paidTotal = 0;
    for (const Allocation& a : paid) paidTotal += a.credit;
    // Rounded so that the tests against 0 below hold: 0.3 less payments of 0.1 and 0.2 leaves a
    // tiny remainder in doubles, and a settled invoice would look open.
    const double balance = runtime::Round(gross - paidTotal, 2);
    // The lock completes paid-up invoices; one completed by hand while money
    // is still owed stays on the statement.
    if (invoices.fieldGet("COMPLETED").logic() && balance == 0) continue;
    const int age = StatementAge(invoiced, options.date);
    // A settled invoice that is not marked completed gets here, and is listed only if the option
    // for its age is on: zeroCurrent for the statement's own month, zeroNonCurrent for earlier
    // ones.
    if (balance == 0 && !(age != 0 ? options.zeroNonCurrent : options.zeroCurrent)) continue;
    double& column = age >= 3   ? out.ageing.older
                     : age == 2 ? out.ageing.two
                     : age == 1 ? out.ageing.one
                                : out.ageing.current;
    // An overpaid invoice has a negative balance and lowers its column. Rounding at each step
    // keeps errors from building up over many invoices.
    column = runtime::Round(column + balance, 2);
    StatementLine head;
    head.order = order;
    head.printedi = invoiced;
    head.cost = runtime::Round(gross, 2);
    out.lines.push_back(head);
    // The balance goes on the invoice's last line. A gross of 110 with payments of 50 and 20 gives
    // a line with cost 110, one with credit -50, and one with credit -20 and balance 40. Without
    // payments the invoice line itself carries the balance.
    double running = gross;
    const std::string custOrder = Trimmed(invoices, "CUSTORDNO");
    for (const Allocation& a : paid) {
      StatementLine line;
      line.order = order;
      line.custordno = custOrder;
      line.credit = -a.credit;
      line.deldate = a.paid;
      line.paytype = a.type;
      out.lines.push_back(line);
      running -= a.credit;
    }
    out.lines.back().balance = runtime::Round(running, 2);
  }
  return out;
}

bool CanEmailStatement(const std::string& faxEmail, const std::string& email) {
  const std::string how = runtime::AllTrim(faxEmail);
  return (how == "1" || how == "2") && !runtime::AllTrim(email).empty();
}

// The folder is joined as it is, so it must end with its separator. Client 42 at 31 March 2024
// gives S42D20240331.pdf, and a second run for that date gives the same name.
std::string StatementPdfName(const std::string& folder, double clientRef, Date date) {
  return folder + "S" + runtime::AllTrim(runtime::Str(clientRef)) + "D" + runtime::DTOS(date) + ".pdf";
}

namespace {
// The country and the post code; an address without a post code (0 in the
// numeric column) shows its country alone.
std::string CountryLine(CLIENT& client) {
  const double code = Num(client, "POSTCODE");
  if (code == 0) return Trimmed(client, "COUNTRY");
  return runtime::Trim(Trimmed(client, "COUNTRY") + "  -  " + runtime::NTrim(code));
}
}  // namespace

std::string GroupStatementNote(double clientRef) {
  std::string branches;
  CLIENTLOOKUP all;
  for (bool more = all.goTop(); more && !all.eof(); more = all.skip(1)) {
    // Looks one level down: a branch of a branch is not named. A client that is its own PARENT is
    // not counted as its own branch.
    if (all.deleted() || Num(all, "CLIENTREF") == clientRef || Num(all, "PARENT") != clientRef) continue;
    branches += (branches.empty() ? "" : ", ") + Trimmed(all, "SEARCHNAME") + " (" +
                runtime::NTrim(Num(all, "CLIENTREF")) + ")";
  }
  if (branches.empty()) return {};
  return "This statement lists this account's own invoices; its account balance also holds the invoices of " +
         branches + ".";
}

runtime::Array StatementHeadings(CLIENT& client, Date date, const StatementAgeing& ageing, const std::string& notes) {
  // A head office's balance is its group's: said on its page whatever notes it takes.
  const std::string group = GroupStatementNote(Num(client, "CLIENTREF"));
  const std::string shown = client.fieldGet("NOSMESSAGE").logic() ? std::string() : notes;
  // The line break is added only when there are both a group note and notes to part.
  const std::string notesLine = group.empty() ? shown : shown.empty() ? group : group + "\r\n" + shown;
  GLASS glass;
  (void)glass.goTop();
  const auto [bsb, account] = BANKDETAILS(static_cast<int>(Num(client, "ACCREF")));
  // The layout takes these by position, head1 first, so a value added or moved shifts the headings
  // after it.
  return {Value(Trimmed(client, "SEARCHNAME")),
          Value(Trimmed(client, "STREET1")),
          Value(Trimmed(client, "STREET2")),
          Value(Trimmed(client, "SUBURB")),
          Value(CountryLine(client)),
          Value(runtime::CMonth(date.month())),
          Value(runtime::DTOC(date)),
          Value(ageing.older),
          Value(ageing.two),
          Value(ageing.one),
          Value(ageing.current),
          Value(pel3dll::TableGet(APAYMENTTERMS(), Num(client, "TERMS"))),
          Value(runtime::Round(ageing.total(), 2)),
          Value(runtime::Trim(LicenceName())),
          glass.fieldGet("ADDR1"),
          glass.fieldGet("ADDR2"),
          glass.fieldGet("ADDR3"),
          Value("Ph. " + Trimmed(glass, "PHONE") + "   Fax " + Trimmed(glass, "FAX")),
          Value(CompanyNumbers(glass)),
          Value(notesLine),
          Value(bsb),
          Value(account)};
}

xbase::Status WriteStatementLines(const std::vector<StatementLine>& lines) {
  REPSTATEFILE t;
  if (!t.table().isOpen()) return t.status();
  const auto notWritten = [&t](const xbase::Status& why) {
    const std::string& file = t.table().path();
    // A message that already names the file is passed on unchanged, so the name is not given
    // twice.
    if (why.message().find(file) != std::string::npos) return why;
    return xbase::Status(xbase::Code::kIo, "Cannot Write " + file + ": " + why.message());
  };
  for (const StatementLine& l : lines) {
    if (!t.table().append()) return notWritten(t.table().status());
    (void)t.fieldPut("ORDER", Value(l.order));
    // Fills only the columns of the line's kind; ORDER and BALANCE are written for both.
    if (!l.printedi.isBlank()) {
      (void)t.fieldPut("PRINTEDI", Value(l.printedi));
      (void)t.fieldPut("COST", Value(l.cost));
    } else {
      (void)t.fieldPut("CUSTORDNO", Value(l.custordno));
      (void)t.fieldPut("CREDIT", Value(l.credit));
      (void)t.fieldPut("DELDATE", Value(l.deldate));
      (void)t.fieldPut("PAYTYPE", Value(runtime::Left(l.paytype, 25)));
    }
    (void)t.fieldPut("BALANCE", Value(l.balance));
    // Committed line by line, so a failure ends the writing at once, with the earlier lines
    // already in the table.
    if (const xbase::Status committed = t.table().commit(); !committed.ok()) return notWritten(committed);
  }
  return xbase::Status::Ok();
}

}  // namespace didodevo::reports
