#include "didodevo/stock/stock_movements.h"

#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/date.h"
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

bool AdjustItemQuantity(double productRef, double quantity) {
  didodevo::STOCKLOOKUP stock;
  didodevo::STORE store;
  if (!stock.isOpen() || !store.isOpen()) return false;
  if (!stock.seek(runtime::Value(productRef)) || stock.eof()) return false;
  pel2dll::ScopedChange change;
  const uint32_t item = change.lock(stock, pel3dll::Rank::kHeader);
  if (item == 0) return false;
  const uint32_t move = change.append(store, pel3dll::Rank::kDetail);
  if (move == 0) return false;
  const runtime::Value rate = stock.fieldGet("PURCHASE");
  const std::pair<const char*, runtime::Value> values[] = {
      {"PAY_NO", runtime::Value(didodevo::CurrentPayNo())},
      {"MOVEDATE", runtime::Value(runtime::Date::Today())},
      {"MOVETIME", runtime::Value(didodevo::TimeOfDay())},
      {"PRODUCTREF", runtime::Value(productRef)},
      {"ITEMCODE", runtime::Value(0.0)},
      {"MOVETYPE", runtime::Value(static_cast<double>(didodevo::kMoveTake))},
      {"STATIONREF", runtime::Value(0.0)},
      {"QUANTITY", runtime::Value(quantity)},
      {"STOCKRATE", rate.isNumber() ? rate : runtime::Value(0.0)},
      {"ORDER", runtime::Value(0.0)},
      {"PREFNUM", runtime::Value(0.0)},
      {"PRODBATCH", runtime::Value(0.0)},
  };
  for (const auto& [field, value] : values) {
    if (!change.put(store, move, field, value)) return false;
  }
  if (!change.put(stock, item, "QUANTITY", runtime::Value(quantity))) return false;
  return change.commit();
}

}  // namespace stock
