/*
 * Adds up a period's invoices and payments in two walks. The first goes through the orders by
 * invoice date and splits their value between sales and NCR remakes; the second goes through the
 * payments by date, totals them by type and checks each allocation against its order to find
 * deposits. One order table serves both, first in IDATE order, then in IORDER order for seeks by
 * number. Tax shares and the unallocated sum are set last, so a run that ends early leaves them at
 * zero.
 */
#include "didodevo/reports/sales_totals_run.h"

#include <set>

#include "didodevo/accounts/allocation_service.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/reports/report_run.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

constexpr unsigned kStep = 1000;  // records between two progress calls

}  // namespace

SalesTotals RunSalesTotals(const SalesTotalsCriteria& c, const TotalsProgress& progress) {
  SalesTotals t;
  auto goOn = [&] {
    if (progress && !progress()) t.aborted = true;
    return !t.aborted;
  };
  DELIVERY items;
  INVOICEBLIST orders;
  PAYMENT payments;
  CLIENTLOOKUP clients;
  if (!goOn()) return t;
  // The nett part of an amount that includes tax: at 10 percent it is 100 / 110, so a payment of
  // 110 holds 100 nett and 10 tax.
  const double factor = 100 / (100 + c.taxRate);
  unsigned read = 0;
  if (orders.isOpen() && orders.setOrder("IDATE")) {
    (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.first));
    (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.last));
    for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
      if (++read % kStep == 0 && !goOn()) return t;
      if (c.last < c.first) break;
      if (!peldll::IsInList(orders.fieldGet("BRANCHREF"), c.branches)) continue;
      const double value = Num(orders, "COST") + Num(orders, "DELIVCHG");
      if (Num(orders, "NCRREF") == 0) {
        ++t.invoices;
        t.nett += value;
        t.delivery += Num(orders, "DELIVCHG");
        t.invoiceTax += Num(orders, "STAX");
      } else {
        t.ncrCost += value;
      }
    }
    (void)orders.table().clearScope();
  }
  t.invoiceValue = t.nett + t.invoiceTax;
  t.ncrPercent = t.nett != 0 ? runtime::Round(t.ncrCost / t.nett * 100, 3) : 0;
  if (!goOn()) return t;
  // A payment's rows are confirmed from DELIVERY's: a row DPAYREF lacks is
  // noted at the door, and the totals are refused rather than shown short.
  accounts::AllocationRowReader allocations(items);
  const bool ordersOpen = orders.isOpen() && orders.setOrder("IORDER");
  const bool clientsOpen = clients.isOpen() && clients.setOrder("CLREF");
  std::map<double, Value> branchOf;  // client reference: its branch
  double unallocated = 0;
  if (payments.isOpen() && payments.setOrder("PDATE") && !(c.last < c.first)) {
    (void)payments.seek(Value(c.first), true);
    for (; !payments.eof() && !(c.last < payments.fieldGet("PAYDATE").date()); (void)payments.skip(1)) {
      if (++read % kStep == 0 && !goOn()) return t;
      if (!c.branches.empty()) {
        const double ref = Num(payments, "CLIENTREF");
        // Each client's branch is looked up once; a client not found gets branch 0, and that is
        // remembered too.
        auto b = branchOf.find(ref);
        if (b == branchOf.end()) {
          Value branch(0.0);
          if (clientsOpen && clients.seek(Value(ref)) && !clients.eof()) branch = clients.fieldGet("BRANCHREF");
          b = branchOf.emplace(ref, branch).first;
        }
        if (!peldll::IsInList(b->second, c.branches)) continue;
      }
      const double amount = Num(payments, "AMOUNT");
      const Value payRef = payments.fieldGet("PAYREF");
      std::string unread;
      const std::optional<std::vector<accounts::AllocationRow>> rows =
          items.isOpen() ? allocations.Of(payRef.number(), &unread) : std::vector<accounts::AllocationRow>{};
      if (!rows) return t;
      for (const accounts::AllocationRow& a : *rows) {
        runtime::Date invoiced;
        if (ordersOpen && orders.seek(Value(a.order)) && !orders.eof()) invoiced = orders.fieldGet("PRINTEDI").date();
        // A credit counts as a deposit while its order is not found, not invoiced, or invoiced
        // after the period: with 30 June as the last day, an order invoiced on 2 July counts and
        // one invoiced on 30 June does not.
        if (invoiced.isBlank() || c.last < invoiced) t.deposits += a.credit;
      }
      const int type = static_cast<int>(Num(payments, "PTYPE"));
      // Types 1 to 8 fill slots 0 to 7 and anything else slot 8: type 3 adds to pay[2], type 0 or
      // 12 to pay[8].
      t.pay[(type >= 1 && type <= 8 ? type : 9) - 1] += amount;
      t.payTotal += amount;
      unallocated += amount - Num(payments, "ALLOCATED");
    }
  }
  for (int n = 0; n < 9; ++n) {
    t.payTax[n] = t.pay[n] - t.pay[n] * factor;
    t.payTaxTotal += t.payTax[n];
  }
  t.unallocated = unallocated;
  (void)goOn();
  return t;
}

}  // namespace didodevo::reports
