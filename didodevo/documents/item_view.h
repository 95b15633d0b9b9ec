#pragma once
// What the optimiser files and the labels read of one order item, its
// order, its client and its services, gathered into plain values.
#include "didodevo/documents/optimiser_layouts.h"

namespace didodevo {
class CLIENT;
class DELIVERYLIST;
class DELSERV;
class INVOICE;
class STATION;
}  // namespace didodevo

namespace didodevo::documents {

// The item items stands on. orders must be in order "IORDER", clients in
// "CLREF", services in "DELSERV", stations in "reference". False when the
// item's order is not there (the order's and client's values stay blank).
bool ReadItemView(DELIVERYLIST& items, INVOICE& orders, CLIENT& clients, DELSERV& services, STATION& stations,
                  bool stockWithMark, OptimiserItem& it);

}  // namespace didodevo::documents
