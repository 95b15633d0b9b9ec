/*
 * Finds an item's balance on a date by walking its ledger rows, and formats thicknesses and bar
 * codes. Both balance readers go through ItemRows and stop at the first row past the date, so they
 * rely on the ITEM order giving an item's rows by date. The walk moves the caller's ledger, whose
 * order and current record are not put back.
 */
#include "didodevo/stock/stock_balances.h"

#include "didodevo/data/column_number.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

namespace {

// Visits the item's rows in date order until visit answers false.
template <class Visit>
void ItemRows(didodevo::STOCKLEVEL& ledger, double itemCode, Visit visit) {
  if (!ledger.isOpen() || !ledger.setOrder("ITEM")) return;
  const std::string key = runtime::Str(itemCode, 6);
  for (bool on = ledger.seek(runtime::Value(key)); on && !ledger.eof(); on = ledger.skip(1)) {
    // Compared as the same six-character text the seek used, so the walk ends at the next item.
    if (runtime::Str(Num(ledger, "ITEMCODE"), 6) != key) break;
    if (!visit()) break;
  }
}

}  // namespace

LevelOn StoredLevelOn(didodevo::STOCKLEVEL& ledger, runtime::Date date, double itemCode, bool takesOnly,
                      bool allowNegative) {
  LevelOn on;
  ItemRows(ledger, itemCode, [&] {
    if (ledger.fieldGet("LEVELDATE").date() > date) return false;
    if (takesOnly && Num(ledger, "MOVETYPE") != didodevo::kMoveTake) return true;
    // Each later row overwrites the one before, so the latest within the date stands.
    on.found = true;
    on.balance = Num(ledger, "STOCKBAL");
    on.price = Num(ledger, "STOCKPRICE");
    return true;
  });
  if (on.balance < 0 && !allowNegative) on.balance = 0;
  return on;
}

double CarriedBalanceOn(didodevo::STOCKLEVEL& ledger, runtime::Date date, double itemCode) {
  double balance = 0;
  bool any = false;
  ItemRows(ledger, itemCode, [&] {
    if (ledger.fieldGet("LEVELDATE").date() > date) return false;
    didodevo::LevelRow row = ledger.Row();
    // Only the local row is changed, so the carried balance never reaches the table. The first row
    // keeps its own opening balance; after a close of 40 the next opens on 40.
    if (any && row.moveType != didodevo::kMoveTake) row.openBal = balance;
    balance = didodevo::LevelBalance(row);
    any = true;
    return true;
  });
  return balance;
}

std::string ThickText(double thick) { return runtime::Str(thick, 5, 2) + " mm"; }

std::string StockBarcode(double productRef, double itemCode) {
  return runtime::StrZero(productRef, 4) + runtime::StrZero(itemCode, 6);
}

}  // namespace didodevo::stock
