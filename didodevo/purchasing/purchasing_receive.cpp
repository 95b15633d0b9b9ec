#include "didodevo/purchasing/purchasing_receive.h"

#include <algorithm>
#include <map>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/po_receipt.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/purchasing/purchase_order_rules.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

namespace {

bool AdjustPrice() {
  GCP gcp;
  if (!gcp.isOpen() || gcp.eof()) return false;
  const runtime::Value v = gcp.fieldGet("STOCKPRICE");
  return v.isLogic() && v.logic();
}

// One size's holding in the item's price unit.
double UnitsOf(int unit, double quantity, double height, double width, double length) {
  switch (unit) {
    case 1:
      return quantity * StockSizeArea(height, width);
    case 2:
      return quantity * (length != 0 ? length : height) / 1000;
    default:
      return quantity;
  }
}

std::string Why(const pel3dll::ScopedChange& change) {
  const std::string why = change.failure().message();
  return why.empty() ? std::string("Unable to Update Stock") : why;
}

}  // namespace

int StockPriceUnit(int stockType) {
  switch (stockType) {
    case 1:
    case 11:
    case 12:
      return 1;
    case 4:
      return 2;
    default:
      return 0;
  }
}

double AveragedPurchasePrice(double price, double stocked, double amount, double cost, double fee) {
  if (stocked <= 0 || amount <= 0) return price;
  return runtime::Round((stocked * price + cost + fee) / (stocked + amount), 2);
}

namespace {

// The tables one receipt or one order's receipts work on; every table the
// change holds records of outlives it.
struct ReceiveTables {
  PITEMS items;
  PURCHASEORDER order;
  STOREBASE store;
  STOCKLOOKUP stock;
  PORECEIPT receipts;
  bool adjust = AdjustPrice();
  runtime::Date date;  // the received date the user sees on the item and the order
  // The day the receipt is made, which its movement and ledger row carry:
  // a stock take since an earlier received date stands on its count, and
  // a movement dated before it would vanish into the take's row.
  runtime::Date today = runtime::Date::Today();

