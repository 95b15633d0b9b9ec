#pragma once
// What a running sheet's orders and items pages change: removing rows from
// the sheet, moving them to another sheet, the sheet's totals and value. A
// delivered row is neither moved nor removed. A move is refused when the
// target sheet is not on file; a moved row takes the target's next
// sequence, so that it does not collide with the rows already there.
#include <cstdint>
#include <string>
#include <vector>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/runningsheet.h"

namespace didodevo::delivery {

enum class SheetRow { kOrder, kItem };

// "Order <ORDER> Already Delivered on <DELDATE>" (an item is named by its
// order number too); "" when the row is not delivered.
std::string DeliveredText(xbase::DataServer& row, SheetRow kind);

// Takes the rows (record numbers of orders or items) off their sheet:
// RUNREF and PACKREF 0, each row under its own lock. Delivered rows are
// refused, one message each; a held row is skipped after its warning.
// The number of rows taken off.
int RemoveFromSheet(peldll::dbServerData& rows, SheetRow kind, const std::vector<uint32_t>& recnos);

// Moves the rows to the sheet target: RUNREF = target, PACKREF 0 and the
// target's next sequence (an order's PACKREF, an item's RUNSEQ) taken
// under the target's lock. A target not on file moves nothing
// ("Running Sheet <n> Not On File"). The number of rows moved.
int TransferToSheet(peldll::dbServerData& rows, SheetRow kind, const std::vector<uint32_t>& recnos, double target);

// Quantity and weight of the sheet's orders (their delivery pieces and
// the weight of their items), as Recalculate stores them.
struct SheetTotals {
  double quantity = 0;
  double weight = 0;
};
SheetTotals SheetTotalsOf(double sheet);
// Stores those totals in the sheet record at recno; false when held.
bool RecalculateSheet(didodevo::RUNNINGSHEET& sheets, uint32_t recno);

// COST + STAX + DELIVCHG over the sheet's orders.
double RUNNINGSHEETTOTAL(double sheet);
// "Running Sheet Total Value = " and the total in "$999,999,999.99".
std::string SheetTotalText(double total);

// True when a running sheet with that reference is on file.
bool SheetOnFile(double sheet);

}  // namespace didodevo::delivery
