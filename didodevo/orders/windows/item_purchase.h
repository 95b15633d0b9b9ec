#pragma once
// The item list's lines bought from a supplier and cut through the
// optimiser: the highlighted lines of an order transferred to a purchase
// order (a new one of the supplier, or an open one), and put into the open
// optimiser jobs of their product and cutting station.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"

namespace didodevo::orders {

// The sales lines of the order already on purchase lines: their DELREF
// against the purchase order each went to.
std::map<double, double> PurchasedLines(double order);

struct PurchaseTransfer {
  int64_t number = 0;    // the purchase order; 0 when nothing was written
  int transferred = 0;   // lines transferred
  int alreadyThere = 0;  // highlighted lines left out: on a purchase order already
};
// Transfers the lines of recnos (lines standing on the order) to the
// purchase order choice (-1: a new one for supplier, numbered from
// GLASS.PREFNUM, entered today by the logged-on user), in one change:
// the purchase order with the sales order's number, a purchase line per
// sales line under a new DELREF (its stock, size, pieces, metres, the stock
// text in its notes, the tax rate, its value and services scaled by the
// supplier's share when it has one, kept to the cent), the line's services
// copied, the pieces on order of its stock size (or of its stock item
// without a size), and the purchase order re-totalled with the sales
// order's gross value. A line already on a purchase line is not transferred
// again (told); a purchase order not found, a refused lock or a failed
// write writes nothing (told).
PurchaseTransfer TransferToPurchaseOrder(didodevo::INVOICE& order, didodevo::DELIVERYLIST& lines,
                                         const std::vector<uint32_t>& recnos, int choice, double supplier);

struct OptimiseOutcome {
  bool refused = false;  // the order is delivered (told)
  int added = 0;         // lines put into a job
};
// Puts the lines of recnos into the optimiser jobs (ADDOPTIMISERJOB, each
// line in a change of its own): a line without a product is passed over,
// one in a job already is told and left; advance is asked before each line
// that goes in and false stops the walk (lines already in stay).
OptimiseOutcome OptimiseLines(didodevo::INVOICE& order, didodevo::DELIVERYLIST& lines,
                              const std::vector<uint32_t>& recnos, const std::function<bool()>& advance = {});

}  // namespace didodevo::orders
