/*
 * Brings the stored balances of one client's orders up to date, either by re-totalling alone or by
 * also clearing what is left with a credit payment. Both runs list the orders first and change
 * them afterwards. The credit run finds each listed order again in a separate table, screens it by
 * client and date, and passes it to a routine that repeats those tests once the order is held.
 * That routine works in one scoped change and answers with an outcome, which the run turns into
 * counts, a warning or an early end.
 */
#include "didodevo/clients/client_invoice_balance.h"

#include <cmath>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/orders/invoice_balance.h"
#include "didodevo/orders/order_account.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

double NumberIn(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

runtime::Date DateIn(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isDate() ? v.date() : runtime::Date();
}

// The client's orders as record numbers, read before any is changed.
std::vector<uint32_t> OrdersOf(didodevo::INVOICE& orders) {
  std::vector<uint32_t> recs;
  // Re-totalling writes to the table walked here; with the numbers gathered beforehand, a changed
  // record cannot make the run skip or repeat another.
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) recs.push_back(orders.recNo());
  return recs;
}

struct Listed {
  double order = 0;
  double client = 0;
};
// The client's orders by number and client, read before any is changed.
std::vector<Listed> ListedOrders(didodevo::INVOICE& orders) {
  std::vector<Listed> listed;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1))
    listed.push_back({NumberIn(orders, "ORDER"), NumberIn(orders, "CLIENTREF")});
  return listed;
}

}  // namespace

bool TakesCreditAdjustment(const runtime::Date& printed, const runtime::Date& invoiceDate) {
  // The comparison is strict: against an invoice date of 10 May, an order printed on 9 May
  // qualifies and one printed on 10 May does not. A blank invoice date sets no limit, so every
  // printed order qualifies.
  return !printed.isBlank() && (invoiceDate.isBlank() || printed < invoiceDate);
}

std::string OrderTransferredText(double order) {
  return "Invoice " + runtime::NTrim(order) + " Was Transferred To Another Client - Left Out";
}

std::string OrderGoneText(double order) {
  return "Invoice " + runtime::NTrim(order) + " Was Deleted By Another Workstation - Left Out";
}

// A return without a commit drops the re-total together with the credit, so a failure at a late
// step leaves no half-credited order. Only a zero balance and a finished credit reach a commit.
OrderCredit CreditAdjustOrder(didodevo::INVOICE& order, didodevo::DELIVERYLIST& lines, didodevo::DELSERV& services,
                              didodevo::PAYMENT& payments, didodevo::GLASS& glass, xbase::DataServer* client,
                              double clientRef, const runtime::Date& invoiceDate) {
  // Kept because the calls below may move the order table; the row is found again by this number
  // before its columns are read.
  const uint32_t at = order.recNo();
  pel2dll::ScopedChange change;
  // The re-total and the credit move the account that pays for the order.
  didodevo::orders::OrderValueMove move(change, order, client);
  if (move.head() == 0 || !change) return OrderCredit::kHeld;
  // Judged as held: an order another workstation moved or deleted since it
  // was listed is not the client's to credit.
  (void)order.goTo(at);
  if (order.eof() || order.deleted()) return OrderCredit::kGone;
  if (NumberIn(order, "CLIENTREF") != clientRef) return OrderCredit::kMoved;
  if (!TakesCreditAdjustment(DateIn(order, "PRINTEDI"), invoiceDate)) return OrderCredit::kNotDue;
  if (!didodevo::orders::INVOICEBALANCE(lines, order, &services, false, true, &change) || !move.Settle())
    return OrderCredit::kHeld;
  (void)order.goTo(at);
  // Rounded to two decimals so that a floating-point remainder is not credited: 0.004 becomes 0
  // and the order counts as settled, 12.346 becomes 12.35. An overpaid order keeps its minus sign
  // and gives a negative payment.
  const double balance = std::round(NumberIn(order, "BAL") * 100) / 100;
  // There is nothing to credit, yet the commit is still needed to save the re-total.
  if (balance == 0) return change.commit() ? OrderCredit::kSettled : OrderCredit::kHeld;
  // The counter, the payment and its line join the re-total's change. A
  // counter table held elsewhere (not open) is told by name, never taken
  // for one without a counter.
  if (!change.reads(glass)) return OrderCredit::kNoCounter;
  if (glass.eof()) (void)glass.goTop();
  if (glass.eof() || !change.lock(glass, pel3dll::Rank::kDetail)) return OrderCredit::kHeld;
  const uint32_t payment = change.append(payments, pel3dll::Rank::kDetail);
  const uint32_t line = payment ? change.append(lines, pel3dll::Rank::kItem) : 0;
  if (!line) return OrderCredit::kHeld;
  std::string refusal;
  // Drawn once both new rows are in hand, so a refused append asks for no payment number.
  const int64_t payref = pel3dll::GetNextReference(glass, "PAYREF", &refusal);
  if (payref <= 0) {
    change.fail(xbase::Status::Error(refusal.empty() ? "No Payment Number" : refusal));
    return OrderCredit::kHeld;
  }
  (void)order.goTo(at);
  const runtime::Value printed = order.fieldGet("PRINTEDI");
  const double number = NumberIn(order, "ORDER");
  // The chain stops at the first column that cannot be written. Payment and credit line share one
  // PAYREF and the printed date; a balance of 60 gives a payment with AMOUNT and ALLOCATED both
  // 60.
  const bool filled =
      change.put(payments, payment, "PAYREF", static_cast<double>(payref)) &&
      change.put(payments, payment, "CLIENTREF", order.fieldGet("CLIENTREF")) &&
      change.put(payments, payment, "PAYDATE", printed) && change.put(payments, payment, "AMOUNT", balance) &&
      change.put(payments, payment, "PTYPE", static_cast<double>(kCreditPaymentType)) &&
      change.put(payments, payment, "DESCRIPT", std::string(kCreditAdjustment)) &&
      change.put(lines, line, "PAYREF", static_cast<double>(payref)) && change.put(lines, line, "DELDATE", printed) &&
      change.put(lines, line, "TRANTYPE", 1.0) && change.put(lines, line, "DESCRIPT", std::string(kCreditAdjustment)) &&
      change.put(lines, line, "ORDER", number) && change.put(payments, payment, "ALLOCATED", balance);
  if (!filled) return OrderCredit::kHeld;
  (void)lines.goTo(line);
  (void)order.goTo(at);
  if (!change.wrote(lines.PAYBALANCE(balance, &order, &change), lines)) return OrderCredit::kHeld;
  // Allocated on the invoice's own date, by the measure of any allocation.
  if (didodevo::COMPANYPARENT* account = move.account()) {
    // One date serves as both invoice date and payment date, unlike in AgeMemberMoney, where the
    // two can differ.
    const runtime::Date on = DateIn(order, "PRINTEDI");
    if (!change.wrote(account->AGECREDITAMOUNT(balance, on, on, didodevo::AgedBalanceDate()), *account))
      return OrderCredit::kHeld;
  }
  // The result is kept first so that the order table is put back on its row whether or not the
  // commit held.
  const bool committed = change.commit();
  (void)order.goTo(at);
  return committed ? OrderCredit::kCredited : OrderCredit::kHeld;
}

