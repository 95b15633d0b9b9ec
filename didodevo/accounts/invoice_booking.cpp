/*
 * Turns an unprinted order into an invoice and shifts its money on the paying account to match.
 * The order is locked first and judged as held, then the paying account is locked, and the writes
 * follow inside one change. The order's value leaves the undated booking and its gross comes back
 * under the invoice date. The payments already allocated are then moved the same way, so the
 * account's total of credits stays as it was. An early return means the commit was not reached.
 */
#include "didodevo/accounts/invoice_booking.h"

#include <vector>

#include "didodevo/accounts/allocation_service.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::accounts {

using pel3dll::Rank;
using runtime::Value;

// For a single booking: opens the tables for this one call. The end-of-file test comes first so
// that they are not opened for nothing.
InvoiceBooking BookInvoice(didodevo::INVOICE& order, runtime::Date invoiceDate) {
  if (order.eof()) return InvoiceBooking::kRefused;
  InvoiceBookingTables tables;
  return BookInvoice(order, invoiceDate, tables);
}

InvoiceBooking BookInvoice(didodevo::INVOICE& order, runtime::Date invoiceDate, InvoiceBookingTables& tables) {
  if (order.eof()) return InvoiceBooking::kRefused;
  pel2dll::ScopedChange change;
  const uint32_t head = change.lock(order, Rank::kHeader);
  if (!change) return InvoiceBooking::kRefused;
  (void)order.goTo(head);
  // Decided on the record as held: another workstation's run may have
  // invoiced it since this one read it.
  if (!order.fieldGet("PRINTEDI").date().isBlank()) {
    change.abandon();
    return InvoiceBooking::kInvoicedElsewhere;
  }
  const uint32_t account = PayingAccountRecord(tables.clients, tables.accounts, Num(order, "CLIENTREF"));
  if (account == 0) {
    change.abandon();
    return InvoiceBooking::kRefused;
  }
  didodevo::COMPANYPARENT& client = tables.accounts;
  if (change.lock(client, account, Rank::kBalance) == 0) return InvoiceBooking::kRefused;
  (void)order.goTo(head);
  // By the one measure of an order's value (a remake's is nothing).
  const double cost = order.BalanceAmount();
  // BalanceAmount is asked before this write and again after it, because the invoice date decides
  // which value it gives: before tax while unprinted, gross once dated. Swapping the steps would
  // take the wrong sum off booked.
  if (!change.put(order, head, "PRINTEDI", Value(invoiceDate)) || !order.goTo(head)) return InvoiceBooking::kRefused;
  const double gross = order.BalanceAmount();
  const runtime::Date asAt = didodevo::AgedBalanceDate(tables.settings);
  (void)client.goTo(account);
  // Off booked as an unprinted order, onto the invoice's date.
  if (!change.wrote(
          client.AGEINVOICEAMOUNT(-cost, runtime::Date(), asAt) && client.AGEINVOICEAMOUNT(gross, invoiceDate, asAt),
          client) ||
      !change.vouch(order, head, gross))
    return InvoiceBooking::kRefused;
  // The order's lock keeps its allocations still.
  std::vector<std::pair<double, runtime::Date>> credits;
  // Credits are gathered before the account is touched: live rows of this order with TRANTYPE 1
  // and a payment number. DORDER keeps an order's rows together, so the walk ends at the first
  // other number.
  didodevo::DELIVERY& rows = tables.rows;
  const double number = Num(order, "ORDER");
  if (rows.setOrder("DORDER") && rows.seek(Value(number)))
    for (; !rows.eof() && Num(rows, "ORDER") == number; rows.skip())
      if (!rows.deleted() && Num(rows, "TRANTYPE") == 1 && Num(rows, "PAYREF") != 0) {
        const Value paid = rows.fieldGet("DELDATE");
        credits.emplace_back(Num(rows, "CREDIT"), paid.isDate() ? paid.date() : runtime::Date());
      }
  for (const auto& [credit, paid] : credits) {
    (void)client.goTo(account);
    // The same credit is taken off under a blank invoice date and put back under the real one.
    const bool moved = client.AGECREDITAMOUNT(-credit, runtime::Date(), paid, asAt) &&
                       client.AGECREDITAMOUNT(credit, invoiceDate, paid, asAt);
    if (!change.wrote(moved, client)) return InvoiceBooking::kRefused;
  }
  return change.commit() ? InvoiceBooking::kBooked : InvoiceBooking::kRefused;
}

}  // namespace didodevo::accounts
