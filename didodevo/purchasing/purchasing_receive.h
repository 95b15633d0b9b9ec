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
// The movement and its ledger row carry the day the receipt is made; the
// received date the item and the order show may be another day (the
// order's own received date, a date typed on its header). The price is
// re-averaged in the stock item's own unit: sheets by area, lengths by
// running metres, everything else by pieces; the item's cost is UCOST per
// unit of its METRES. With nothing in stock the price stays. A receipt
// that moved the price keeps a PORECEIPT record (who, the price before and
// after it, the amount and cost it brought), as does one without a stock
// size; a reversal takes that receipt's share out of the average of what
// is stocked now (or, when nothing moved the price since, puts back the
// price before it), so a receipt made in between keeps its share.
//
// A reversal takes out of the size what the receipt's movement brought in
// (the order's movements into its stock item's sizes, less its other
// received items there), so an item an older version let its form change
// after the receipt (its quantity or its size) gives back what came in,
// from the size it came into; it goes back on order as it says now.
//
// Receiving and reversing are two acts, each decided under the item's lock
// against what the user saw: a receipt of an item found received is
// refused naming who received it and when; a reversal of an item found on
// order is refused. Tagging a whole order receives its open items in one
// change (one commit), whole or not at all; when that change is refused
// (a record held elsewhere, an item that cannot be received) the items are
// received one by one, each whole or not at all, and the refusals told.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::purchasing {

enum class ReceiptAct { kReceive, kReverse };

struct ReceiptResult {
  bool done = false;
  std::string refusal;  // why not, when !done
  // A receipt found the item received under its lock (refusal names who
  // and when), or a reversal found it on order: nothing changed.
  bool alreadyReceived = false;
  bool notReceived = false;
  // A receipt that took in the order's last open item: every item of the
  // order is received now (decided holding the order, as every receipt and
  // reversal of its items does, so two last items received at once on two
  // workstations find it once).
  bool fullyReceived = false;
};

// Receives (or reverses the receipt of) the item at record itemRec of the
// purchase-order items, its received date date (blank: today). The item's purchase order
// is held with it; a reversal clears the order's received date in the same change.
ReceiptResult ReceivePurchaseItem(uint32_t itemRec, ReceiptAct act, runtime::Date date = {});

struct TagResult {
  int received = 0;
  int receivedElsewhere = 0;         // chosen open, found received under the lock
  std::vector<std::string> refused;  // one line per item left on order
  bool stamped = false;              // the order got its received date
  runtime::Date date;
};

// Receives every item of the purchase order not yet received, their
// received date date (blank: the order's received date when it has one,
// else today), their movements today; the
// order is stamped with that date only when every item is received. Items
// are chosen unlocked and decided under their locks, so one another
// workstation received in between is left received.
TagResult TagAllItems(double prefnum, runtime::Date date = {});

// Why the items of purchase order prefnum cannot be received now: a table
// receiving reads or writes that another workstation holds exclusively (a
// Re-index or a Pack holds each in turn), or the order's items that cannot
// be read (their index damaged); empty when they can. Asked by TagAllItems
// first, and before a received date is saved on the order, which receives
// them.
std::string ReceivingRefusal(double prefnum);

// "Item Already Received By <name> On <dd/mm/yyyy>" for the received item
// delref of order prefnum with that item code: the user its receipt record
// or its movement names (without the name when neither does).
std::string AlreadyReceivedText(double delref, double prefnum, double itemCode, runtime::Date received);

// The new purchase price of a stock item of that type when amount (in its
// unit) of goods costing cost arrive with a share fee of the order's
// fees, onto stocked (in its unit) at price. Unchanged when nothing is in
// stock or nothing arrives.
double AveragedPurchasePrice(double price, double stocked, double amount, double cost, double fee);
// The stock unit a type is priced in: 1 area, 2 length, 0 pieces.
int StockPriceUnit(int stockType);

}  // namespace didodevo::purchasing