  // Every table a receipt reads or writes, asked of change before anything
  // is decided: one another workstation holds is refused naming it, never
  // read as empty (an item not found, a price not averaged, no stock size).
  bool Usable(pel3dll::ScopedChange& change) {
    GCP settings;
    for (const pel3dll::TableRef t :
         {pel3dll::TableRef(items), pel3dll::TableRef(order), pel3dll::TableRef(store),
          pel3dll::TableRef(store.sizes()), pel3dll::TableRef(store.level()), pel3dll::TableRef(stock),
          pel3dll::TableRef(receipts), pel3dll::TableRef(settings)})
      if (!change.reads(t)) return false;
    return true;
  }
};

// A column an older receipt file lacks is left out, never refused.
void PutIfThere(pel3dll::ScopedChange& change, PORECEIPT& t, uint32_t rec, const char* field, const runtime::Value& v) {
  if (t.fieldPos(field) > 0) (void)change.put(t, rec, field, v);
}

// The stock item's value per unit of the price it has now: unrounded, as
// the latest receipt of the item that still stands set it, while that price
// is the one it set; else the price itself (set by hand, by a reversal, or
// by an older version that kept no unrounded price). A price re-averaged
// from this keeps the stock's value, not the rounded price's.
double ValuePerUnit(PORECEIPT& receipts, double productRef, double price) {
  if (productRef == 0 || !receipts.isOpen() || receipts.fieldPos("AVGPRICE") <= 0) return price;
  double exact = price;
  const int order = receipts.orderNumber();
  (void)receipts.setOrder(0);
  for (bool on = receipts.goBottom(); on && !receipts.bof() && !receipts.eof(); on = receipts.skip(-1)) {
    if (receipts.deleted() || Num(receipts, "PRODUCTREF") != productRef || DateOf(receipts, "RECDATE").isBlank())
      continue;
    const double avg = Num(receipts, "AVGPRICE");
    if (avg > 0 && Num(receipts, "NEWPRICE") == price && runtime::Round(avg, 2) == price) exact = avg;
    break;
  }
  (void)receipts.setOrder(order);
  return exact;
}

// The receipt record of item delref that still stands (the last one), or 0.
uint32_t StandingReceipt(PORECEIPT& receipts, double delref) {
  if (delref == 0 || !receipts.isOpen() || !receipts.setOrder("DELREF") ||
      !receipts.seek(runtime::Value(delref), false, /*last=*/true))
    return 0;
  return DateOf(receipts, "RECDATE").isBlank() ? 0 : receipts.recNo();
}

enum class Outcome { kDone, kAlready, kNotReceived, kRefused, kEnded };

// What one item's receipt (or reversal) was decided on, its records held.
struct Plan {
  uint32_t item = 0, sizeRec = 0, stockRec = 0, standing = 0;
  double prefnum = 0, itemCode = 0, quant = 0, productRef = 0, delref = 0, fee = 0;
  double stocked = 0;    // what the movement takes in (out, reversing)
  double stockCode = 0;  // the size it moves (the item's own, but see ReceivedInto)
  uint32_t stockAt = 0;  // that size's record
  bool reverse = false, adjust = false;
};

// Where the receipt of item itemRec (received, of order prefnum, of stock
// item productRef on size itemCode) put its stock, and how much: read from
// the order's own movements into the stock item's sizes, less the
// quantities of its other received items on each. The item's own size
// when that leaves some of the order's stock on it; else the one size of
// the order's movements that its received items do not account for (an
// older version let a received item's size be changed); the item as it
// says when the order has no movement to go by (a folder whose receipts
// kept none).
// False when a walk failed (the change ended).
bool ReceivedInto(pel3dll::ScopedChange& change, double prefnum, double productRef, double itemCode, uint32_t itemRec,
                  double quant, double* code, double* in) {
  *code = itemCode;
  *in = quant;
  STORE moves;
  if (!change.reads(moves) || !moves.isOpen()) return static_cast<bool>(change);
  std::map<double, double> net;  // the order's movements in, by size
  const auto walk = [&](const char* tag, const std::string& key, const char* column, double value) {
    if (!moves.setOrder(tag)) return;
    (void)moves.seek(runtime::Value(key), true);
    for (; !moves.eof() && Num(moves, column) == value; (void)moves.skip(1))
      if (!moves.deleted() && Num(moves, "PREFNUM") == prefnum) net[Num(moves, "ITEMCODE")] += Num(moves, "QUANTITY");
  };
  if (productRef != 0) {
    walk("STOCKIN", runtime::Str(productRef, 4), "PRODUCTREF", productRef);
  } else {
    walk("STOCKITEMI", runtime::Str(itemCode, 6), "ITEMCODE", itemCode);
  }
  if (!change.walked(moves)) return false;
  if (net.empty()) return true;
  PITEMS others;
  if (others.isOpen() && others.setOrder("IPREFNUM") && others.seek(runtime::Value(prefnum))) {
    for (; !others.eof() && Num(others, "PREFNUM") == prefnum; (void)others.skip(1))
      if (others.recNo() != itemRec && !others.deleted() && !DateOf(others, "RECDATE").isBlank() &&
          net.count(Num(others, "ITEMCODE")))
        net[Num(others, "ITEMCODE")] -= Num(others, "QUANT");
  }
  if (!change.walked(others)) return false;
  const auto own = net.find(itemCode);
  if (own != net.end() && own->second > 0) {
    *in = own->second;
    return true;
  }
  // Nothing of the order's left on its own size (another received item of
  // the order accounts for it, or none came in there).
  int unexplained = 0;
  for (const auto& [size, left] : net) {
    if (size == itemCode || left <= 0) continue;
    ++unexplained;
    *code = size;
    *in = left;
  }
  if (unexplained != 1) {
    *code = itemCode;
    *in = own != net.end() ? 0 : quant;
  }
  return true;
}

// Takes the item's records into change and decides under their locks.
// kRefused leaves the change going with nothing of the item written;
// kEnded means the change ended (a lock refused).
Outcome Take(pel3dll::ScopedChange& change, ReceiveTables& t, uint32_t itemRec, ReceiptAct act, std::string* why,
             Plan* plan) {
  PITEMS& items = t.items;
  if (!t.Usable(change)) return Outcome::kEnded;
  if (!items.isOpen() || !items.goTo(itemRec) || items.eof() || items.deleted()) {
    *why = "Purchase Order Item Not Found";
    return Outcome::kRefused;
  }
  // The item is taken first and read under its lock: a receipt a crash left
  // half made is rolled back by that lock (the engine's journal), so the
  // act is decided on the item as it stands.
  Plan p;
  p.item = change.lock(items, itemRec, pel3dll::Rank::kItem);
  if (!change) return Outcome::kEnded;
  if (items.deleted()) {
    *why = "Purchase Order Item Not Found";
    return Outcome::kRefused;
  }
  p.prefnum = Num(items, "PREFNUM");
  p.itemCode = Num(items, "ITEMCODE");
  p.quant = Num(items, "QUANT");
  p.productRef = Num(items, "PRODUCTREF");
  p.delref = Num(items, "DELREF");
  const runtime::Date received = DateOf(items, "RECDATE");
  p.reverse = act == ReceiptAct::kReverse;
  if (!p.reverse && !received.isBlank()) {
    *why = AlreadyReceivedText(p.delref, p.prefnum, p.itemCode, received);
    return Outcome::kAlready;
  }
  if (p.reverse && received.isBlank()) {
    *why = "Item Not Received - Nothing To Reverse";
    return Outcome::kNotReceived;
  }

  PURCHASEORDER& order = t.order;
  const bool haveOrder = order.isOpen() && order.setOrder("PPREFNUM") && order.seek(runtime::Value(p.prefnum));
  if (haveOrder && !MayChangePurchaseOrder(order)) {
    *why = "Purchase Order " + runtime::NTrim(p.prefnum) + " Is Printed";
    return Outcome::kRefused;
  }
  p.fee = haveOrder ? order.FEESPERCENTAGE(Num(items, "CREDIT")) : 0;

  STOCKSIZE& sizes = t.store.sizes();
  if (p.itemCode != 0) {
    if (!sizes.isOpen() || !sizes.setOrder("ITEMCODE") || !sizes.seek(runtime::Value(p.itemCode))) {
      if (!change.walked(sizes)) return Outcome::kEnded;
      *why = "Stock Item Code " + runtime::NTrim(p.itemCode) + " Not Found - Stock Not Updated";
      return Outcome::kRefused;
    }
    p.sizeRec = sizes.recNo();
  }
  p.stocked = p.quant;
  p.stockCode = p.itemCode;
  p.stockAt = p.sizeRec;
  if (p.reverse && p.itemCode != 0) {
    if (!ReceivedInto(change, p.prefnum, p.productRef, p.itemCode, itemRec, p.quant, &p.stockCode, &p.stocked))
      return Outcome::kEnded;
    if (p.stockCode != p.itemCode) {
      if (!sizes.setOrder("ITEMCODE") || !sizes.seek(runtime::Value(p.stockCode))) {
        if (!change.walked(sizes)) return Outcome::kEnded;
        p.stockCode = p.itemCode;  // that size is gone: the item's own
        p.stocked = p.quant;
      } else {
        p.stockAt = sizes.recNo();
      }
    }
    (void)sizes.goTo(p.sizeRec);
    (void)items.goTo(itemRec);
  }
  p.adjust = p.itemCode != 0 && t.adjust;

  // The stock item: its price moves, or its on-order quantity for an item
  // without a size.
  STOCKLOOKUP& stock = t.stock;
  if (p.productRef != 0 && (p.adjust || p.itemCode == 0) && stock.isOpen()) {
    if (stock.seek(runtime::Value(p.productRef))) {
      p.stockRec = change.lock(stock, pel3dll::Rank::kHeader);
    } else if (!change.walked(stock)) {
      return Outcome::kEnded;
    }
  }
  if (p.sizeRec != 0) {
    (void)change.lock(sizes, p.sizeRec, pel3dll::Rank::kHeader);
    if (p.stockAt != p.sizeRec) (void)change.lock(sizes, p.stockAt, pel3dll::Rank::kHeader);
    // The ledger row the movement will post into, taken with the rest
    // before anything is written.
    STOCKLEVEL& level = t.store.level();
    const uint32_t row = level.isOpen() ? level.POSTINGROW(p.stockCode, kMoveIn, t.today) : 0;
    if (row != 0) (void)change.lock(level, row, pel3dll::Rank::kItem);
  }
  p.standing = p.reverse ? StandingReceipt(t.receipts, p.delref) : 0;
  if (p.standing != 0) (void)change.lock(t.receipts, p.standing, pel3dll::Rank::kDetail);
  if (!change) return Outcome::kEnded;
  *plan = p;
  return Outcome::kDone;
}

// Writes what plan decided. kEnded when a write failed (the change ended).
Outcome Apply(pel3dll::ScopedChange& change, ReceiveTables& t, const Plan& plan, runtime::Date date) {
  PITEMS& items = t.items;
  STOCKSIZE& sizes = t.store.sizes();
  STOCKLOOKUP& stock = t.stock;
  PORECEIPT& receipts = t.receipts;
  const uint32_t item = plan.item, sizeRec = plan.sizeRec, stockRec = plan.stockRec, standing = plan.standing;
  const double prefnum = plan.prefnum, quant = plan.quant, productRef = plan.productRef;
  const double delref = plan.delref, fee = plan.fee;
  const bool reverse = plan.reverse, adjust = plan.adjust;
  const double moved = reverse ? -quant : quant;
  if (stockRec != 0) (void)stock.goTo(stockRec);
  if (sizeRec != 0) (void)sizes.goTo(sizeRec);
  double price = stockRec != 0 ? Num(stock, "PURCHASE") : 0;
  const double perUnit = adjust && stockRec != 0 ? ValuePerUnit(receipts, productRef, price) : price;
  if (standing != 0) (void)receipts.goTo(standing);
  (void)items.goTo(item);
  double stocked = 0, amount = 0, cost = 0, after = price, exactAfter = perUnit;
  if (sizeRec != 0) {
    const double onOrder = Num(sizes, "ONORDER");
    (void)change.put(sizes, sizeRec, "ONORDER", std::max(0.0, onOrder - moved));
    if (adjust && stockRec != 0) {
      // The stocked amount of every size of the item, in its price unit,
      // with what this change posted so far written out to be read.
      for (xbase::Table* written : {&sizes.table(), &t.store.level().table()}) {
        const xbase::Status out = written->commit();
        if (!out.ok()) change.fail(out);  // a write refused here ends the change like any
      }
      if (!change) return Outcome::kEnded;
      const int unit = StockPriceUnit(static_cast<int>(Num(stock, "TYPE")));
      ISTOCKSIZE all(productRef);
      for (bool on = all.isOpen() && !all.eof(); on; on = all.skip(1) && !all.eof()) {
        stocked += UnitsOf(unit, Num(all, "QUANTITY"), Num(all, "HEIGHT"), Num(all, "WIDTH"), Num(all, "LENGTH"));
      }
      // A price averaged over part of the stock would be wrong.
      if (!change.walked(all)) return Outcome::kEnded;
      (void)sizes.goTo(sizeRec);
      double next = price;
      if (!reverse) {
        amount = UnitsOf(unit, quant, Num(sizes, "HEIGHT"), Num(sizes, "WIDTH"), Num(sizes, "LENGTH"));
        const double metres = Num(items, "METRES");
        cost = runtime::Round(Num(items, "UCOST") * (metres != 0 ? metres : quant) + fee, 2);
        // From the stock's value, not its rounded price.
        if (stocked > 0 && amount > 0) {
          exactAfter = (stocked * perUnit + cost) / (stocked + amount);
          next = runtime::Round(exactAfter, 2);
        }
        // Onto no stock the price stays: the receipt has no share in it.
        if (stocked <= 0) amount = cost = 0;
      } else if (standing != 0 && receipts.fieldPos("AMOUNT") <= 0) {
        next = Num(receipts, "PURCHASE");  // kept by an older version: its price before
      } else if (standing != 0 && Num(receipts, "AMOUNT") > 0) {
        // Nothing moved the price since the receipt: the price before it
        // comes back as it was. Otherwise its share is taken out of the
        // average of what is stocked now, so the receipts that remain keep
        // theirs; with less in stock than it brought there is no average
        // to take it from, and the price stays.
        if (receipts.fieldPos("NEWPRICE") > 0 && Num(receipts, "NEWPRICE") == price) {
          next = Num(receipts, "PURCHASE");
        } else {
          // The stock's value now, less what the receipt brought, over
          // what stays: from the values, not from the rounded price.
          const double gone = Num(receipts, "AMOUNT"), its = Num(receipts, "COST");
          const double rest = stocked - gone;
          const double without = rest > 0 ? runtime::Round((stocked * perUnit - its) / rest, 2) : 0;
          if (without > 0) next = without;
        }
      }
      if (next != price) (void)change.put(stock, stockRec, "PURCHASE", next);
      after = next;
    }
    const uint32_t move = change.append(t.store, pel3dll::Rank::kDetail);
    if (move != 0) {
      (void)sizes.goTo(plan.stockAt);
      Movement m;
      m.productRef = Num(sizes, "PRODUCTREF");
      m.itemCode = plan.stockCode;
      m.quantity = reverse ? -plan.stocked : quant;
      m.stockRate = Num(items, "UCOST");
      m.poNumber = prefnum;
      m.date = t.today;
      (void)change.wrote(t.store.RECORDADD(kMoveIn, m, CurrentPayNo(), &change), t.store);
    }
  } else if (stockRec != 0) {
    (void)change.put(stock, stockRec, "ONORDER", std::max(0.0, Num(stock, "ONORDER") - moved));
  }
  if (reverse) {
    // The receipt is spent (its date cleared): never taken out twice, and
    // no longer one of those a later reversal re-averages through.
    if (standing != 0) (void)change.put(receipts, standing, "RECDATE", runtime::Value(runtime::Date()));
  } else if (amount > 0 || sizeRec == 0) {
    // Kept for a receipt that moved the price (a reversal takes its share
    // out) and for one without a movement (whose PAY_NO tells who).
    const uint32_t kept = change.append(receipts, pel3dll::Rank::kDetail);
    (void)change.put(receipts, kept, "DELREF", delref);
    (void)change.put(receipts, kept, "PRODUCTREF", productRef);
    (void)change.put(receipts, kept, "PURCHASE", price);
    (void)change.put(receipts, kept, "RECDATE", runtime::Value(date));
    PutIfThere(change, receipts, kept, "PAY_NO", runtime::Value(CurrentPayNo()));
    PutIfThere(change, receipts, kept, "AMOUNT", runtime::Value(runtime::Round(amount, 4)));
    PutIfThere(change, receipts, kept, "COST", runtime::Value(cost));
    PutIfThere(change, receipts, kept, "NEWPRICE", runtime::Value(after));
    PutIfThere(change, receipts, kept, "AVGPRICE", runtime::Value(exactAfter));
  }
  (void)change.put(items, item, "RECDATE", runtime::Value(reverse ? runtime::Date() : date));
  return change ? Outcome::kDone : Outcome::kEnded;
}

}  // namespace

