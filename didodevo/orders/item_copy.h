#pragma once
// Copying an order or a quote: the header, each item and each item's
// services into new records, field by field of the same name. A copy of an
// order starts life as a new order: its state, dates and money are those
// of an order just entered, its items' production fields blank, and the
// re-total after the copy sets its money from the copied items.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "didodevo/orders/invoice_balance.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/date.h"
#include "platform/xbase/data_server.h"

namespace didodevo {
class COMPANYPARENT;
}

namespace didodevo::orders::items {

// The fields of the current record of `from` into record `rec` of `to`
// (held by the change), by name: fields `to` lacks and empty values pass.
bool CopyRecord(pel3dll::ScopedChange& change, xbase::DataServer& from, const pel3dll::TableRef& to, uint32_t rec);

// ITEMSAVEHEADER: the old header (current record of `old`) into the new
// one, then PRIORITY, TOBEDEL (the old one, else tomorrow), UPDATED and the
// date field (today) and the number field.
bool ITEMSAVEHEADER(pel3dll::ScopedChange& change, const pel3dll::TableRef& created, uint32_t rec,
                    xbase::DataServer& old, int priority, std::string_view numberField, int64_t number,
                    std::string_view dateField, runtime::Date today);
// ITEMSAVEITEMS: the old item into the new one, then the number field,
// DELREF and DELREFA.
bool ITEMSAVEITEMS(pel3dll::ScopedChange& change, const pel3dll::TableRef& created, uint32_t rec,
                   xbase::DataServer& old, int64_t delref, int64_t delrefA, int64_t number,
                   std::string_view numberField);
// ITEMSAVESERVICES: appends within the change a copy of every service of
// item oldDelRef (the whole 8-digit key, tag "DELSERV") with DELREF
// newDelRef. oldServices and newServices may be one table object. The new
// record numbers, or nothing when the change ended.
std::vector<uint32_t> ITEMSAVESERVICES(pel3dll::ScopedChange& change, xbase::DataServer& oldServices,
                                       const pel3dll::TableRef& newServices, int64_t oldDelRef, int64_t newDelRef);

// The header fields a copied order starts from blank (its state of
// delivery, production, invoicing and locking, its dates of those, and its
// money); CUSTORDNO, the client's details and a remake's NCRREF stay.
const std::vector<std::string>& CopiedHeaderResets();
// The item fields a copied item starts from blank: production (stations
// reached, batches, dates done, tickets, racks, runs, rebatches), delivery
// and invoicing; its route, sizes, price and schedule inputs stay.
const std::vector<std::string>& CopiedItemResets();
// Blanks those fields of record rec (held by the change).
bool ResetCopiedHeader(pel3dll::ScopedChange& change, const pel3dll::TableRef& header, uint32_t rec);
bool ResetCopiedItem(pel3dll::ScopedChange& change, const pel3dll::TableRef& item, uint32_t rec);

// The production fields a copied service line starts from blank.
const std::vector<std::string>& CopiedServiceResets();

// A whole copy of an order as one change: a new header (the next number of
// GLASS.INVOICE, the given priority, dated today, by userId, the customer's
// order number followed by "(C) ") started as a new order, a new item
// (numbers from GCP.DELREF) for each goods line with its services,
// production fields blank and schedules from the copy's delivery date, a
// component linked to the copy of its made-up item, the new order
// re-totalled and its goods booked to the client. The source's payment
// lines are not copied (the copy owes its own). lines: the records of the
// order's lines to copy, in that order (a list copies what it shows);
// without them every line in the order's own order. Nothing stays when any
// part is refused; the message says why.
struct OrderCopy {
  bool ok = false;
  std::string message;
  int64_t order = 0;
  std::vector<int64_t> delrefs;
};
OrderCopy CopyOrder(double sourceOrder, didodevo::COMPANYPARENT* client, int priority, const std::string& userId,
                    runtime::Date today, const std::optional<didodevo::orders::OrderRates>& rates = std::nullopt,
                    const std::optional<std::vector<uint32_t>>& lines = std::nullopt);

}  // namespace didodevo::orders::items
