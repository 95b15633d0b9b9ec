/*
 * Builds the deposits report from payments, the order lines they were allocated to and the
 * invoices of those orders. RunDeposits collects the payments of the date range, then turns each
 * into no row, one row or several, adding up totals by payment type on the way. ProcessButton runs
 * it with the window's dates and chosen types and leaves the totals in totals_, from which
 * PrintHeadings later takes them. Printing therefore shows zero totals until a run has filled
 * them. The columns of DepositsShape and the values pushed in RunDeposits are matched by position
 * alone.
 */
#include "didodevo/accounts/windows/deposits_report.h"

#include <algorithm>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/client_rules.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/repbank.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/reports/report_turn.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::accounts {

namespace {

using peldll::ReportColumn;
using runtime::Date;
using runtime::Value;

double Cents(double v) { return runtime::Round(v, 2); }

using didodevo::DateOf;

// The amount already includes 10% tax, so the tax is what remains after dividing by 1.1: for
// 110.00 that is 110 - 100 = 10.00.
Value Gst(double amount) { return Value(Cents(amount - amount / 1.1)); }

}  // namespace

// Built once and shared by later calls. A column added, removed or moved here needs the same
// change in the row lambda of RunDeposits, which fills fifteen values: six for the payment, then
// allocated, order, deposit, four aged amounts, GST and the client reference.
const peldll::ReportStructure& DepositsShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("Payref", 'N', 8, 0, "Ref."),
      // The widths of the payment allocation's work table, which prints these
      // rows: a wider value would not fit there and print blank.
      ReportColumn("Client", 'C', 40, 0, "Client").Width(200),
      ReportColumn("Descript", 'C', 25, 0, "Description").Width(200),
      ReportColumn("paydate", 'D', 8, 0, "Date"),
      ReportColumn("Amount", 'N', 12, 2, "Amount $").Spec(peldll::Dollar12).Total(1),
      ReportColumn("Type", 'C', 15, 0, "Type"),
      ReportColumn("Allocated", 'N', 12, 2, "Allocated $").Spec(peldll::Dollar12).Total(1),
      ReportColumn("order", 'N', 8, 0, "Invoice"),
      ReportColumn("Deposit", 'N', 12, 2, "Deposit $").Spec(peldll::Dollar12).Total(1),
      ReportColumn("current", 'N', 12, 2, "Current").Spec(peldll::Dollar12).Total(1),
      ReportColumn("due", 'N', 12, 2, "Due").Spec(peldll::Dollar12).Total(1),
      ReportColumn("overdue", 'N', 12, 2, "Overdue").Spec(peldll::Dollar12).Total(1),
      ReportColumn("Overdue2", 'N', 12, 2, "Overdue 2").Spec(peldll::Dollar12).Total(1),
      ReportColumn("gst", 'N', 9, 2, "GST").Spec(peldll::Dollar12).Total(1),
      ReportColumn("clientref", 'N', 6, 0, "Ref").Closed(),
  };
  return shape;
}

