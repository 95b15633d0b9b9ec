#include "didodevo/purchasing/purchase_item_save.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/purchasing/delservpo.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/purchasing/purchase_order_balance.h"
#include "didodevo/purchasing/purchase_order_rules.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/loaded_row.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

namespace {

bool Open(xbase::DataServer& s, const char* field) {
  const runtime::Value v = s.fieldGet(field);
  return !v.isDate() || v.date().isBlank();
}

std::string Why(const pel3dll::ScopedChange& change) {
  const std::string why = change.failure().message();
  return why.empty() ? std::string("Unable to Save Purchase Order Item") : why;
}

// Holds the record whose ONORDER a line of (size, stock item) moves and
// adds delta to it, never below 0. A size or stock table that cannot be
// read ends the change: the quantity is never left off unseen.
void MoveOnOrder(pel3dll::ScopedChange& change, STOCKSIZE& sizes, STOCK& stock, double itemCode, double productRef,
                 double delta) {
  if (delta == 0 || !change) return;
  const auto move = [&](peldll::TableObject& t, const char* tag, double key) {
    if (!change.reads(t) || !t.isOpen()) return;
    const bool found = t.setOrder(tag) && t.seek(runtime::Value(key));
    if (!change.walked(t) || !found) return;
    const uint32_t rec = change.lock(t, pel3dll::Rank::kHeader);
    if (rec != 0) (void)change.put(t, rec, "ONORDER", std::max(0.0, Num(t, "ONORDER") + delta));
  };
  if (itemCode != 0) {
    move(sizes, "ITEMCODE", itemCode);
  } else if (productRef != 0) {
    move(stock, "PPRODREF", productRef);
  }
}

// The fields of the line a user types (the rest the save works out).
struct Typed {
  const char* field;
  runtime::Value value;
};
std::vector<Typed> TypedFields(const PurchaseItemInput& in) {
  return {{"QUANT", in.quant},
          {"GSTRATE", in.gstRate},
          {"PRODUCTREF", in.productRef},
          {"LENGTH", in.length},
          {"WIDTH", in.width},
          {"UNIT", in.unit},
          {"UCOST", in.unitCost},
          {"ORDER", in.order},
          {"MARKGLASS", runtime::Value(in.markGlass)},
          {"ITEMCODE", in.itemCode},
          {"PRODTYPE", in.stockType},
          {"NTYPE", in.stockType},
          {"ETA", runtime::Value(in.eta)},
          {"NOTES", runtime::Value(in.notes)},
          {"CONTAINREF", in.containRef}};
}

// in as the user leaves it over the record as it is now: what the user
// left as loaded takes the record's value. A field changed on both sides
// keeps the user's, for the commit to refuse.
PurchaseItemInput OverRecord(const PurchaseItemInput& in, const pel3dll::LoadedRow& loaded, xbase::DataServer& rec) {
  PurchaseItemInput out = in;
  const auto now = [&](const char* field, auto& value) {
    const int pos = rec.fieldPos(field);
    if (pos == 0) return;
    const runtime::Value typed(value);
    if (!pel3dll::SameFieldValue(typed, loaded.value(pos))) return;
    const runtime::Value held = rec.fieldGet(pos);
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, double>) {
      value = held.number();
    } else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
      value = runtime::Trim(held.text());
    } else {
      value = held.date();
    }
  };
  now("QUANT", out.quant);
  now("GSTRATE", out.gstRate);
  now("PRODUCTREF", out.productRef);
  now("LENGTH", out.length);
  now("WIDTH", out.width);
  now("UNIT", out.unit);
  now("UCOST", out.unitCost);
  now("ORDER", out.order);
  now("MARKGLASS", out.markGlass);
  now("ITEMCODE", out.itemCode);
  now("PRODTYPE", out.stockType);
  now("ETA", out.eta);
  now("NOTES", out.notes);
  now("CONTAINREF", out.containRef);
  if (out.quant != in.quant || out.length != in.length || out.width != in.width)
    out.metres = PurchaseItemMetres(in.metresType, out.length, out.width, out.quant);
  return out;
}

bool Fail(std::string* refusal, std::string why) {
  if (refusal) *refusal = std::move(why);
  return false;
}

}  // namespace

