#pragma once
// What a change of an order does to the account that pays for it, one rule
// for every path that changes an order's value (an item saved or deleted, a
// service added or deleted) or moves its invoice date: the measure of
// booking, invoicing, allocation and Balance Account
// (COMPANYPARENT::AGEINVOICEAMOUNT, AGECREDITAMOUNT). Nothing here locks:
// the caller holds the order and the account in its change.
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice.h"
#include "platform/runtime/date.h"

namespace didodevo::orders {

// Moves the account by what the order's value (INVOICE::BalanceAmount) moved
// from before, read as held before the change, to what the order, standing on
// its re-totalled record, holds now: on booked while it is not invoiced, on
// the invoice's current or aged figure by its printed date once it is. False
// when a write failed.
bool MoveOrderValue(didodevo::COMPANYPARENT& account, didodevo::INVOICE& order, double before);

// Moves the invoiced order's money (its value less what is allocated to it,
// each allocation by the day it was paid) from the invoice dated `from` to
// one dated `to`, in the real-time and the as-at figures alike, as printing
// it on `to` would have put it (a blank date: as an order not yet invoiced,
// booked). The order stands on its record; the rows are read through a
// table of their own. False, nothing written, when they could not all be
// read (a table held elsewhere, a damaged index); false when a write failed.
bool MoveInvoiceDate(didodevo::COMPANYPARENT& account, didodevo::INVOICE& order, const runtime::Date& from,
                     const runtime::Date& to);

}  // namespace didodevo::orders
