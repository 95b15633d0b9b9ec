#include "didodevo/stock/stock_movements.h"

#include "didodevo/data/stock/stock_level.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace stock {

bool PostSizeMovement(int moveType, const didodevo::Movement& m) {
  didodevo::STOREBASE store;
  didodevo::STOCKSIZE& sizes = store.sizes();
  if (!store.isOpen() || !sizes.isOpen()) return false;
  if (m.itemCode == 0 || !sizes.setOrder("ITEMCODE") || !sizes.seek(runtime::Value(m.itemCode)) || sizes.eof()) {
    pel2dll::WarningMessage("Stock Size Not Found - Item Code : " + runtime::AllTrim(runtime::Str(m.itemCode, 6)));
    return false;
  }
  pel2dll::ScopedChange change;
  // The size first: a refused lock leaves no movement behind.
  if (change.lock(sizes, pel3dll::Rank::kHeader) == 0) return false;
  if (change.append(store, pel3dll::Rank::kDetail) == 0) return false;
  if (!store.RECORDADD(moveType, m, didodevo::CurrentPayNo(), &change)) {
    if (change) change.fail(xbase::Status::Error("Stock Movement Not Posted"));
    return false;
  }
  return change.commit();
}

bool AdjustSizeQuantity(double productRef, double itemCode, double quantity) {
  didodevo::Movement m;
  m.productRef = productRef;
  m.itemCode = itemCode;
  m.quantity = quantity;
  return PostSizeMovement(didodevo::kMoveTake, m);
}

}  // namespace stock
