#pragma once
// The movements of a stock size, each one change of several records: the
// size is locked first, then the movement is appended, filled and posted
// into the daily stock-level ledger, which sets the size's quantity; all of
// it is saved or none of it (nothing appended stays behind a refused lock).
#include "didodevo/data/stock/store.h"

namespace stock {

// One movement of the size m.itemCode (of stock item m.productRef). False,
// told, when the size is unknown (a movement always names a size), a lock
// is refused, or the posting fails.
bool PostSizeMovement(int moveType, const didodevo::Movement& m);

// A changed quantity in stock: a stock-take movement of today holding the
// counted quantity, so that the ledger and the size agree from then on.
bool AdjustSizeQuantity(double productRef, double itemCode, double quantity);

// A changed quantity on hand of a whole stock item (one without sizes):
// the item's QUANTITY and a stock-take movement of today with no item
// code, at the item's purchase price, written together or not at all.
bool AdjustItemQuantity(double productRef, double quantity);

}  // namespace stock
