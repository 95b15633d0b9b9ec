#pragma once
// The two runs over a client's orders that the orders page offers:
//   CLIENTORDERBALANCE re-totals every order of the client (INVOICEBALANCE);
//   CLIENTINVOICEBALANCE2ZERO re-totals each order invoiced before the
//     invoice date and clears what it still owes (or what was overpaid) by a
//     credit adjustment: a payment of the balance, fully allocated, and a
//     credit line on the order with the same payment number.
// Each order changes whole in one change: its re-total, the payment
// counter, the payment and the credit line are all written, or none is.
// An order held by another workstation is told and left out; the run goes
// on with the next. Orders never invoiced take no credit.
#include <functional>
#include <string>

#include "didodevo/accounts/payment_rules.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/glass.h"
#include "platform/runtime/date.h"

namespace didodevo::clients {

inline constexpr const char* kCreditAdjustment = "Credit Adjustment";
inline constexpr int kCreditPaymentType = accounts::kCreditNoteType;

// An order takes part in the credit adjustment when it was invoiced
// (printed) before the invoice date; an order not invoiced never does.
bool TakesCreditAdjustment(const runtime::Date& printed, const runtime::Date& invoiceDate);

// kNoCounter: refused (and told) because the payment counter's table could
// not be read, so no later order can take a credit either. kMoved and
// kGone: the order, as held, is no longer clientRef's or no longer on file
// (nothing written, not told here).
// kNotDue: as held, the invoice is not one the run credits (its date).
enum class OrderCredit { kSettled, kCredited, kHeld, kNoCounter, kMoved, kGone, kNotDue };
// The credit adjustment of the order the table stands on (a table of the
// caller's own, never a view that follows another table): held, and judged
// as held to be clientRef's and to take a credit at invoiceDate
// (TakesCreditAdjustment), it is re-totalled with its lines and services
// (client: the client's record for its minimum order value, or none); a
// balance left becomes a payment of that amount dated the invoice printed
// date and a credit line, in one change, the credit aged off that date.
OrderCredit CreditAdjustOrder(didodevo::INVOICE& order, didodevo::DELIVERYLIST& lines, didodevo::DELSERV& services,
                              didodevo::PAYMENT& payments, didodevo::GLASS& glass, xbase::DataServer* client,
                              double clientRef, const runtime::Date& invoiceDate);

// Told when an order listed for the run is left out: transferred to
// another client, or deleted, since the run listed it.
std::string OrderTransferredText(double order);
std::string OrderGoneText(double order);

struct OrderRun {
  int orders = 0;    // orders worked on
  int held = 0;      // left out: held elsewhere (told)
  int moved = 0;     // left out: no longer the client's or deleted (told)
  int credited = 0;  // credit adjustments written
  bool cancelled = false;
};
// Called before each order with its number; false stops the run there.
using OrderStep = std::function<bool(double order)>;

// orders: the client's orders (a view limited to the client), walked in
// its current order; it ends at its top. The balance to $0 lists them
// first, then takes each by its number into a table of its own and judges
// it as held: one another workstation has since transferred to another
// client or deleted is left out and told.
OrderRun CLIENTORDERBALANCE(didodevo::INVOICE& orders, xbase::DataServer* client, const OrderStep& step);
OrderRun CLIENTINVOICEBALANCE2ZERO(didodevo::INVOICE& orders, xbase::DataServer* client,
                                   const runtime::Date& invoiceDate, const OrderStep& step);

}  // namespace didodevo::clients
