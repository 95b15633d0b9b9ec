/*
 * Builds the rows of two reports about clients opened in a period: a list with each client's
 * sales, and counts per sales team member and month. The list walks the clients and, for those
 * that pass the member and date tests, has ClientSales walk their orders and item lines through
 * scopes set on shared table objects. The monthly report first makes a row of zeros per sales
 * member, then walks the clients once and adds each to its member's row. Rows are filled by
 * position, so the shapes and the code that fills them must keep the same column order.
 */
#include "didodevo/reports/new_clients_run.h"

#include <algorithm>
#include <map>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/financial_year.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/tables/column_formats.h"
#include "peldll/tables/table_object.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

// The same period judges a client's opening date, an order's date and the delivery date of a
// credited line.
bool InRange(const runtime::Date& d, const NewClientsCriteria& c) { return InPeriod(d, c.first, c.last); }

// The grid's month columns, July to June, and the calendar month of each.
constexpr const char* kMonths[] = {"JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER",
                                   "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE"};
// Runs parallel to kMonths: NewClientsMonthShape pairs the two by index.
constexpr const char* kHeadings[] = {"July",    "August",   "September", "October", "November", "December",
                                     "January", "February", "March",     "April",   "May",      "June"};
// The column (1 to 12 after the name) of a calendar month 1 to 12.

// The sales of the client's orders in the period and the credits of
// payment type 4 allocated to them in it.
// False when a walk or a seek failed part way (its table's status says
// why): the sums are then not the client's.
bool ClientSales(double clientRef, const NewClientsCriteria& c, INVOICE& orders, DELIVERY& items, PAYMENT& payments,
                 bool paymentsOpen, double& gross, double& credits) {
  // A walk or seek that fails ends like one that finds nothing, so the table's status has to be
  // asked after each.
  const auto failed = [](const pel3dll::TableRef& t) { return !pel3dll::WalkFailureText(t).empty(); };
  ScopeTo(orders, Value(ClientKey(clientRef)));
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    // Orders with an NCRREF are passed over whole, so neither their value nor the credits on their
    // lines count.
    if (!InRange(orders.fieldGet(c.invoiced ? "PRINTEDI" : "PRINTEDC").date(), c) || Num(orders, "NCRREF") != 0) {
      continue;
    }
    gross += c.includeGst ? orders.DEBITGROSS() : orders.DEBITNETT();
    ScopeTo(items, orders.fieldGet("ORDER"));
    for (bool line = items.goTop(); line && !items.eof(); line = items.skip(1)) {
      // A line with no PAYREF has no payment behind it and is dropped before the seek.
      const double payRef = Num(items, "PAYREF");
      if (payRef == 0 || !InRange(items.fieldGet("DELDATE").date(), c)) continue;
      const bool found = paymentsOpen && payments.seek(Value(payRef)) && !payments.eof();
      // Must come before the test of found, or a failed seek would pass for a payment that does
      // not exist and the credit would be lost silently.
      if (failed(payments)) return false;
      if (!found || accounts::MeaningOfPaymentType(Num(payments, "PTYPE")) != accounts::PaymentTypeMeaning::kCreditNote)
        continue;
      credits += Num(items, "CREDIT");
    }
    if (failed(items)) return false;
  }
  return !failed(orders);
}

}  // namespace

// --- the list

const peldll::ReportStructure& NewClientsShape() {
  // The columns stand in the order in which RunNewClients pushes its values; change both together.
  static const peldll::ReportStructure shape = {
      ReportColumn("INVDATE", 'D', 8, 0, "Opened").Width(84).DrillDown("CDCACCOUNT"),
      ReportColumn("P1LABEL", 'C', 50, 0, "Client").Width(220).DrillDown("CDCACCOUNT"),
      ReportColumn("P2LABEL", 'C', 25, 0, "Account").Width(140).DrillDown("CDCACCOUNT"),
      ReportColumn("P3LABEL", 'C', 25, 0, "Team Member").Width(160).DrillDown("CDCACCOUNT"),
      ReportColumn("BPBAL", 'N', 12, 2, "Gross Sales").Spec(peldll::Dollar12).Total(1).DrillDown("CDCACCOUNT"),
      ReportColumn("DBAL", 'N', 12, 2, "Nett Sales").Spec(peldll::Dollar12).Total(1).DrillDown("CDCPAY"),
      ReportColumn("CLIENTREF", 'N', 6, 0, "Ref").Spec(peldll::Numeric6).Closed().Total(0).DrillDown("CDCPAY"),
  };
  return shape;
}

