#pragma once
// PURCHASEORDERBALANCE: brings the money of one purchase order and of its
// lines up to date. Each line's SERVICES becomes the sum of the COST of its
// services (DELSERVPO by DELREF) and the line is balanced again (tax and
// total); the order's CREDIT, GST and DEBIT become the sums over its lines,
// BAL their sum, TOTAL goods, tax and fees, and ARVALUE the receivable
// value when one is given.
//
// The lines and the order change in one change of several records: every
// line and the order are held before the change commits, and a line or the
// order held elsewhere leaves all of them as they were (told). Lines or
// services that cannot be read (their table held elsewhere, a walk of its
// index that fails) are never taken for none: the change ends, told with
// the table named, nothing written. A deleted line counts for nothing.
#include "helpers/pel3dll/scoped_change.h"

namespace didodevo {
class DELSERVPO;
class PITEMS;
class PURCHASEORDER;
}  // namespace didodevo

namespace didodevo::purchasing {

// items: the purchase lines in order "IPREFNUM" (it is moved and ends on
// its first record); order: standing on the purchase order. receivable:
// 0 leaves ARVALUE as it is. services: the caller's services object when
// the caller has added services in the same change (nullptr: one of its
// own). within: the caller's change to join. False when refused (told by
// the change's owner).
bool PURCHASEORDERBALANCE(PITEMS& items, PURCHASEORDER& order, double receivable = 0,
                          pel3dll::ScopedChange* within = nullptr, DELSERVPO* services = nullptr);

}  // namespace didodevo::purchasing