peldll::ReportRows RunDeposits(const DepositCriteria& c, const peldll::RunProgress& progress,
                               std::array<double, 9>* totals) {
  peldll::ReportRows out;
  if (totals) totals->fill(0);
  didodevo::PAYMENT pay;
  didodevo::DELIVERY rows;
  didodevo::INVOICE inv;
  didodevo::CLIENTLOOKUP clients;
  const runtime::Array types = pel3dll::TableExpand("PAYMENT TYPE", 2);
  // Both the seek and the loop's stop at the last day rely on payments being in date order, so
  // without that order the report is empty.
  if (!pay.setOrder("PDATE")) return out;
  std::vector<uint32_t> inRange;
  // A soft seek answers false when no payment falls on the first day itself,
  // yet stands on the first one after it.
  (void)pay.seek(Value(c.start), true);
  // Record numbers are gathered first, which gives the progress call its full count before the
  // slower work on each payment starts.
  for (; !pay.eof() && DateOf(pay, "PAYDATE") <= c.end; (void)pay.skip(1))
    if (!pay.deleted() && DateOf(pay, "PAYDATE") >= c.start) inRange.push_back(pay.recNo());
  unsigned position = 0;
  for (uint32_t rec : inRange) {
    // A false answer from progress ends the run. The rows made so far are kept and marked as
    // aborted, and the totals then cover only the payments reached.
    if (progress && !progress(++position, static_cast<unsigned>(inRange.size()))) {
      out.aborted = true;
      break;
    }
    if (!pay.goTo(rec)) continue;
    const int type = static_cast<int>(Num(pay, "PTYPE"));
    if (!c.types.empty() && std::find(c.types.begin(), c.types.end(), type) == c.types.end()) continue;
    const double amount = Num(pay, "AMOUNT");
    // Added before the allocations are looked at, so a payment that yields no row still counts in
    // the totals. Type 3 goes to index 2; types 0 and 12 both go to index 8.
    if (totals) (*totals)[static_cast<size_t>(type >= 1 && type <= 9 ? type - 1 : 8)] += amount;
    const double payRef = Num(pay, "PAYREF");
    const double clientRef = Num(pay, "CLIENTREF");
    const Date paid = DateOf(pay, "PAYDATE");
    // Stays empty when the client is not found; the payment is still reported.
    std::string name;
    if (clients.setOrder("CLREF") && clients.seek(Value(clientRef)) && !clients.eof())
      name = runtime::Trim(clients.fieldGet("SEARCHNAME").text());
    // These six values open every row of this payment, in the order of the first six columns.
    const Value head[] = {Value(payRef), Value(name),          Value(runtime::Trim(pay.fieldGet("DESCRIPT").text())),
                          Value(paid),   Value(Cents(amount)), Value(pel3dll::TableGet(types, type))};
    const auto row = [&](double allocated, double order, Value deposit, std::array<Value, 4> aged, Value gst) {
      peldll::ReportRow r(std::begin(head), std::end(head));
      r.push_back(Value(Cents(allocated)));
      r.push_back(Value(order));
      r.push_back(deposit);
      for (const Value& a : aged) r.push_back(a);
      r.push_back(gst);
      r.push_back(Value(clientRef));
      out.rows.push_back(std::move(r));
    };
    // Set by any allocation that is not deleted, even one skipped below because its order was
    // invoiced in time. A payment with only such allocations thus gets no row, and is not mistaken
    // for one wholly on account.
    bool any = false;
    // A payment reference of zero is not looked up, so such a payment is treated as having no
    // allocations.
    if (payRef != 0 && rows.setOrder("DPAYREF") && rows.seek(Value(payRef))) {
      for (; !rows.eof() && Num(rows, "PAYREF") == payRef; (void)rows.skip(1)) {
        if (rows.deleted()) continue;
        any = true;
        const double order = Num(rows, "ORDER"), credit = Num(rows, "CREDIT");
        const bool found = inv.setOrder("IORDER") && inv.seek(Value(order)) && !inv.eof();
        const Date invoiced = found ? DateOf(inv, "PRINTEDI") : Date();
        // Orders invoiced by the last day of the range are left out. With a range ending 31 March,
        // an invoice of 31 March is skipped and one of 1 April is kept. A missing invoice or a
        // blank invoice date also passes on, to count as a deposit.
        if (!invoiced.isBlank() && invoiced <= c.end) continue;
        std::array<Value, 4> aged{Value(), Value(), Value(), Value()};
        Value deposit;
        if (invoiced.isBlank()) {
          deposit = Value(Cents(credit));
        } else {
          // The clamp keeps the index within the four aged columns: -1 becomes 0 (Current), 2 is
          // Overdue, and 5 becomes 3 (Overdue 2). Only one of the four is filled; the others stay
          // blank.
          const int months = didodevo::MonthsBetween(invoiced, paid);
          aged[static_cast<size_t>(std::clamp(months, 0, 3))] = Value(Cents(credit));
        }
        row(credit, order, deposit, aged, Gst(credit));
      }
    }
    // With no allocation, a single row shows order 0, blank deposit and aged columns, and GST
    // worked out on the whole payment.
    if (!any) row(Num(pay, "ALLOCATED"), 0, Value(), {Value(), Value(), Value(), Value()}, Gst(amount));
  }
  // Rounded once at the end, so the rounding of single payments does not add up in the totals.
  if (totals)
    for (double& t : *totals) t = Cents(t);
  return out;
}

