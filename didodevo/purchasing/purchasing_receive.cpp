#include "didodevo/purchasing/purchasing_receive.h"

#include <algorithm>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/po_receipt.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/purchasing/purchase_order_rules.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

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

ReceiptResult ReceivePurchaseItem(uint32_t itemRec, runtime::Date date, bool receiveOnly) {
  ReceiptResult result;
  if (date.isBlank()) date = runtime::Date::Today();
  // Every table the change holds records of outlives it.
  PITEMS items;
  PURCHASEORDER order;
  STOREBASE store;
  STOCKLOOKUP stock;
  PORECEIPT prices;
  if (!items.isOpen() || !items.goTo(itemRec) || items.eof() || items.deleted()) {
    result.refusal = "Purchase Order Item Not Found";
    return result;
  }
  // The item is taken first and read under its lock: a receipt a crash left
  // half made is rolled back by that lock (the engine's journal), so whether
  // this is a receipt or a reversal is decided on the item as it stands.
  pel3dll::ScopedChange change(nullptr);
  const uint32_t item = change.lock(items, itemRec, pel3dll::Rank::kItem);
  if (!change) {
    result.refusal = Why(change);
    return result;
  }
  if (items.deleted()) {
    result.refusal = "Purchase Order Item Not Found";
    return result;
  }
  const double prefnum = Num(items, "PREFNUM"), itemCode = Num(items, "ITEMCODE");
  const double quant = Num(items, "QUANT"), productRef = Num(items, "PRODUCTREF");
  const double delref = Num(items, "DELREF");
  const bool reverse = !DateOf(items, "RECDATE").isBlank();
  if (reverse && receiveOnly) {
    // Received elsewhere since the caller chose it: left as it is.
    result.alreadyReceived = true;
    return result;
  }
  const double moved = reverse ? -quant : quant;

  const bool haveOrder = order.isOpen() && order.setOrder("PPREFNUM") && order.seek(runtime::Value(prefnum));
  if (haveOrder && !MayChangePurchaseOrder(order)) {
    result.refusal = "Purchase Order " + runtime::NTrim(prefnum) + " Is Printed";
    return result;
  }
  const double fee = haveOrder ? order.FEESPERCENTAGE(Num(items, "CREDIT")) : 0;

  STOCKSIZE& sizes = store.sizes();
  uint32_t sizeRec = 0;
  if (itemCode != 0) {
    if (!sizes.isOpen() || !sizes.setOrder("ITEMCODE") || !sizes.seek(runtime::Value(itemCode))) {
      result.refusal = "Stock Item Code " + runtime::NTrim(itemCode) + " Not Found - Stock Not Updated";
      return result;
    }
    sizeRec = sizes.recNo();
  }
  const bool adjust = itemCode != 0 && AdjustPrice();

  // The stock item: its price moves, or its on-order quantity for an item
  // without a size.
  uint32_t stockRec = 0;
  if (productRef != 0 && (adjust || itemCode == 0) && stock.isOpen() && stock.seek(runtime::Value(productRef))) {
    stockRec = change.lock(stock, pel3dll::Rank::kHeader);
  }
  if (sizeRec != 0) (void)change.lock(sizes, sizeRec, pel3dll::Rank::kHeader);
  if (!change) {
    result.refusal = Why(change);
    return result;
  }
  (void)items.goTo(item);
  if (sizeRec != 0) {
    const double onOrder = Num(sizes, "ONORDER");
    (void)change.put(sizes, sizeRec, "ONORDER", std::max(0.0, onOrder - moved));
    if (adjust && stockRec != 0) {
      const double price = Num(stock, "PURCHASE");
      if (!reverse) {
        // The stocked amount of every size of the item, in its price unit.
        const int unit = StockPriceUnit(static_cast<int>(Num(stock, "TYPE")));
        ISTOCKSIZE all(productRef);
        double stocked = 0;
        for (bool on = all.isOpen() && !all.eof(); on; on = all.skip(1) && !all.eof()) {
          stocked += UnitsOf(unit, Num(all, "QUANTITY"), Num(all, "HEIGHT"), Num(all, "WIDTH"), Num(all, "LENGTH"));
        }
        (void)sizes.goTo(sizeRec);
        const double amount = UnitsOf(unit, quant, Num(sizes, "HEIGHT"), Num(sizes, "WIDTH"), Num(sizes, "LENGTH"));
        const double metres = Num(items, "METRES");
        const double cost = Num(items, "UCOST") * (metres != 0 ? metres : quant);
        const double averaged = AveragedPurchasePrice(price, stocked, amount, cost, fee);
        if (averaged != price) {
          const uint32_t kept = change.append(prices, pel3dll::Rank::kDetail);
          (void)change.put(prices, kept, "DELREF", delref);
          (void)change.put(prices, kept, "PRODUCTREF", productRef);
          (void)change.put(prices, kept, "PURCHASE", price);
          (void)change.put(prices, kept, "RECDATE", runtime::Value(date));
          (void)change.put(stock, stockRec, "PURCHASE", averaged);
        }
      } else if (delref != 0 && prices.isOpen() && prices.setOrder("DELREF") &&
                 prices.seek(runtime::Value(delref), false, /*last=*/true)) {
        // The price from before this receipt comes back; the record is
        // spent (its date cleared) so that it is never put back twice.
        if (!DateOf(prices, "RECDATE").isBlank()) {
          const uint32_t kept = change.lock(prices, pel3dll::Rank::kDetail);
          (void)change.put(stock, stockRec, "PURCHASE", Num(prices, "PURCHASE"));
          (void)change.put(prices, kept, "RECDATE", runtime::Value(runtime::Date()));
        }
      }
    }
    const uint32_t move = change.append(store, pel3dll::Rank::kDetail);
    if (move != 0) {
      Movement m;
      m.productRef = Num(sizes, "PRODUCTREF");
      m.itemCode = itemCode;
      m.quantity = moved;
      m.stockRate = Num(items, "UCOST");
      m.poNumber = prefnum;
      m.date = date;
      (void)change.wrote(store.RECORDADD(kMoveIn, m, CurrentPayNo(), &change), store);
    }
  } else if (stockRec != 0) {
    (void)change.put(stock, stockRec, "ONORDER", std::max(0.0, Num(stock, "ONORDER") - moved));
  }
  (void)change.put(items, item, "RECDATE", runtime::Value(reverse ? runtime::Date() : date));
  if (!change.commit()) {
    result.refusal = Why(change);
    return result;
  }
  result.done = true;
  return result;
}