uint32_t SavePurchaseItem(double prefnum, uint32_t rec, const PurchaseItemInput& typed, std::string* refusal,
                          pel3dll::LoadedRow* loaded) {
  PurchaseItemInput in = typed;
  PURCHASEORDER order;
  if (!pel3dll::OpenOrAbsent(order)) {
    (void)Fail(refusal, pel3dll::NotOpenText(order));
    return 0;
  }
  if (!order.isOpen() || !order.setOrder("PPREFNUM") || !order.seek(runtime::Value(prefnum))) {
    const std::string unread = pel3dll::WalkFailureText(order);
    (void)Fail(refusal, unread.empty() ? "Purchase Order : " + runtime::NTrim(prefnum) + " not found." : unread);
    return 0;
  }
  if (!MayChangePurchaseOrder(order)) {
    (void)Fail(refusal, "Access Denied");
    return 0;
  }
  PITEMS items;
  STOCKSIZE sizes;
  STOCK stock;
  GCP gcp;
  pel3dll::ScopedChange change(nullptr);
  (void)change.lock(order, pel3dll::Rank::kHeader);
  uint32_t item = 0;
  if (rec != 0) {
    item = change.lock(items, rec, pel3dll::Rank::kItem);
    if (item != 0 && loaded != nullptr && change.loadedAs(items, item, loaded)) {
      // The line's sums and stamps are this save's own, from the values it writes.
      for (const char* field : {"METRES", "SERVICES", "CREDIT", "GSTCR", "ITOTAL", "SREFNUM"}) loaded->decides(field);
      in = OverRecord(typed, *loaded, items);
    }
    // A received line's stock came in by its quantity and size: changed
    // under it, the receipt's reversal would take out what never came in.
    // Judged on the line as held, received here or by another workstation.
    if (item != 0 && change && !Open(items, "RECDATE") &&
        (in.quant != Num(items, "QUANT") || in.itemCode != Num(items, "ITEMCODE") ||
         in.productRef != Num(items, "PRODUCTREF"))) {
      (void)Fail(refusal, kReceivedItemChangeText);
      return 0;
    }
    if (item != 0 && change && Open(items, "RECDATE")) {
      // What the line held on order comes off its old size or stock item.
      MoveOnOrder(change, sizes, stock, Num(items, "ITEMCODE"), Num(items, "PRODUCTREF"), -Num(items, "QUANT"));
    }
  } else {
    if (!gcp.isOpen() || gcp.eof()) {
      (void)Fail(refusal, "Unable to Update Counter DELREF - File : GCP");
      return 0;
    }
    (void)change.lock(gcp, pel3dll::Rank::kBalance);
    item = change.append(items, pel3dll::Rank::kItem);
    if (item != 0) {
      std::string full;
      const int64_t delref = pel3dll::GetNextReference(gcp, "DELREF", &full);
      if (delref <= 0) {
        change.fail(xbase::Status::Error(full.empty() ? "Unable to Update Counter DELREF - File : GCP" : full));
      } else {
        (void)change.wrote(true, gcp);
        (void)change.put(items, item, "DELREF", static_cast<double>(delref));
        (void)change.put(items, item, "PREFNUM", prefnum);
      }
    }
  }
  if (!change) {
    (void)Fail(refusal, Why(change));
    return 0;
  }
  (void)items.goTo(item);
  if (Open(items, "RECDATE")) MoveOnOrder(change, sizes, stock, in.itemCode, in.productRef, in.quant);
  for (const auto& [field, value] : TypedFields(in)) {
    if (std::string_view(field) != "CONTAINREF" || in.containRef != 0) (void)change.put(items, item, field, value);
  }
  (void)change.put(items, item, "METRES", in.metres);
  (void)change.put(items, item, "SREFNUM", order.fieldGet("SREFNUM"));
  if (change) {
    (void)items.goTo(item);
    const PurchaseItemTotals money = PurchaseItemMoney(in.metres, in.unitCost, in.gstRate, Num(items, "SERVICES"));
    (void)change.wrote(items.BALANCE(money.nett, Num(items, "SERVICES")), items);
  }
  // The order re-totalled in the same change: a re-total refused leaves
  // the item unsaved.
  if (change) (void)PURCHASEORDERBALANCE(items, order, 0, &change);
  if (!change.commit()) {
    (void)Fail(refusal, Why(change));
    return 0;
  }
  return item;
}

bool DeletePurchaseItem(uint32_t rec, std::string* refusal) {
  PITEMS items;
  if (!pel3dll::OpenOrAbsent(items)) return Fail(refusal, pel3dll::NotOpenText(items));
  if (!items.isOpen() || !items.goTo(rec) || items.eof() || items.deleted()) return Fail(refusal, "Item Not Found");
  const double prefnum = Num(items, "PREFNUM"), delref = Num(items, "DELREF");
  PURCHASEORDER order;
  if (!pel3dll::OpenOrAbsent(order)) return Fail(refusal, pel3dll::NotOpenText(order));
  const bool haveOrder = order.isOpen() && order.setOrder("PPREFNUM") && order.seek(runtime::Value(prefnum));
  if (const std::string unread = pel3dll::WalkFailureText(order); !unread.empty()) return Fail(refusal, unread);
  if (haveOrder && !MayChangePurchaseOrder(order)) return Fail(refusal, "Access Denied");
  STOCKSIZE sizes;
  STOCK stock;
  DELSERVPO services;
  pel3dll::ScopedChange change(nullptr);
  // The item's services go with it: never the item without them.
  (void)change.reads(services);
  if (haveOrder) (void)change.lock(order, pel3dll::Rank::kHeader);
  const uint32_t item = change.lock(items, rec, pel3dll::Rank::kItem);
  // A received line's stock stays in: gone, its order's other receipts
  // would be reversed by what it brought in. Judged on the line as held.
  if (item != 0 && change) {
    if (!Open(items, "RECDATE")) return Fail(refusal, kReceivedItemDeleteText);
    MoveOnOrder(change, sizes, stock, Num(items, "ITEMCODE"), Num(items, "PRODUCTREF"), -Num(items, "QUANT"));
  }
  if (change && delref != 0 && services.isOpen()) {
    std::vector<uint32_t> lines;
    if (services.setOrder("DELSERV") && services.seek(runtime::Value(runtime::Str(delref, 8)))) {
      for (; !services.eof() && Num(services, "DELREF") == delref; (void)services.skip(1))
        lines.push_back(services.recNo());
    }
    if (!change.walked(services)) lines.clear();
    for (uint32_t line : lines) {
      if (change.lock(services, line, pel3dll::Rank::kDetail) != 0) (void)change.deleteRecord(services, line);
    }
  }
  if (item != 0) (void)change.deleteRecord(items, item);
  if (change && haveOrder) (void)PURCHASEORDERBALANCE(items, order, 0, &change, &services);
  if (!change.commit()) return Fail(refusal, Why(change));
  return true;
}

