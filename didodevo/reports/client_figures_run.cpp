/*
 * Totals invoices and payments per client over a period, with payments spread over nine type
 * columns. PaymentTypeNames supplies the headings that ClientFiguresShape puts on the grid, and
 * RunClientFigures fills rows in that same column order. The run walks clients by name and, for
 * each, seeks the client's first order and first payment and reads on until the reference changes.
 */
#include "didodevo/reports/client_figures_run.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/reports/report_fields.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Date;
using runtime::Value;

// Cell positions in a row, which must match the column order of ClientFiguresShape: name 0,
// reference 1, then these, with the payment types in cells 4 to 12.
constexpr size_t kCost = 2, kInvoices = 3, kFirstPay = 4;

}  // namespace

std::vector<std::string> PaymentTypeNames() {
  PAYMENT payments;
  const runtime::Array& types = payments.SHOWTYPE();
  std::vector<std::string> names;
  for (int n = 1; n <= 9; ++n) names.push_back(runtime::Proper(runtime::Trim(pel3dll::TableGet(types, n))));
  return names;
}

peldll::ReportStructure ClientFiguresShape(const std::vector<std::string>& typeNames) {
  peldll::ReportStructure s = {
      ReportColumn("CLIENTNAME", 'C', 40, 0, "Client").Width(220).Total(0).DrillDown("CDCACCOUNT"),
      ReportColumn("CLIENTREF", 'N', 6, 0, "Ref.").Total(0).DrillDown("CDCACCOUNT"),
      ReportColumn("COST", 'N', 12, 2, "Inv. Value").Spec(peldll::Dollar12).Total(1).DrillDown("CDCACCOUNT"),
      ReportColumn("INVOICES", 'N', 6, 0, "Invoices").Total(1).DrillDown("CDCACCOUNT"),
  };
  for (int n = 1; n <= 9; ++n) {
    // The ninth heading is "Other" whatever typeNames holds, and a missing or empty name becomes
    // "!". With three names given, PAY4 to PAY8 are headed "!".
    const std::string caption = n == 9 ? "Other" : n <= static_cast<int>(typeNames.size()) ? typeNames[n - 1] : "";
    ReportColumn c("PAY" + std::to_string(n), 'N', 12, 2, caption.empty() ? "!" : caption);
    c.Spec(peldll::Dollar12).Total(1);
    if (n != 9) c.DrillDown("CDCACCOUNT");
    s.push_back(c);
  }
  return s;
}

peldll::ReportRows RunClientFigures(const ClientFiguresCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  CLIENT clients;
  INVOICE orders;
  PAYMENT payments;
  if (!clients.isOpen() || !orders.isOpen() || !payments.isOpen() || !clients.setOrder("CLNAME") ||
      !orders.setOrder("ICLIDATE") || !payments.setOrder("CLIENT")) {
    return out;
  }
  const unsigned count = clients.keyCount();
  unsigned position = 0;
  for (bool more = clients.goTop(); more && !clients.eof(); more = clients.skip(1)) {
    // progress is called without a test, so the caller must pass one that can be called. Stopping
    // keeps the rows finished so far.
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    if (!peldll::IsInList(Value(Num(clients, "BRANCHREF")), c.branches)) continue;
    const double ref = Num(clients, "CLIENTREF");
    // The reference is padded to six characters, 42 giving four spaces and "42", to form the text
    // key for both seeks.
    const std::string key = runtime::Str(ref, 6);
    // Every amount starts at zero, so a client without orders or payments still gets a full row.
    peldll::ReportRow row(kFirstPay + 9, Value(0.0));
    row[0] = TrimmedText(clients, "SEARCHNAME", 40);
    row[1] = Value(ref);
    (void)orders.seek(Value(key), true);
    for (; !orders.eof() && Num(orders, "CLIENTREF") == ref; (void)orders.skip(1)) {
      // Remake orders, those with an NCRREF, add neither value nor count.
      if (!InPeriod(orders.fieldGet("PRINTEDI").date(), c.start, c.end) || Num(orders, "NCRREF") != 0) continue;
      row[kInvoices] = Value(row[kInvoices].number() + 1);
      // Rounding at each addition keeps binary fractions from building up in the cents.
      row[kCost] = Value(runtime::Round(row[kCost].number() + orders.DEBITGROSS(), 2));
    }
    (void)payments.seek(Value(key), true);
    for (; !payments.eof() && Num(payments, "CLIENTREF") == ref; (void)payments.skip(1)) {
      if (!InPeriod(payments.fieldGet("PAYDATE").date(), c.start, c.end)) continue;
      // No type, and a type past the ninth, go to "Other".
      const int type = static_cast<int>(Num(payments, "PTYPE"));
      // Type 3 lands in cell 4 + 2 = 6; types 0, 9 and 12 all land in cell 4 + 8 = 12.
      const size_t at = kFirstPay + (type >= 1 && type <= 9 ? type - 1 : 8);
      row[at] = Value(runtime::Round(row[at].number() + Num(payments, "AMOUNT"), 2));
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace didodevo::reports