TagResult TagAllItems(double prefnum, runtime::Date date) {
  TagResult result;
  // The open items are chosen by their received date, read unlocked: what a
  // stopped workstation left half made is put back first.
  if (!pel3dll::SetDataPath().empty()) (void)peldll::RecoverDataFolder(pel3dll::SetDataPath());
  PURCHASEORDER order;
  if (!order.isOpen() || !order.setOrder("PPREFNUM") || !order.seek(runtime::Value(prefnum))) return result;
  if (date.isBlank()) date = DateOf(order, "RECDATE");
  if (date.isBlank()) date = runtime::Date::Today();
  result.date = date;
  if (!MayChangePurchaseOrder(order)) {
    result.refused.push_back("Purchase Order " + runtime::NTrim(prefnum) + " Is Printed");
    return result;
  }
  std::vector<uint32_t> open;
  PITEMS items;
  if (items.isOpen() && items.setOrder("IPREFNUM") && items.seek(runtime::Value(prefnum))) {
    for (; !items.eof() && Num(items, "PREFNUM") == prefnum; (void)items.skip(1)) {
      if (DateOf(items, "RECDATE").isBlank()) open.push_back(items.recNo());
    }
  }
  for (uint32_t rec : open) {
    // Each item is decided again under its lock: one another workstation
    // received meanwhile stays received, never reversed.
    const ReceiptResult r = ReceivePurchaseItem(rec, date, /*receiveOnly=*/true);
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

}  // namespace didodevo
