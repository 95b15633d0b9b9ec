#pragma once
// "Allow Alterations To An Invoice Post Printing": once an order's invoice
// is printed its items and services change only for a user holding the
// right, no later than INVDAYS days after the printing, and never in the
// Production module. Judged in the change that writes them, on the header
// as the change holds it and the setting as stored, so that every road
// meets it:
// - an item saved from the item form (the item writer);
// - a service saved from the item's Services form, and Bulk Services' Save
//   and Delete (their re-total, MoveAccountWith).
// The item window and the Services form show read only on the same answer
// (ItemWindowReadOnly, which also locks a printed invoice's items in the
// Order Entry module). Deleting an item or a service and the delivery
// charge follow their own rules (the delete right and level, the credit
// note); a cancel refuses an invoiced order.
#include <cstdint>
#include <string>

#include "didodevo/data/orders/invoice.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/date.h"

namespace didodevo::orders {

inline constexpr const char* kPrintedInvoiceText = "Invoice Printed - Items And Services Cannot Be Altered";

// The answer on plain values: empty when a user holding `right` (or not)
// in `module` may alter an order whose invoice was printed on `printed` (blank: not printed) on `today`, INVDAYS being
// invDays; else the refusal.
std::string PrintedInvoiceRefusal(const runtime::Date& printed, bool right, int module, int invDays,
                                  const runtime::Date& today);

// The same for the session's user (its rights word and module), INVDAYS as
// the settings record holds it and the order as it stands (its PRINTEDI),
// today.
std::string PrintedInvoiceRefusal(didodevo::INVOICE& order);

// In the change: the order's header held (head), read as held; a refusal
// ends the change, told with the refusal. Returns change.ok().
bool MayAlterOrder(pel3dll::ScopedChange& change, didodevo::INVOICE& order, uint32_t head);

}  // namespace didodevo::orders
