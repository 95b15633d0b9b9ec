#pragma once
// Saving and deleting purchase-order items. Each save or delete is one
// change of several records: the purchase order (checked for the right to
// alter a printed order), the item, and the stock sizes or stock items
// whose on-order quantities follow the item's open quantity (a line moved
// to another size takes its quantity off the old one; a received line
// holds nothing on order). A new item takes the next DELREF of GCP in the
// same change. The order is re-totalled in the same change too, so a save
// or delete whose re-total cannot read its tables writes nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace pel3dll {
class LoadedRow;
}

namespace didodevo::purchasing {

struct PurchaseItemInput {
  double quant = 0, stockType = 0, productRef = 0, itemCode = 0, length = 0, width = 0, metres = 0, unit = 0;
  double unitCost = 0, gstRate = 0, order = 0, containRef = 0;
  std::string notes, markGlass;
  runtime::Date eta;
  // The stock's TYPE the metres were worked out by (PurchaseItemMetres).
  int metresType = 0;
};

// The item at record rec of the purchase-order items (0: a new item of the
// order prefnum); the record saved, 0 when refused (*refusal says why).
// Given the item as a window loaded it (an edit, pel3dll::LoadedRow), a
// value of in left as loaded takes what the record holds now (another
// workstation's quantity stays, its metres, money, on-order quantity and
// the order's total following it), an item deleted since is refused, and
// so is a field changed both here and elsewhere, nothing written; the
// item's metres and money are the save's own, worked out under the lock.
// A received item (as held, whoever received it) keeps its quantity, stock
// item and stock size: a save that changes one is refused with
// kReceivedItemChangeText, nothing written; its receipt is reversed first.
uint32_t SavePurchaseItem(double prefnum, uint32_t rec, const PurchaseItemInput& in, std::string* refusal,
                          pel3dll::LoadedRow* loaded = nullptr);
inline constexpr const char* kReceivedItemChangeText =
    "Item Received - Reverse The Receipt Before Changing Its Quantity Or Stock";
inline constexpr const char* kReceivedItemDeleteText = "Item Received - Reverse The Receipt Before Deleting It";
inline constexpr const char* kReceivedItemTransferText = "Item Received - Reverse The Receipt Before Transferring It";
// Deletes the item at record rec with its services, its open quantity off
// order; false when refused (*refusal says why). A received item is
// refused (kReceivedItemDeleteText): its receipt is reversed first.
bool DeletePurchaseItem(uint32_t rec, std::string* refusal);
// Re-totals the purchase order of that number from its items. An order,
// items or services table that cannot be read (held elsewhere, its index
// damaged) refuses the re-total whole, nothing written: told in a warning
// box, or in *refusal when given ("Purchase Order : N Not Re-totalled - "
// and why). False, untold, when there is no such order.
bool RetotalPurchaseOrder(double prefnum, std::string* refusal = nullptr);

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

struct TransferResult {
  int moved = 0;
  std::string refusal;  // why the move stopped; empty when all moved
};
// Moves the items at those records to the purchase order target in one
// change with every order they leave and the target, both re-totalled in
// it: all of them moved or none. Each item is decided under its lock and
// each order as held (printed ones need the right to alter them); the item
// takes the target's number and supplier. A received item refuses the move
// (kReceivedItemTransferText), as does an item or order held elsewhere;
// refused, moved is 0 and nothing is written.
TransferResult TransferPurchaseItems(const std::vector<uint32_t>& recs, double target);

}  // namespace didodevo::purchasing
