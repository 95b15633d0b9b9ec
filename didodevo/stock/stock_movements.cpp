/*
 * Posts stock movements together with the quantities they change, each save inside one
 * ScopedChange that is committed only when its steps have succeeded. PostSize and PostItem work
 * within a change they are given and never commit it; the public functions open the tables, then
 * begin and commit the change or leave that to one another. Sizes are posted through the store's
 * RECORDADD, while a whole item has its movement filled field by field and its QUANTITY set here.
 * Both lock the parent record before appending the movement.
 */
#include "didodevo/stock/stock_movements.h"

#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

namespace {

// One movement of a size in change, through store (its sizes and ledger):
// one store for every line of a save, so that a size taken twice is held
// once. False when the change has ended.
bool PostSize(pel3dll::ScopedChange& change, didodevo::STOREBASE& store, int moveType, const didodevo::Movement& m) {
  didodevo::STOCKSIZE& sizes = store.sizes();
  if (!sizes.setOrder("ITEMCODE") || !sizes.seek(runtime::Value(m.itemCode)) || sizes.eof()) {
    change.fail(
        xbase::Status::Error("Stock Size Not Found - Item Code : " + runtime::AllTrim(runtime::Str(m.itemCode, 6))));
    return false;
  }
  // The size first: a refused lock leaves no movement behind.
  if (change.lock(sizes, pel3dll::Rank::kHeader) == 0) return false;
  if (change.append(store, pel3dll::Rank::kDetail) == 0) return false;
  // The change is handed on so that what the posting writes stands or falls with the lock and the
  // append above.
  if (!store.RECORDADD(moveType, m, didodevo::CurrentPayNo(), &change)) {
    // A change that has already ended keeps its own reason; this one is given only while it is
    // still live.
    if (change) change.fail(xbase::Status::Error("Stock Movement Not Posted"));
    return false;
  }
  return static_cast<bool>(change);
}

// One movement of a whole stock item in change: the item locked first.
bool PostItem(pel3dll::ScopedChange& change, didodevo::STOCKLOOKUP& stock, didodevo::STORE& store, int moveType,
              const didodevo::Movement& m) {
  if (!stock.seek(runtime::Value(m.productRef)) || stock.eof()) {
    change.fail(xbase::Status::Error("Stock Item " + runtime::NTrim(m.productRef) + " Not Found"));
    return false;
  }
  const uint32_t item = change.lock(stock, pel3dll::Rank::kHeader);
  if (item == 0) return false;
  const uint32_t move = change.append(store, pel3dll::Rank::kDetail);
  if (move == 0) return false;
  const runtime::Date today = runtime::Date::Today();
  // Only a take may carry its own date: a cut dated last week is still written with today's. The
  // time follows from the date chosen here, and m.time is not read.
  const runtime::Date date = (moveType == didodevo::kMoveTake && !m.date.isBlank()) ? m.date : today;
  const std::string time = date != today ? "23:59:00" : didodevo::TimeOfDay();
  const std::pair<const char*, runtime::Value> values[] = {
      {"PAY_NO", runtime::Value(didodevo::CurrentPayNo())},
      {"MOVEDATE", runtime::Value(date)},
      {"MOVETIME", runtime::Value(time)},
      {"PRODUCTREF", runtime::Value(m.productRef)},
      {"ITEMCODE", runtime::Value(0.0)},
      {"MOVETYPE", runtime::Value(static_cast<double>(moveType))},
      {"STATIONREF", runtime::Value(m.stationRef)},
      {"QUANTITY", runtime::Value(m.quantity)},
      {"STOCKRATE", runtime::Value(m.stockRate)},
      {"ORDER", runtime::Value(m.order)},
      {"PREFNUM", runtime::Value(0.0)},
      {"PRODBATCH", runtime::Value(m.prodBatch)},
  };
  for (const auto& [field, value] : values) {
    if (!change.put(store, move, field, value)) return false;
  }
  (void)stock.goTo(item);
  // Read only now, under the lock and back on the item's record, so that the sum starts from the
  // quantity as it stands.
  const runtime::Value held = stock.fieldGet("QUANTITY");
  // With 50 held, a take of 8 leaves 8 and any other movement of 8 leaves 42. A held value that is
  // no number counts as 0.
  const double onHand =
      moveType == didodevo::kMoveTake ? m.quantity : (held.isNumber() ? held.number() : 0) - m.quantity;
  return change.put(stock, item, "QUANTITY", runtime::Value(onHand));
}

}  // namespace

bool PostSizeMovement(int moveType, const didodevo::Movement& m) {
  didodevo::STOREBASE store;
  didodevo::STOCKSIZE& sizes = store.sizes();
  if (!store.isOpen() || !sizes.isOpen()) return false;
  // Checked before a change is begun, so an unknown size ends in a warning alone. PostSize seeks
  // again, since it must stand on the record it locks.
  if (m.itemCode == 0 || !sizes.setOrder("ITEMCODE") || !sizes.seek(runtime::Value(m.itemCode)) || sizes.eof()) {
    pel2dll::WarningMessage("Stock Size Not Found - Item Code : " + runtime::AllTrim(runtime::Str(m.itemCode, 6)));
    return false;
  }
  pel2dll::ScopedChange change;
  return PostSize(change, store, moveType, m) && change.commit();
}