bool RetotalPurchaseOrder(double prefnum, std::string* refusal) {
  PURCHASEORDER order;
  PITEMS items;
  pel3dll::ScopedChange change(nullptr);
  const auto refused = [&](const std::string& why) {
    const std::string text = "Purchase Order : " + runtime::NTrim(prefnum) + " Not Re-totalled - " + why;
    if (refusal != nullptr) {
      *refusal = text;
    } else {
      pel2dll::WarningMessage(text);
    }
    return false;
  };
  // An order or lines that cannot be read are never taken for none.
  if (!change.reads(order) || !change.reads(items)) return refused(change.failure().message());
  if (!order.isOpen()) return false;
  if (!order.setOrder("PPREFNUM") || !order.seek(runtime::Value(prefnum))) {
    const std::string unread = pel3dll::WalkFailureText(order);
    return unread.empty() ? false : refused(unread);
  }
  if (items.isOpen() && items.setOrder("IPREFNUM")) {
    (void)items.table().setScope(xbase::ScopeEnd::kTop, runtime::Value(prefnum));
    (void)items.table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(prefnum));
    items.goTop();
  }
  if (!PURCHASEORDERBALANCE(items, order, 0, &change) || !change.commit()) return refused(change.failure().message());
  return true;
}

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

TransferResult TransferPurchaseItems(const std::vector<uint32_t>& recs, double target) {
  TransferResult result;
  PURCHASEORDER orders;
  PITEMS items;
  pel3dll::ScopedChange change(nullptr);
  const auto refused = [&](std::string why) {
    change.abandon();
    result.moved = 0;
    result.refusal = std::move(why);
    return result;
  };
  const auto ended = [&] { return refused(Why(change)); };
  // Every order the move touches is held with its items and decided as
  // held: the items, their orders and both orders' totals move in this
  // one change, or nothing does.
  if (!change.reads(orders) || !change.reads(items)) return ended();
  if (!orders.isOpen() || !orders.setOrder("PPREFNUM") || !orders.seek(runtime::Value(target))) {
    if (!change.walked(orders)) return ended();
    return refused("Error Transferring Item(s) - Purchase Order Reference Not Found");
  }
  const uint32_t to = change.lock(orders, pel3dll::Rank::kHeader);
  if (to == 0) return ended();
  if (!MayChangePurchaseOrder(orders)) return refused("Access Denied");
  const double supplier = Num(orders, "SREFNUM");
  std::vector<double> touched{target};
  std::vector<uint32_t> moving;
  for (uint32_t rec : recs) {
    if (!items.isOpen() || !items.goTo(rec) || items.eof() || items.deleted()) continue;
    if (change.lock(items, rec, pel3dll::Rank::kItem) == 0)
      return refused("Error Transferring Item(s) - Could Not Transfer");
    if (items.deleted()) continue;
    // A received line's stock came in under its order: moved, that order's
    // other receipts would be reversed by what it brought in.
    if (!Open(items, "RECDATE")) return refused(kReceivedItemTransferText);
    const double from = Num(items, "PREFNUM");
    if (std::find(touched.begin(), touched.end(), from) == touched.end()) {
      const bool found = orders.seek(runtime::Value(from));
      if (!change.walked(orders)) return ended();
      if (found) {
        if (change.lock(orders, pel3dll::Rank::kHeader) == 0) return ended();
        if (!MayChangePurchaseOrder(orders)) return refused("Access Denied");
      }
      touched.push_back(from);
    }
    moving.push_back(rec);
  }
  for (uint32_t rec : moving) {
    (void)change.put(items, rec, "PREFNUM", target);
    (void)change.put(items, rec, "SREFNUM", supplier);
  }
  for (double number : touched) {
    if (!change) break;
    if (!orders.seek(runtime::Value(number))) {
      if (!change.walked(orders)) break;
      continue;  // an item whose order is gone: nothing to re-total there
    }
    (void)PURCHASEORDERBALANCE(items, orders, 0, &change);
  }
  if (!change.commit()) {
    result.moved = 0;
    result.refusal = Why(change);
    return result;
  }
  result.moved = static_cast<int>(moving.size());
  return result;
}

}  // namespace didodevo::purchasing