std::string AlreadyReceivedText(double delref, double prefnum, double itemCode, runtime::Date received) {
  double payNo = 0;
  PORECEIPT receipts;
  if (StandingReceipt(receipts, delref) != 0 && receipts.fieldPos("PAY_NO") > 0) payNo = Num(receipts, "PAY_NO");
  if (payNo <= 0 && itemCode != 0) {
    // The receipt's movement: the last "In" of the item's code for this
    // order, on or after the received date (the movement carries the day
    // the receipt was made).
    STORE moves;
    const std::string key = runtime::Str(itemCode, 6) + runtime::DTOS(received);
    if (moves.isOpen() && moves.setOrder("STOCKITEMI")) {
      (void)moves.seek(runtime::Value(key), true);  // soft: the first on or after that day
      for (bool on = !moves.eof(); on && !moves.eof(); on = moves.skip(1)) {
        if (Num(moves, "ITEMCODE") != itemCode) break;
        if (Num(moves, "PREFNUM") == prefnum && Num(moves, "QUANTITY") > 0) payNo = Num(moves, "PAY_NO");
      }
    }
  }
  std::string who;
  USERS users;
  if (payNo > 0 && users.isOpen() && users.setOrder("PAY_NO") && users.seek(runtime::Value(payNo)) && !users.eof())
    who = users.USERNAMECOMPOSED();
  if (who.empty() && payNo > 0) who = "User " + runtime::NTrim(payNo);
  return "Item Already Received" + (who.empty() ? std::string() : " By " + who) + " On " + runtime::DTOC(received);
}