OrderRun CLIENTORDERBALANCE(didodevo::INVOICE& orders, xbase::DataServer* client, const OrderStep& step) {
  OrderRun run;
  didodevo::DELIVERYLIST lines;
  didodevo::DELSERV services;
  for (const uint32_t rec : OrdersOf(orders)) {
    if (!orders.goTo(rec)) continue;
    // With an empty step the run goes ahead unasked. Orders finished before a refusal stay as they
    // are.
    if (step && !step(NumberIn(orders, "ORDER"))) {
      run.cancelled = true;
      break;
    }
    if (didodevo::orders::RetotalOrder(lines, orders, &services, client, false)) {
      ++run.orders;
    } else {
      ++run.held;
    }
  }
  orders.goTop();
  return run;
}

OrderRun CLIENTINVOICEBALANCE2ZERO(didodevo::INVOICE& orders, xbase::DataServer* client,
                                   const runtime::Date& invoiceDate, const OrderStep& step) {
  OrderRun run;
  didodevo::DELIVERYLIST lines;
  didodevo::DELSERV services;
  didodevo::PAYMENT payments;
  didodevo::GLASS glass;
  // Each order is taken by its number into a table of the run's own: the
  // page's view follows its client's record, which the credits write.
  didodevo::INVOICE held;
  (void)held.setOrder("IORDER");
  for (const Listed& listed : ListedOrders(orders)) {
    if (step && !step(listed.order)) {
      run.cancelled = true;
      break;
    }
    const bool found = held.isOpen() && held.seek(runtime::Value(listed.order)) && !held.eof() &&
                       NumberIn(held, "ORDER") == listed.order && !held.deleted();
    OrderCredit credit = OrderCredit::kGone;
    if (found && NumberIn(held, "CLIENTREF") != listed.client) {
      credit = OrderCredit::kMoved;
    } else if (found) {
      // Screened here so that an order not due is passed over before any lock and enters no count.
      // CreditAdjustOrder asks again because the date may change before the order is held.
      if (!TakesCreditAdjustment(DateIn(held, "PRINTEDI"), invoiceDate)) continue;
      credit = CreditAdjustOrder(held, lines, services, payments, glass, client, listed.client, invoiceDate);
    }
    switch (credit) {
      case OrderCredit::kCredited:
        ++run.credited;
        ++run.orders;
        break;
      case OrderCredit::kSettled:
        ++run.orders;
        break;
      case OrderCredit::kNotDue:
        break;  // re-dated since it was listed: left as the listing would have
      case OrderCredit::kHeld:
        ++run.held;
        break;
      case OrderCredit::kNoCounter:
        ++run.held;
        // This return bypasses the reset at the end, so the view is put back at its top here too.
        orders.goTop();
        return run;  // told once, not once per order
      case OrderCredit::kMoved:
      case OrderCredit::kGone:
        ++run.moved;
        pel2dll::WarningMessage(credit == OrderCredit::kMoved ? OrderTransferredText(listed.order)
                                                              : OrderGoneText(listed.order));
        break;
    }
  }
  orders.goTop();
  return run;
}

}  // namespace didodevo::clients
