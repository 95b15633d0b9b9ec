#pragma once
// The order list's commands on one order (no widgets): into despatch,
// delivered, and the change of its invoice dates. Each order changes whole
// in one change with its goods lines and their services: a record held by
// another workstation leaves the order as it was (told) and the list goes
// on with the next.
#include <string>

#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/security_word.h"
#include "platform/runtime/date.h"

namespace didodevo::orders {

// The order's goods lines stand at their despatch station with every stage
// they pass completed (not yet delivered), DINDESP today, and the client's
// ready-for-delivery notices (readyBits) added to EMAILFLAG. False when held.
bool TagIntoDespatch(didodevo::INVOICE& order, int64_t readyBits, const runtime::Date& invoiceDate,
                     const runtime::Date& today);

enum class Delivery { kDelivered, kAlreadyDelivered, kNotInProduction, kInvoiced, kHeld };
// Delivers an order on date as TagOrderDelivered does (order_delivery.h):
// each goods line gets DELDATE (a line a despatch station dated keeps its
// own), DELIVERED (its pieces when empty), its missing stage dates and its
// services' ACTUAL, STATCURR 0, and takes its stock unless stock is taken
// at the cutting ticket; then the order's DELDATE. Only an order in
// production, not invoiced and not delivered is delivered, judged under
// its lock; no notification bits change.
Delivery DeliverOrder(didodevo::INVOICE& order, const runtime::Date& date);

enum class DateChange { kInvoice, kDeliveryAndInvoice, kIntoDespatch };
// An invoiced order's PRINTEDI (and DELDATE unless kInvoice) to date, or
// with kIntoDespatch to its own DINDESP, its outstanding money moving on
// its paying account from the old date's figures to the new date's (the
// real-time and the as-at ones, as printing on the new date puts them) in
// the same change. An order with no into-despatch date is refused with
// kIntoDespatch, told (kNoIntoDespatchDateText and its number), nothing
// written. False: not invoiced, refused, or held.
bool ChangeOrderDates(didodevo::INVOICE& order, DateChange change, const runtime::Date& date);
inline constexpr const char* kNoIntoDespatchDateText = "No Into Despatch Date - Dates Not Changed - Order ";

// Sets the invoice date of the order `order` stands on to when (a remake
// counted as invoiced on its delivery date, an invoice's date moved to its
// tag date), its money moved on the account that pays for it in the same
// change (MoveInvoiceDate). False when refused (told).
bool SetInvoiceDate(didodevo::INVOICE& order, const runtime::Value& when);

// Gives the order to another client: the client must exist and its account
// be open. Everything is decided on the order as held under its lock, never
// on the row the caller read: the client it leaves (and that one's paying
// account) is the one it has now. The order is re-totalled under the new client (its minimum order
// value), and its value (COST, aged by its invoice date, or booked while not
// invoiced) leaves the old account as it stood and joins the new one as
// re-totalled (each the client's parent account when it has one), in one
// change with the order and each client's history line; then a
// printed invoice whose value moved is told ("Invoice N Is Now $X"). The order takes the new client's
// delivery address, area, e-mail, delivery-charge flag and sales person, and
// leaves its contract (the old client's) with its money
// (MoveOrderToContract). asAt: the aged balance date. False
// with the refusal told through refusal (empty: nothing to do, or held or
// a write refused, told as the change tells).
// Refused first, whichever window asks: without the right
// kTransferInvoiceRight ("Access Denied"), and for an invoice with a
// payment (kTransferPaidText, decided again under the order's lock), and
// for one that carries allocation rows with PAID back to 0 (dishonoured,
// credited and refunded: kTransferAllocatedText), whose rows' weight on
// the old account would stay there, aged by their days, and for one that
// is clientRef's already (kTransferAlreadyText).
bool TransferOrder(didodevo::INVOICE& order, double clientRef, const runtime::Date& asAt, std::string* refusal);
inline constexpr auto kTransferInvoiceRight = didodevo::rights::kBypassTotalCreditLimit;
inline constexpr const char* kAccessDeniedText = "Access Denied";
inline constexpr const char* kTransferPaidText = "Invoice Cannot Be Transferred - Payment Has Been Made.";
// "Invoice N" + this + the client: the invoice is that client's already
// (another workstation transferred it since the row was read).
inline constexpr const char* kTransferAlreadyText = " Already Belongs To Client ";
inline constexpr const char* kTransferAllocatedText =
    "Invoice Cannot Be Transferred - Payments Have Been Allocated To It.";

}  // namespace didodevo::orders
