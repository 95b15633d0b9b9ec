#pragma once
// Receiving purchase-order items into stock, and reversing a receipt.
//
// Each item is received as one change of several records: the item's
// received date, its stock size's on-order quantity, the stock movement
// and its posting into the daily ledger (which alone writes the size's
// QUANTITY), and, with "Adjust Stock Purchase Price When Tagging Purchase
// Orders", the stock item's purchase price with the price before kept in
// PORECEIPT. A record held elsewhere, an item code no stock size has, or a
// printed order without the right to alter it refuses the item: nothing of
// it changes, and the refusal is given back to be told. An item without a
// stock size changes only its stock item's on-order quantity (when it has
// a stock item) and its received date.
//
// A receipt a crash stops half-way is put back whole by its change's
// rollback journal: the next lock of one of its records (the next receipt
// of the item takes the item first and reads it under that lock) or the
// next opening of the data folder rolls it back; tagging a whole order
// rolls back what is left in the folder before it picks the open items.
//
// The movement and the ledger carry the receiving date. The price is
// re-averaged in the stock item's own unit: sheets by area, lengths by
// running metres, everything else by pieces; the item's cost is UCOST per
// unit of its METRES. With nothing in stock the price stays. A reversal
// puts back the price from before that receipt.
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo {

struct ReceiptResult {
  bool done = false;
  std::string refusal;  // why not, when !done
  // With receiveOnly, the item was found received under its lock: nothing
  // changed.
  bool alreadyReceived = false;
};

// Receives the item at record itemRec of the purchase-order items on date
// (blank: today); an item already received is reversed instead (its
// received date cleared, its quantity taken back out of stock), unless
// receiveOnly, when an item found received under its lock is left alone.
ReceiptResult ReceivePurchaseItem(uint32_t itemRec, runtime::Date date = {}, bool receiveOnly = false);

struct TagResult {
  int received = 0;
  int receivedElsewhere = 0;         // chosen open, found received under the lock
  std::vector<std::string> refused;  // one line per item left on order
  bool stamped = false;              // the order got its received date
  runtime::Date date;
};

// Receives every item of the purchase order not yet received, on date
// (blank: the order's received date when it has one, else today); the
// order is stamped with that date only when every item is received. Items
// are chosen unlocked and decided under their locks, so one another
// workstation received in between is left received.
TagResult TagAllItems(double prefnum, runtime::Date date = {});

// The new purchase price of a stock item of that type when amount (in its
// unit) of goods costing cost arrive with a share fee of the order's
// fees, onto stocked (in its unit) at price. Unchanged when nothing is in
// stock or nothing arrives.
double AveragedPurchasePrice(double price, double stocked, double amount, double cost, double fee);
// The stock unit a type is priced in: 1 area, 2 length, 0 pieces.
int StockPriceUnit(int stockType);

}  // namespace didodevo