peldll::ReportRows RunNewClients(const NewClientsCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  COMPANYPARENT clients;
  INVOICE orders;
  DELIVERY items;
  PAYMENT payments;
  USERS members;  // each client's team member is read from them
  if (Unreadable(out, {clients, orders, items, payments, members})) return out;
  // ClientSales relies on these tags: it scopes the orders by client and the items by order
  // number, so the run cannot go on without them.
  if (!clients.isOpen() || !clients.setOrder("CLREF") || !orders.isOpen() || !orders.setOrder("ICLIREFD") ||
      !items.isOpen() || !items.setOrder("DORDER")) {
    (void)Unreadable(out, {clients, orders, items});
    return out;
  }
  // Payments are optional here. Without them no credit is recognised and Nett Sales equals Gross
  // Sales.
  const bool paymentsOpen = payments.isOpen() && payments.setOrder("PPREF");
  WalkCounted(
      clients, progress, out,
      [&] {
        // The member and date tests come first because the sales below cost a walk of the client's
        // orders and their lines.
        if (!peldll::IsInList(clients.fieldGet("PAY_NO"), c.members)) return true;
        const runtime::Date opened = clients.fieldGet("OPENDATE").date();
        if (!InRange(opened, c)) return true;
        const double ref = Num(clients, "CLIENTREF");
        double gross = 0, credits = 0;
        // A client whose sums broke off part way gets no row, rather than one with figures that
        // are too low.
        if (!ClientSales(ref, c, orders, items, payments, paymentsOpen, gross, credits)) return false;
        // Rounding waits until the sums are complete, and the nett figure rounds the difference
        // itself. Orders of 1000 and 500 with a credit of 200 give 1500 gross and 1300 nett.
        out.rows.push_back({Value(opened), TrimmedText(clients, "SEARCHNAME", 50),
                            Value(runtime::Left(runtime::Trim(clients.TermsText()), 25)),
                            Value(runtime::Left(runtime::Trim(clients.SHOWUSER(false)), 25)),
                            Value(runtime::Round(gross, 2)), Value(runtime::Round(gross - credits, 2)), Value(ref)});
        return true;
      },
      {orders, items, payments});
  return out;
}

// --- per month

const peldll::ReportStructure& NewClientsMonthShape() {
  static const peldll::ReportStructure shape = [] {
    peldll::ReportStructure s = {ReportColumn("CLIENT", 'C', 25, 0, "Team Member").Width(200)};
    // Month i lands in column i + 1, after the name. The total is then column 13 and the pay
    // number column 14, the places RunNewClientsMonth writes to.
    for (int i = 0; i < 12; ++i) {
      s.push_back(ReportColumn(kMonths[i], 'N', 6, 0, kHeadings[i]).Spec(peldll::Numeric6).Total(1));
    }
    s.push_back(ReportColumn("TOTAL", 'N', 6, 0, "Total").Spec(peldll::Numeric6).Total(1));
    s.push_back(ReportColumn("PAYNO", 'N', 6, 0, "Ref").Spec(peldll::Numeric6).Closed().Total(0));
    return s;
  }();
  return shape;
}

peldll::ReportRows RunNewClientsMonth(const NewClientsCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  {
    USERS users;
    if (Unreadable(out, {users})) return out;
    if (users.isOpen() && users.setOrder("USERNAME")) {
      for (bool more = users.goTop(); more && !users.eof(); more = users.skip(1)) {
        const Value inSales = users.fieldGet("INSALES");
        // A value that is not logical counts as not in sales.
        if (!inSales.isLogic() || !inSales.logic()) continue;
        const Value payNo = users.fieldGet("PAY_NO");
        if (!peldll::IsInList(payNo, c.members)) continue;
        peldll::ReportRow row{Value(runtime::Left(runtime::Trim(users.GETNAMES()), 25))};
        // Twelve months and the total start at zero, so a member without new clients still has a
        // row.
        for (int i = 0; i < 13; ++i) row.emplace_back(0.0);
        row.emplace_back(Num(users, "PAY_NO"));
        out.rows.push_back(std::move(row));
      }
    }
    // Asked again after the walk, since a read that failed on the way would leave members out.
    if (Unreadable(out, {users})) return out;
  }
  // The rows stand in pay-number order, in the grid and in print.
  std::stable_sort(out.rows.begin(), out.rows.end(), [](const peldll::ReportRow& a, const peldll::ReportRow& b) {
    return a[14].number() < b[14].number();
  });
  std::map<double, size_t> byPayNo;
  // Built after the sort because it holds row positions. If two users share a pay number, emplace
  // keeps the first, and the other's row stays at zero.
  for (size_t i = 0; i < out.rows.size(); ++i) byPayNo.emplace(out.rows[i][14].number(), i);
  COMPANYPARENT clients;
  if (Unreadable(out, {clients}) || !clients.isOpen() || !clients.setOrder("CLREF")) return out;
  WalkCounted(clients, progress, out, [&] {
    const runtime::Date opened = clients.fieldGet("OPENDATE").date();
    if (!peldll::IsInList(clients.fieldGet("PAY_NO"), c.members) || !InRange(opened, c)) return;
    // A member who is not in sales, or no user at all, has no row.
    const auto row = byPayNo.find(Num(clients, "PAY_NO"));
    if (row == byPayNo.end()) return;
    peldll::ReportRow& r = out.rows[row->second];
    // September (9) is two months after July, so it goes to column 3. The year plays no part: in a
    // period longer than a year, both Septembers add to the same column.
    const size_t month = static_cast<size_t>(MonthFromJuly(opened.month()) + 1);
    r[month] = Value(r[month].number() + 1);
    // Raised together with the month, so the total equals the sum of the twelve columns.
    r[13] = Value(r[13].number() + 1);
  });
  return out;
}

}  // namespace didodevo::reports
