#pragma once
// An order's invoice booked on the account that pays for it (the rule of
// PayingAccountRef: a branch's order on its head office), beside the
// payments and by their measure: the order's invoice date set, its value
// before tax (COST, as booking added it) taken off booked, its gross total
// (what a payment in full pays) aged from the invoice date against the aged
// trial balance date, and the payments already allocated to it moved the
// same way, off booked (and, paid ahead, off the deposit) into the buckets
// of the invoice date. So a fresh Balance Account after it changes nothing.
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/glass.h"
#include "platform/runtime/date.h"

namespace didodevo::accounts {

enum class InvoiceBooking {
  kBooked,
  kInvoicedElsewhere,  // found invoiced on the held record: left as it is
  kRefused,            // a record held elsewhere (told) or its account not on file: nothing written
};

// Books the order `order` stands on as invoiced on invoiceDate; the order
// and its paying account are held first, else neither is written.
InvoiceBooking BookInvoice(didodevo::INVOICE& order, runtime::Date invoiceDate);

// The tables a booking reads and writes beside the order, opened once for a
// run that books many.
struct InvoiceBookingTables {
  didodevo::CLIENTLOOKUP clients;
  didodevo::COMPANYPARENT accounts;
  didodevo::DELIVERY rows;
  didodevo::GLASS settings;
};
InvoiceBooking BookInvoice(didodevo::INVOICE& order, runtime::Date invoiceDate, InvoiceBookingTables& tables);

}  // namespace didodevo::accounts