bool AdjustSizeQuantity(double productRef, double itemCode, double quantity) {
  didodevo::Movement m;
  m.productRef = productRef;
  m.itemCode = itemCode;
  m.quantity = quantity;
  return PostSizeMovement(didodevo::kMoveTake, m);
}

bool RecordBreakage(double itemCode, double quantity) {
  if (quantity == 0) return true;
  didodevo::Movement m;
  m.itemCode = itemCode;
  m.quantity = quantity;
  didodevo::STOCKSIZE sizes;
  // These lookups only fill in the product reference and the price. When one fails the posting is
  // still tried, and its own check of the size decides.
  if (sizes.isOpen() && itemCode != 0 && sizes.setOrder("ITEMCODE") && sizes.seek(runtime::Value(itemCode)) &&
      !sizes.eof()) {
    const runtime::Value ref = sizes.fieldGet("PRODUCTREF");
    m.productRef = ref.isNumber() ? ref.number() : 0;
    didodevo::STOCKLOOKUP stock;
    if (stock.isOpen() && stock.seek(runtime::Value(m.productRef)) && !stock.eof()) {
      const runtime::Value rate = stock.fieldGet("PURCHASE");
      m.stockRate = rate.isNumber() ? rate.number() : 0;
    }
  }
  // An unknown size is refused (and told) by the posting.
  return PostSizeMovement(didodevo::kMoveBreak, m);
}

bool PostItemMovement(int moveType, const didodevo::Movement& m) {
  didodevo::STOCKLOOKUP stock;
  didodevo::STORE store;
  if (!stock.isOpen() || !store.isOpen()) return false;
  if (!stock.seek(runtime::Value(m.productRef)) || stock.eof()) return false;
  pel2dll::ScopedChange change;
  return PostItem(change, stock, store, moveType, m) && change.commit();
}

bool AdjustItemQuantity(double productRef, double quantity) {
  didodevo::STOCKLOOKUP stock;
  if (!stock.isOpen() || !stock.seek(runtime::Value(productRef)) || stock.eof()) return false;
  didodevo::Movement m;
  m.productRef = productRef;
  m.quantity = quantity;
  const runtime::Value rate = stock.fieldGet("PURCHASE");
  // Read here because PostItemMovement writes the rate the movement carries and does not look one
  // up.
  m.stockRate = rate.isNumber() ? rate.number() : 0;
  return PostItemMovement(didodevo::kMoveTake, m);
}

// Works in two passes: the lines are first checked and turned into movements with nothing written,
// then all are posted in one change. Lines already saved are skipped, so a second call with the
// same lines posts only the rest. The answer 0 covers both nothing to post and a refused save.
int SaveStockTake(std::vector<StockTakeLine>& lines, int moveType, double stationRef, runtime::Date date) {
  didodevo::STOCKLOOKUP stock;
  didodevo::STOCKSIZE sizes;
  if (!stock.isOpen() || !sizes.isOpen() || !sizes.setOrder("ITEMCODE")) return 0;
  // The lines to post, and their movements; an unknown size is told and
  // stays unsaved before anything is written.
  std::vector<std::pair<StockTakeLine*, didodevo::Movement>> posts;
  for (StockTakeLine& line : lines) {
    if (line.saved || line.productRef == 0) continue;
    didodevo::Movement m;
    m.productRef = line.productRef;
    m.itemCode = line.itemCode;
    m.stationRef = stationRef;
    m.quantity = line.quantity;
    m.date = moveType == didodevo::kMoveTake ? date : runtime::Date::Today();
    // This time is for the sizes; PostItem works out the same one for itself.
    if (moveType == didodevo::kMoveTake && !date.isBlank() && date != runtime::Date::Today()) m.time = "23:59:00";
    if (stock.seek(runtime::Value(line.productRef)) && !stock.eof()) {
      const runtime::Value rate = stock.fieldGet("PURCHASE");
      m.stockRate = rate.isNumber() ? rate.number() : 0;
    } else if (line.itemCode == 0) {
      continue;  // a whole item that is not there has nothing to count
    }
    if (line.itemCode != 0 && (!sizes.seek(runtime::Value(line.itemCode)) || sizes.eof())) {
      pel2dll::WarningMessage("Stock Item " + runtime::AllTrim(runtime::Str(line.itemCode, 6)) + " Not Found");
      continue;
    }
    // The pointer leads into the caller's vector, which must not grow or shrink until the saved
    // marks are set below.
    posts.emplace_back(&line, m);
  }
  if (posts.empty()) return 0;
  // Every line of the save is one change: a kill or a refusal leaves all
  // of them saved or none, so a save entered again takes each sheet once.
  didodevo::STOREBASE store;
  if (!store.isOpen() || !store.sizes().isOpen()) return 0;
  pel2dll::ScopedChange change;
  for (auto& [line, m] : posts) {
    // Item code 0 means a whole item, whose quantity is kept in the stock table; any other code is
    // a size.
    const bool posted =
        line->itemCode == 0 ? PostItem(change, stock, store, moveType, m) : PostSize(change, store, moveType, m);
    if (!posted) return 0;
  }
  if (!change.commit()) return 0;
  // Marked only after the commit, so that a refused save leaves these lines open to be posted
  // again.
  for (auto& post : posts) post.first->saved = true;
  return static_cast<int>(posts.size());
}

}  // namespace didodevo::stock