namespace {

// Whether every item of order prefnum but the one at record except has a
// received date. The caller holds the order, which every receipt holds.
// Items that cannot all be read are not all received.
bool OthersReceived(double prefnum, uint32_t except) {
  PITEMS items;
  if (!items.isOpen() || !items.setOrder("IPREFNUM") || !items.seek(runtime::Value(prefnum))) return false;
  for (; !items.eof() && Num(items, "PREFNUM") == prefnum; (void)items.skip(1)) {
    if (items.recNo() != except && DateOf(items, "RECDATE").isBlank()) return false;
  }
  return pel3dll::WalkFailureText(items).empty();
}

}  // namespace

ReceiptResult ReceivePurchaseItem(uint32_t itemRec, ReceiptAct act, runtime::Date date) {
  ReceiptResult result;
  if (date.isBlank()) date = runtime::Date::Today();
  ReceiveTables t;
  t.date = date;
  pel3dll::ScopedChange change(nullptr);
  std::string why;
  Plan plan;
  Outcome o = Take(change, t, itemRec, act, &why, &plan);
  // The order is held with its item: whether this receipt takes in its
  // last open item is decided while no other receipt of it can run.
  bool last = false;
  uint32_t head = 0;
  if (o == Outcome::kDone && t.order.isOpen() && t.order.setOrder("PPREFNUM") &&
      t.order.seek(runtime::Value(plan.prefnum))) {
    head = change.lock(t.order, pel3dll::Rank::kHeader);
    if (head == 0) o = Outcome::kEnded;
    last = o == Outcome::kDone && act == ReceiptAct::kReceive && OthersReceived(plan.prefnum, plan.item);
  }
  if (o == Outcome::kDone) o = Apply(change, t, plan, date);
  // An item reversed opens its order again: the order no longer stands
  // received (Tag Order Received stamps it again).
  if (o == Outcome::kDone && act == ReceiptAct::kReverse && head != 0 && t.order.goTo(head) &&
      !DateOf(t.order, "RECDATE").isBlank() && !change.put(t.order, head, "RECDATE", runtime::Value(runtime::Date())))
    o = Outcome::kEnded;
  result.alreadyReceived = o == Outcome::kAlready;
  result.notReceived = o == Outcome::kNotReceived;
  if (o == Outcome::kEnded) why = Why(change);
  if (o != Outcome::kDone) {
    result.refusal = why;
    return result;
  }
  if (!change.commit()) {
    result.refusal = Why(change);
    return result;
  }
  result.done = true;
  result.fullyReceived = last;
  return result;
}

