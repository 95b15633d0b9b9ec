#pragma once
// The movements of a stock size, each one change of several records: the
// size is locked first, then the movement is appended, filled and posted
// into the daily stock-level ledger, which sets the size's quantity; all of
// it is saved or none of it (nothing appended stays behind a refused lock).
#include <string>
#include <vector>

#include "didodevo/data/stock/store.h"

namespace didodevo::stock {

// One movement of the size m.itemCode (of stock item m.productRef). False,
// told, when the size is unknown (a movement always names a size), a lock
// is refused, or the posting fails.
bool PostSizeMovement(int moveType, const didodevo::Movement& m);

// A changed quantity in stock: a stock-take movement of today holding the
// counted quantity, so that the ledger and the size agree from then on.
bool AdjustSizeQuantity(double productRef, double itemCode, double quantity);

// A breakage of the size itemCode: a movement of type 16 of today at its
// stock item's purchase price, holding the quantity as entered, posted
// through the ledger, which lowers the size's quantity in stock (never
// below 0). A quantity of 0 records nothing and is no failure.
bool RecordBreakage(double itemCode, double quantity);

// A movement of a whole stock item (one without sizes, item code 0): a
// take (4) sets the item's QUANTITY to the quantity, a cut (8) takes it
// off; the movement and the item are written together or not at all, the
// item locked first. A take dated other than today is timed "23:59:00".
bool PostItemMovement(int moveType, const didodevo::Movement& m);
// A changed quantity on hand of a whole stock item: a take of today at the
// item's purchase price.
bool AdjustItemQuantity(double productRef, double quantity);

// One line of a stock take (or of cutting usage): a size (itemCode) or a
// whole stock item (itemCode 0) and the quantity counted (or used).
struct StockTakeLine {
  double productRef = 0;
  std::string stock;
  double height = 0, width = 0;
  double quantity = 0;
  bool saved = false;
  double itemCode = 0;
};
// Saves every unsaved line with a stock reference as one movement of
// moveType (4 take, 8 cut) at the item's purchase price, dated `date` (a
// cut: today), and marks it saved, all of them in one change: a refused
// lock or write (told) saves none. A line whose size is missing ("Stock
// Item <code> Not Found") is told and stays unsaved, and the rest go on.
// The number of lines saved.
int SaveStockTake(std::vector<StockTakeLine>& lines, int moveType, double stationRef, runtime::Date date);

}  // namespace didodevo::stock