REPDEPOSITS::REPDEPOSITS(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPDEPOSITS");
  setWindowTitle("Deposits Report");
  cReportName = kDepositsLayout;
  cExportName = "Deposits Report";
  lNoGraph = true;
  SetDatesThisMOnth();
  runtime::Array types = pel3dll::TableExpand("PAYMENT TYPE", 2);
  SetListBox3("Payment Type", types, 0);
  // "Payment Type" is longer than the room left of the list's buttons: it
  // takes the list's width and the buttons move to the list's right.
  if (oLISTTEXT3 && oListBox3 && oAllButton3 && oClearButton3) {
    // Widths are in pixels, with 6 spare. If the text needs 96 and the label has 60 beside a list
    // 120 wide, the label becomes 120 wide, and the buttons go 6 to the right of the list, one
    // below the other.
    const int wanted = oLISTTEXT3->fontMetrics().horizontalAdvance(oLISTTEXT3->text()) + 6;
    if (wanted > oLISTTEXT3->width()) {
      oLISTTEXT3->setGeometry(oListBox3->x(), oLISTTEXT3->y(), std::max(wanted, oListBox3->width()),
                              oLISTTEXT3->height());
      const int x = oListBox3->geometry().right() + 6;
      oAllButton3->move(x, oListBox3->y());
      oClearButton3->move(x, oListBox3->y() + oAllButton3->height() + 4);
    }
  }
}

// The layout receives 21 values by position: company, title and range, then nine type names, then
// nine totals. Name and total of a type are thus nine places apart.
runtime::Array REPDEPOSITS::PrintHeadings() const {
  runtime::Array heads{Value(peldll::LicenceName()), Value(windowTitle().toStdString()),
                       Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate()))};
  const runtime::Array types = pel3dll::TableExpand("PAYMENT TYPE", 2);
  for (int type = 1; type <= 9; ++type) heads.emplace_back(pel3dll::TableGet(types, type));
  for (double total : totals_) heads.emplace_back(runtime::Round(total, 2));
  return heads;
}

bool REPDEPOSITS::PrintReport(int mode) {
  // The rows go through the payment allocation's work table and layout,
  // under the table's turn that keeps two prints of it apart.
  const peldll::ReportPrint print;
  // The turn is taken before the work table is opened; when it is not granted, nothing is opened
  // or printed.
  if (!peldll::TakeReportTurn(std::string(didodevo::REPBANK::Description().file))) return false;
  oReportServer = std::make_unique<didodevo::REPBANK>();
  bool went = false;
  // The base class has to succeed first, since the layout prints from the work table. The table is
  // released afterwards whether or not printing went ahead.
  if (ReportCentre::PrintReport(mode))
    went = peldll::AEmailgoprint({Value(windowTitle().toStdString())}, 1, kDepositsLayout, mode, PrintHeadings(),
                                 kDepositsLayout, 1, false);
  oReportServer.reset();
  return went;
}

void REPDEPOSITS::ProcessButton() {
  DepositCriteria c{sDate(), eDate(), {}};
  // A selected entry may be a plain number or an array whose second element is the number, so both
  // 2 and {"name", 2} add type 2. Entries of other shapes are ignored, and if none gives a number
  // the report covers every type.
  for (const Value& v : ListBoxSelection3()) {
    if (v.isNumber()) c.types.push_back(static_cast<int>(v.number()));
    if (v.isArray() && v.array().size() >= 2 && v.array()[1].isNumber())
      c.types.push_back(static_cast<int>(v.array()[1].number()));
  }
  (void)Run(DepositsShape(), [&](const peldll::RunProgress& p) { return RunDeposits(c, p, &totals_); });
}

}  // namespace didodevo::accounts