namespace {

// Every open item of the order and the order's stamp in one change. False
// (nothing changed) when any of it is refused; the caller then goes item
// by item.
bool TagInOneChange(double prefnum, const std::vector<uint32_t>& open, runtime::Date date, TagResult* result) {
  ReceiveTables t;
  t.date = date;
  pel3dll::ScopedChange change(nullptr);
  int received = 0, elsewhere = 0;
  // Every record taken before the first write: the change's journal is
  // then made durable once for all of them, not once per item.
  std::vector<Plan> plans;
  for (uint32_t rec : open) {
    std::string why;
    Plan plan;
    const Outcome o = Take(change, t, rec, ReceiptAct::kReceive, &why, &plan);
    if (o == Outcome::kDone) {
      plans.push_back(plan);
    } else if (o == Outcome::kAlready) {
      ++elsewhere;
    } else {
      return false;
    }
  }
  if (!t.order.isOpen() || !t.order.setOrder("PPREFNUM") || !t.order.seek(runtime::Value(prefnum))) return false;
  const uint32_t head = change.lock(t.order, pel3dll::Rank::kHeader);
  if (head == 0) return false;
  for (const Plan& plan : plans) {
    if (Apply(change, t, plan, date) != Outcome::kDone) return false;
    ++received;
  }
  if (!t.order.isOpen() || !t.order.setOrder("PPREFNUM") || !t.order.seek(runtime::Value(prefnum))) return false;
  if (!change.put(t.order, head, "RECDATE", runtime::Value(date)) || !change.commit()) return false;
  result->received = received;
  result->receivedElsewhere = elsewhere;
  result->stamped = true;
  return true;
}

// Every table receiving the items of order prefnum reads or writes usable,
// and its open items into open, read unlocked: why not, when not (empty
// when they are). Items that cannot be read are never taken for none open:
// the order would stand received with nothing received.
std::string Receivable(double prefnum, std::vector<uint32_t>* open) {
  open->clear();
  ReceiveTables t;
  {
    pel3dll::ScopedChange change(nullptr);
    if (!t.Usable(change)) return change.failure().message();
    (void)change.commit();  // nothing held
  }
  PITEMS& items = t.items;
  std::vector<double> codes;
  if (items.isOpen() && items.setOrder("IPREFNUM") && items.seek(runtime::Value(prefnum))) {
    for (; !items.eof() && Num(items, "PREFNUM") == prefnum; (void)items.skip(1)) {
      if (!DateOf(items, "RECDATE").isBlank()) continue;
      open->push_back(items.recNo());
      if (Num(items, "ITEMCODE") != 0) codes.push_back(Num(items, "ITEMCODE"));
    }
  }
  if (std::string why = pel3dll::WalkFailureText(items); !why.empty()) return why;
  // Each open item's stock size found through a sound index.
  STOCKSIZE& sizes = t.store.sizes();
  for (const double code : codes) {
    if (!sizes.isOpen() || !sizes.setOrder("ITEMCODE") || sizes.seek(runtime::Value(code))) continue;
    if (std::string why = pel3dll::WalkFailureText(sizes); !why.empty()) return why;
  }
  return {};
}

}  // namespace

