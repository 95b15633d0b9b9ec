/*
 * Walks the payments of a period in date order and hands the sink a row for each allocation, its
 * credit placed in one ageing column, or a single row for a payment with no allocations. Along the
 * way it adds each chosen payment's amount to the totals by type. The rows are built by position,
 * so PaymentAllocationShape, AgeingPosition and the row builder in RunPaymentAllocation must agree
 * on the order of the columns.
 */
#include "didodevo/reports/payment_allocation_run.h"

#include <map>

#include "didodevo/accounts/allocation_service.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/repbank.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

// The grid's ageing columns, in their order after Invoice.
constexpr int kFirstAgeing = 8;  // Deposit
// Counts columns from 0, so DEPOSIT, the ninth in the shape, is 8. Another name gives -1, and the
// row then keeps zeros in all its ageing columns.
int AgeingPosition(const char* column) {
  const std::string c = column;
  if (c == "DEPOSIT") return kFirstAgeing;
  if (c == "CURRENT") return kFirstAgeing + 1;
  if (c == "DUE") return kFirstAgeing + 2;
  if (c == "OVERDUE") return kFirstAgeing + 3;
  if (c == "OVERDUE2") return kFirstAgeing + 4;
  return -1;
}

}  // namespace

// The tax contained in an amount that already includes it, not tax to be added: 110 at 10 percent
// gives 110 - 110 / 1.1 = 10. A rate of 0 gives 0.
double TaxIncluded(double amount, double ratePercent) {
  return runtime::Round(amount - amount / (1 + ratePercent / 100), 2);
}

const peldll::ReportStructure& PaymentAllocationShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("PAYREF", 'N', 8, 0, "Ref.").Total(0).DrillDown("CDCACCOUNT"),
      ReportColumn("CLIENT", 'C', 40, 0, "Client").Width(220).DrillDown("CDCACCOUNT"),
      ReportColumn("DESCRIPT", 'C', 25, 0, "Description").Width(160).DrillDown("CDCACCOUNT"),
      ReportColumn("PAYDATE", 'D', 8, 0, "Date").Width(84).DrillDown("CDCACCOUNT"),
      ReportColumn("AMOUNT", 'N', 12, 2, "Amount $").Spec(peldll::Dollar12).Total(0).DrillDown("CDCACCOUNT"),
      ReportColumn("TYPE", 'C', 15, 0, "Type").Width(110).DrillDown("CDCACCOUNT"),
      ReportColumn("ALLOCATED", 'N', 12, 2, "Allocated $").Spec(peldll::Dollar12).Total(1).DrillDown("CDCACCOUNT"),
      ReportColumn("ORDER", 'N', 8, 0, "Invoice").Total(0).DrillDown("CDCACCOUNT"),
      ReportColumn("DEPOSIT", 'N', 12, 2, "Deposit $").Spec(peldll::Dollar12).Total(1).DrillDown("CDCACCOUNT"),
      ReportColumn("CURRENT", 'N', 12, 2, "Current").Spec(peldll::Dollar12).Total(1).DrillDown("CDCACCOUNT"),
      ReportColumn("DUE", 'N', 12, 2, "Due").Spec(peldll::Dollar12).Total(1).DrillDown("CDCACCOUNT"),
      ReportColumn("OVERDUE", 'N', 12, 2, "Overdue").Spec(peldll::Dollar12).Total(1).DrillDown("CDCACCOUNT"),
      ReportColumn("OVERDUE2", 'N', 12, 2, "Overdue 2").Spec(peldll::Dollar12).Total(1).DrillDown("CDCACCOUNT"),
      ReportColumn("GST", 'N', 8, 2, "GST").Spec(peldll::DOLLAR8).Total(1).DrillDown("CDCACCOUNT"),
      ReportColumn("CLIENTREF", 'N', 6, 0, "Ref").Closed().Total(0).DrillDown("CDCACCOUNT"),
  };
  return shape;
}

// totals is filled as the rows are gathered, by the same run as the sink overload below.
peldll::ReportRows RunPaymentAllocation(const AllocationCriteria& c, const runtime::Array& typeNames,
                                        TypeTotals& totals, const peldll::RunProgress& progress) {
  return peldll::HoldRows(
      [&](const peldll::RowSink& sink) { return RunPaymentAllocation(c, typeNames, totals, progress, sink); });
}

