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

// "" when the row is on the sheet from; else "Order <ORDER> Is Now On
// Running Sheet <RUNREF> - Not Changed" ("Item <DELREF> ..."), or "...
// Is No Longer On Running Sheet <from>" when it is on none.
std::string MovedOffText(xbase::DataServer& row, SheetRow kind, double from);

// Takes the rows (record numbers of orders or items) of the page of sheet
// from off it: RUNREF and PACKREF 0, each row under its own lock.
// Delivered rows are refused, one message each, and so is a row that is no
// longer on sheet from when held (MovedOffText); a held row is skipped
// after its warning. The number of rows taken off.
int RemoveFromSheet(peldll::dbServerData& rows, SheetRow kind, const std::vector<uint32_t>& recnos, double from);

// Moves the rows of the page of sheet from to the sheet target: RUNREF =
// target, PACKREF 0 and the target's next sequence (an order's PACKREF, an
// item's RUNSEQ) taken under the target's lock. Each row is judged as
// held: delivered, or no longer on sheet from (MovedOffText), it stays,
// told. A target not on file moves nothing ("Running Sheet <n> Not On
// File"). The number of rows moved.
int TransferToSheet(peldll::dbServerData& rows, SheetRow kind, const std::vector<uint32_t>& recnos, double from,
                    double target);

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
