#pragma once
// Saving and deleting purchase-order items. Each save or delete is one
// change of several records: the purchase order (checked for the right to
// alter a printed order), the item, and the stock sizes or stock items
// whose on-order quantities follow the item's open quantity (a line moved
// to another size takes its quantity off the old one; a received line
// holds nothing on order). A new item takes the next DELREF of GCP in the
// same change. The order is re-totalled afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::purchasing {

struct PurchaseItemInput {
  double quant = 0, stockType = 0, productRef = 0, itemCode = 0, length = 0, width = 0, metres = 0, unit = 0;
  double unitCost = 0, gstRate = 0, order = 0, containRef = 0;
  std::string notes, markGlass;
  runtime::Date eta;
};

// The item at record rec of the purchase-order items (0: a new item of the
// order prefnum); the record saved, 0 when refused (*refusal says why).
uint32_t SavePurchaseItem(double prefnum, uint32_t rec, const PurchaseItemInput& in, std::string* refusal);
// Deletes the item at record rec with its services, its open quantity off
// order; false when refused (*refusal says why).
bool DeletePurchaseItem(uint32_t rec, std::string* refusal);
// Re-totals the purchase order of that number from its items.
bool RetotalPurchaseOrder(double prefnum);

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

struct TransferResult {
  int moved = 0;
  std::string refusal;  // why the move stopped; empty when all moved
};
// Moves the items at those records to the purchase order target, each in a
// change with both orders (printed ones need the right to alter them): the
// item takes the target's number and supplier. The first item held
// elsewhere stops the move (those before it stay moved). Both orders are
// re-totalled.
TransferResult TransferPurchaseItems(const std::vector<uint32_t>& recs, double target);

}  // namespace didodevo::purchasing