bool RunPaymentAllocation(const AllocationCriteria& c, const runtime::Array& typeNames, TypeTotals& totals,
                          const peldll::RunProgress& progress, const peldll::RowSink& sink) {
  // Cleared before anything can fail, so a run that cannot open the payments leaves zeros and not
  // the figures of an earlier run.
  totals.fill(0);
  PAYMENT payments;
  DELIVERY items;
  INVOICEBLIST orders;
  CLIENTLOOKUP clients;
  // The tag is required: the date limits below are set on its key, and it gives the rows their
  // order.
  if (!payments.isOpen() || !payments.setOrder("PDATE")) return false;
  // A payment's rows are confirmed from DELIVERY's: a row DPAYREF lacks is
  // noted at the door, and the sheet is refused rather than printed short.
  accounts::AllocationRowReader allocations(items);
  // Orders and clients are optional: without them the invoice date passed to AgeColumn is blank,
  // or the client's name is empty.
  const bool ordersOpen = orders.isOpen() && orders.setOrder("IORDER");
  const bool clientsOpen = clients.isOpen() && clients.setOrder("CLREF");
  // A blank date leaves that end of the period open.
  if (!c.first.isBlank()) (void)payments.table().setScope(xbase::ScopeEnd::kTop, Value(c.first));
  if (!c.last.isBlank()) (void)payments.table().setScope(xbase::ScopeEnd::kBottom, Value(c.last));
  std::map<double, Value> names;
  const unsigned count = payments.keyCount();
  unsigned at = 0;
  for (bool more = payments.goTop(); more && !payments.eof(); more = payments.skip(1)) {
    if (progress && !progress(++at, count)) return true;
    int type = static_cast<int>(Num(payments, "PTYPE"));
    // The type is tested as stored, before the folding below: a payment of type 12 is kept if the
    // list accepts 12, then counted and named as type 9.
    if (!peldll::IsInList(Value(static_cast<double>(type)), c.types)) continue;
    if (type < 1 || type > 9) type = 9;
    const double amount = Num(payments, "AMOUNT");
    // Added once a payment, ahead of its rows, so several allocations do not count the amount
    // again. After a stop the totals cover only the payments reached.
    totals[type - 1] += amount;
    const double ref = Num(payments, "CLIENTREF");
    auto name = names.find(ref);
    // Each client is sought once; one that was not found is remembered with an empty name.
    if (name == names.end()) {
      Value text{std::string()};
      if (clientsOpen && clients.seek(Value(ref)) && !clients.eof()) text = TrimmedText(clients, "SEARCHNAME", 40);
      name = names.emplace(ref, text).first;
    }
    const Value payRef = payments.fieldGet("PAYREF");
    const Value paid = payments.fieldGet("PAYDATE");
    // Builds a row of the current payment in the shape's order. The five ageing columns start at
    // zero, and an allocation then overwrites at most one of them.
    auto row = [&](double order, double allocated, double gst) {
      const Value zero(0.0);
      return peldll::ReportRow{payRef,
                               name->second,
                               TrimmedText(payments, "DESCRIPT", 25),
                               paid,
                               Value(amount),
                               Value(runtime::Left(TypeName(typeNames, type), 15)),
                               Value(allocated),
                               Value(order),
                               zero,
                               zero,
                               zero,
                               zero,
                               zero,
                               Value(gst),
                               Value(ref)};
    };
    bool allocatedSome = false;
    std::string unread;
    const std::optional<std::vector<accounts::AllocationRow>> rows =
        items.isOpen() ? allocations.Of(payRef.number(), &unread) : std::vector<accounts::AllocationRow>{};
    // No list means the allocations could not be read, and the run ends here. An empty list is a
    // payment without allocations, which gets its single row below; that is also the outcome when
    // the items are not open.
    if (!rows) return false;
    for (const accounts::AllocationRow& a : *rows) {
      allocatedSome = true;
      peldll::ReportRow r = row(a.order, a.credit, TaxIncluded(a.credit, c.taxRate));
      // Stays blank when the order is not found; the ageing column is still asked for.
      runtime::Date invoiced;
      if (ordersOpen && orders.seek(Value(a.order)) && !orders.eof()) invoiced = orders.fieldGet("PRINTEDI").date();
      if (const int pos = AgeingPosition(AgeColumn(a.credit, invoiced, paid.date())); pos >= 0) {
        r[pos] = Value(runtime::Round(a.credit, 2));
      }
      if (!sink(std::move(r))) return true;
    }
    // A payment without allocations shows invoice 0, its own ALLOCATED figure and the tax in its
    // whole amount, with nothing in the ageing columns.
    if (!allocatedSome && !sink(row(0, Num(payments, "ALLOCATED"), TaxIncluded(amount, c.taxRate)))) return true;
  }
  return false;
}

}  // namespace didodevo::reports