std::string ReceivingRefusal(double prefnum) {
  std::vector<uint32_t> open;
  return Receivable(prefnum, &open);
}

TagResult TagAllItems(double prefnum, runtime::Date date) {
  TagResult result;
  // The open items are chosen by their received date, read unlocked: what a
  // stopped workstation left half made is put back first.
  if (!pel3dll::SetDataPath().empty()) (void)peldll::RecoverDataFolder(pel3dll::SetDataPath());
  PURCHASEORDER order;
  if (!order.isOpen()) {
    result.refused.push_back(pel3dll::NotOpenText(order));
    return result;
  }
  if (!order.setOrder("PPREFNUM") || !order.seek(runtime::Value(prefnum))) {
    const std::string why = pel3dll::WalkFailureText(order);
    if (!why.empty()) result.refused.push_back(why);
    return result;
  }
  if (date.isBlank()) date = DateOf(order, "RECDATE");
  if (date.isBlank()) date = runtime::Date::Today();
  result.date = date;
  if (!MayChangePurchaseOrder(order)) {
    result.refused.push_back("Purchase Order " + runtime::NTrim(prefnum) + " Is Printed");
    return result;
  }
  std::vector<uint32_t> open;
  if (const std::string why = Receivable(prefnum, &open); !why.empty()) {
    result.refused.push_back(why);
    return result;
  }
  PITEMS items;
  // The common case, nothing held elsewhere: the whole order in one change.
  if (TagInOneChange(prefnum, open, date, &result)) return result;
  for (uint32_t rec : open) {
    // Each item is decided again under its lock: one another workstation
    // received meanwhile stays received, never reversed.
    const ReceiptResult r = ReceivePurchaseItem(rec, ReceiptAct::kReceive, date);
    if (r.done) {
      ++result.received;
    } else if (r.alreadyReceived) {
      ++result.receivedElsewhere;
    } else {
      (void)items.goTo(rec);
      result.refused.push_back("Item " + runtime::NTrim(Num(items, "DELREF")) + ": " + r.refusal);
    }
  }
  if (!result.refused.empty()) return result;
  pel3dll::ScopedChange change(nullptr);
  const uint32_t rec = change.lock(order, pel3dll::Rank::kHeader);
  if (rec != 0) (void)change.put(order, rec, "RECDATE", runtime::Value(date));
  result.stamped = rec != 0 && change.commit();
  if (!result.stamped) result.refused.push_back("Purchase Order " + runtime::NTrim(prefnum) + " Is In Use");
  return result;
}

}  // namespace didodevo::purchasing
