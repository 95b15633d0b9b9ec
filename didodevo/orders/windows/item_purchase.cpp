/*
 * Moves chosen lines of a sales order onto a purchase order, or into optimiser jobs. A transfer
 * first drops the lines already bought, then finds or creates the purchase order, reserves one
 * number per line, writes the purchase lines with their stock counts and services, re-totals and
 * commits. One ScopedChange carries all its writes, so a return before the commit hands back
 * purchase order number 0. Optimising shares no change between lines: each is handed on separately
 * and the walk goes on after one that is not added. Both walk the caller's line table by record
 * number, so its current record moves while they work.
 */
#include "didodevo/orders/windows/item_purchase.h"

#include <optional>
#include <set>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/production/optjob.h"
#include "didodevo/data/purchasing/delservpo.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/purchasing/supplier_lookups.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/production/batch_optimiser_jobs.h"
#include "didodevo/purchasing/purchase_order_balance.h"
#include "didodevo/purchasing/purchase_order_rules.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

using pel3dll::Rank;
using runtime::Value;

// A column that holds something other than a logic value reads as false.
bool Logic(xbase::DataServer& s, std::string_view column) {
  const Value v = s.fieldGet(column);
  return v.isLogic() && v.logic();
}
// A blank date counts as not set, so a column that exists but was not filled in does not block
// anything.
bool DateSet(xbase::DataServer& s, std::string_view column) {
  const Value v = s.fieldGet(column);
  return v.isDate() && !v.date().isBlank();
}
std::string N(double n) { return runtime::NTrim(n); }

// The supplier's share of the sales values, from its own record.
std::optional<double> ShareOf(double supplier) {
  // No supplier record gives no share, which differs from a share of zero: without a share the
  // transfer leaves the unit cost and unit columns unwritten.
  didodevo::SUPPLIERLOOKUP s{Value(supplier)};
  if (s.eof()) return std::nullopt;
  return SupplierFraction(Logic(s, "USEOPC"), Num(s, "ORDERPC"));
}

}  // namespace

// Seeks the first purchase line of the sales order and walks on while ORDER still matches, which
// relies on IPOORDER keeping one order's lines together. Order 0, or an order with no purchase
// lines, gives an empty map.
std::map<double, double> PurchasedLines(double order) {
  std::map<double, double> out;
  didodevo::PITEMS items;
  if (order == 0 || !items.setOrder("IPOORDER") || !items.seek(Value(order))) return out;
  for (; !items.eof() && Num(items, "ORDER") == order; (void)items.skip(1)) {
    const double delref = Num(items, "DELREFOE");
    // A purchase line with DELREFOE 0 is tied to no sales line and is left out. If a DELREF occurs
    // twice, emplace keeps the purchase order met first.
    if (delref != 0) out.emplace(delref, Num(items, "PREFNUM"));
  }
  return out;
}

namespace {

// The chosen lines of the order not on a purchase order yet; each chosen
// one already there is told and counted. The lines' record is kept.
std::vector<uint32_t> LinesToTransfer(didodevo::DELIVERYLIST& lines, const std::vector<uint32_t>& recnos, double sales,
                                      PurchaseTransfer& out) {
  // A line goes to one purchase order once: a second transfer would buy it
  // twice and count its pieces on order twice.
  const std::map<double, double> purchased = PurchasedLines(sales);
  std::set<double> taken;
  for (const auto& [delref, po] : purchased) taken.insert(delref);
  const uint32_t at = lines.recNo();
  for (uint32_t rec : recnos) {
    // A record that can't be reached, or that belongs to another order, is passed over without a
    // word.
    if (!lines.goTo(rec) || lines.eof() || Num(lines, "ORDER") != sales) continue;
    const auto it = purchased.find(Num(lines, "DELREF"));
    if (it != purchased.end()) {
      ++out.alreadyThere;
      pel2dll::WarningMessage("Item " + N(it->first) + " Already Transferred To Purchase Order: " + N(it->second));
    }
  }
  // Second walk over the same records: it keeps those of this order, bought or not, and leaves the
  // bought ones to be removed by the comparison with taken.
  std::vector<uint32_t> mine;
  for (uint32_t rec : recnos)
    if (lines.goTo(rec) && !lines.eof() && Num(lines, "ORDER") == sales) mine.push_back(rec);
  const std::vector<uint32_t> todo = LinesNotYetTransferred(lines, mine, taken);
  (void)lines.goTo(at);
  return todo;
}

// The tables a transfer writes its purchase lines through.
struct TransferTables {
  didodevo::STOCKLOOKUP stock;
  didodevo::STOCKLOOKUP display;
  didodevo::STOCKSIZE sizes;
  didodevo::PITEMS items;
  didodevo::DELSERV services;
  didodevo::DELSERVPO poServices;
  // The index orders are set once here because the later seeks depend on them: sizes are sought by
  // item code, services by the line's DELREF as text.
  TransferTables() {
    (void)sizes.setOrder("ITEMCODE");
    (void)services.setOrder("DELSERV");
  }
};

// What every purchase line of one transfer shares.
struct TransferHead {
  double number;      // the purchase order
  double poSupplier;  // its supplier
  std::optional<double> share;
  double taxRate;
};

// The line's services go with it, under the purchase line's number. False:
// the change failed.
bool CopyServices(pel2dll::ScopedChange& change, TransferTables& t, double delref, double ref,
                  const std::optional<double>& share) {
  // The record numbers are gathered before anything is copied, so the copying loop can jump about
  // in the services without losing its place in the index.
  std::vector<uint32_t> own;
  // The key is the number as text at width 8. The loop tests DELREF again, so landing on another
  // line's service collects nothing.
  if (t.services.seek(Value(runtime::Str(delref, 8)), true)) {
    for (; !t.services.eof() && Num(t.services, "DELREF") == delref; (void)t.services.skip(1))
      own.push_back(t.services.recNo());
  }
  for (uint32_t s : own) {
    // Both tables must stand on the right record before the copy: the source on s, the target on
    // the new record. CopyItemService takes no record numbers, so it works from those positions.
    const uint32_t copy = change.append(t.poServices, Rank::kDetail);
    if (!change || !t.services.goTo(s)) return false;
    (void)t.poServices.goTo(copy);
    t.poServices.CopyItemService(t.services, ref);
    if (!change.wrote(true, t.poServices)) return false;
    // The copy holds the sales costs at this point. They are read back from it and replaced by the
    // supplier's values; without a share they stay as copied.
    if (share) {
      change.put(t.poServices, copy, "COST", Value(SupplierValue(Num(t.poServices, "COST"), share)));
      change.put(t.poServices, copy, "SERVCOST", Value(SupplierValue(Num(t.poServices, "SERVCOST"), share)));
    }
  }
  return true;
}

// The current order line as purchase line ref, its stock on order the
// more, and its services copied. False: the change failed.
bool TransferLine(pel2dll::ScopedChange& change, TransferTables& t, didodevo::DELIVERYLIST& lines,
                  const TransferHead& h, double ref) {
  const double pieces = Num(lines, "PIECES");
  const double itemCode = Num(lines, "ITEMCODE");
  const double product = Num(lines, "PRODUCTREF");
  const double type = Num(lines, "NTYPE");
  const double delref = Num(lines, "DELREF");
  const uint32_t item = change.append(t.items, Rank::kItem);
  if (!change) return false;
  // Writes go to the appended purchase line by record number, through the change.
  auto put = [&](std::string_view column, const Value& v) { return change.put(t.items, item, column, v); };
  put("PREFNUM", Value(h.number));
  put("DELREF", Value(ref));
  // Pieces on order are counted in one place: on the stock item when the line has no item code,
  // otherwise on the stock size. With ONORDER 10 and a line of 6 pieces, 16 is written. The record
  // is locked before ONORDER is read, so that nobody else can raise it between the reading and the
  // writing.
  if (itemCode == 0) {
    if (product != 0 && t.stock.seek(Value(product)) && !t.stock.eof()) {
      const uint32_t s = change.lock(t.stock, Rank::kHeader);
      if (!change) return false;
      change.put(t.stock, s, "ONORDER", Value(Num(t.stock, "ONORDER") + pieces));
    }
  } else if (t.sizes.seek(Value(itemCode)) && !t.sizes.eof()) {
    const uint32_t s = change.lock(t.sizes, Rank::kHeader);
    if (!change) return false;
    put("ITEMCODE", Value(itemCode));
    change.put(t.sizes, s, "ONORDER", Value(Num(t.sizes, "ONORDER") + pieces));
  }
  // The text comes through a lookup of its own, so the seek does not move the stock record that
  // may be locked above.
  const std::string text = t.display.STOCKDISPLAYSEEK(product, false, type == 5);
  put("QUANT", Value(pieces));
  if (Logic(lines, "ITEMFLAG")) {
    put("NOTES", Value(text));
  } else {
    put("NOTES", Value("Please Supply: " + text));
    put("METRES", lines.fieldGet("METRES"));
  }
  // These are copied by name, so both tables must have them under the same name.
  for (const char* c : {"PRODUCTREF", "JOBREF", "LENGTH", "WIDTH", "ORDER", "ITEMFLAG", "CUTFLAG"})
    put(c, lines.fieldGet(c));
  // Together with ORDER this is what PurchasedLines reads back later. Without it the line would
  // look unbought and could be transferred again.
  put("DELREFOE", Value(delref));
  put("MARKGLASS",
      Value(runtime::Left(lines.fieldGet("DESCRIPT").isText() ? lines.fieldGet("DESCRIPT").text() : "", 32)));
  put("PRODTYPE", Value(type));
  put("SREFNUM", Value(h.poSupplier));
  put("GSTRATE", Value(h.taxRate));
  const double value = SupplierValue(Num(lines, "NETT"), h.share);
  const double serviceValue = SupplierValue(Num(lines, "SERVICES"), h.share);
  if (h.share) {
    put("UCOST", Value(SupplierValue(Num(lines, "COST"), h.share)));
    put("UNIT", lines.fieldGet("NSOLD"));
  }
  if (!change) return false;
  (void)t.items.goTo(item);
  // The line's own totals are worked out on the current record, hence the move to item just
  // before. The services follow once the line itself is written.
  if (!change.wrote(t.items.BALANCE(value, serviceValue), t.items)) return false;
  return CopyServices(change, t, delref, ref, h.share);
}

}  // namespace

PurchaseTransfer TransferToPurchaseOrder(didodevo::INVOICE& order, didodevo::DELIVERYLIST& lines,
                                         const std::vector<uint32_t>& recnos, int choice, double supplier) {
  PurchaseTransfer out;
  if (choice == 0 || order.eof()) return out;
  const double sales = Num(order, "ORDER");
  const uint32_t at = lines.recNo();
  // Done before anything is locked: if no line is left, no change is opened and the caller still
  // gets the count of lines already there.
  const std::vector<uint32_t> todo = LinesToTransfer(lines, recnos, sales, out);
  if (todo.empty()) return out;

  didodevo::POSUPPLIER po;
  (void)po.setOrder("PPREFNUM");
  didodevo::GLASS glass;
  didodevo::GCP gcp;
  pel2dll::ScopedChange change;
  uint32_t head = 0;
  // A positive choice is itself the purchase order number. For a new order the negative value is
  // replaced by the next counter number below.
  double number = choice;
  if (choice < 0) {
    if (supplier == 0) {
      pel2dll::WarningMessage("Purchase Order: -1 Not Found.");
      return out;
    }
    if (!glass.goTop() || glass.eof()) {
      pel2dll::WarningMessage("Unable to Update Counter PREFNUM - File : GLASS");
      return out;
    }
    (void)change.lock(glass, Rank::kDetail);
    head = change.append(po, Rank::kHeader);
    // Checks the counter's lock and the new record together, before the counter is moved, so a
    // refusal here uses up no number.
    if (!change) return out;
    std::string refusal;
    number = static_cast<double>(pel3dll::GetNextReference(glass, "PREFNUM", &refusal));
    // Zero or less means no number was given; the counter's own reason is told when there is one.
    if (number <= 0) {
      change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter PREFNUM - File : GLASS" : refusal));
      return out;
    }
    if (!change.wrote(true, glass)) return out;
    change.put(po, head, "PREFNUM", Value(number));
    change.put(po, head, "SREFNUM", Value(supplier));
    change.put(po, head, "DATEENT", Value(runtime::Date::Today()));
    change.put(po, head, "PAY_NO", Value(static_cast<double>(pel3dll::SetPayno())));
  } else {
    if (!po.seek(Value(number)) || po.eof()) {
      pel2dll::WarningMessage("Purchase Order: " + N(number) + " Not Found.");
      return out;
    }
    head = change.lock(po, Rank::kHeader);
    if (!change) return out;
    // The order as held, not as the dialog's list found it: printed or
    // received since, it takes no more lines.
    if (DateSet(po, "RECDATE")) {
      pel2dll::WarningMessage("Purchase Order: " + N(number) + " Already Received - Cannot Transfer");
      return out;
    }
    if (!didodevo::purchasing::MayChangePurchaseOrder(po)) return out;
  }
  // On an open purchase order this replaces the sales order it named before. Each purchase line
  // keeps its own ORDER.
  change.put(po, head, "ORDER", Value(sales));
  // Taken from the purchase order and not from the supplier argument, which counts for a new order
  // alone.
  const std::optional<double> share = ShareOf(Num(po, "SREFNUM"));
  const double poSupplier = Num(po, "SREFNUM");

  // One number per line from the counter the order lines share.
  if (!gcp.goTop() || gcp.eof()) {
    change.fail(xbase::Status::Error("Unable to Update Counter DELREF - File : GCP"));
    return out;
  }
  (void)change.lock(gcp, Rank::kDetail);
  if (!change) return out;
  std::string refusal;
  // Reserves the whole run at once and returns its first number: with 3 lines and a first number
  // of 501, the lines get 501, 502 and 503 through next++ below.
  int64_t next = pel3dll::WebGetNextBulkReference(gcp, "DELREF", static_cast<int64_t>(todo.size()), &refusal);
  if (next <= 0) {
    change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter DELREF - File : GCP" : refusal));
    return out;
  }
  if (!change.wrote(true, gcp)) return out;

  TransferTables t;
  const TransferHead h{number, poSupplier, share, didodevo::GSTRATE()};
  for (uint32_t rec : todo) {
    if (!lines.goTo(rec) || lines.eof()) continue;
    if (!TransferLine(change, t, lines, h, static_cast<double>(next++))) return out;
    ++out.transferred;
  }
  (void)lines.goTo(at);
  (void)po.goTo(head);
  // Re-totals after the last line is in and with the purchase order current again, since the
  // totals depend on the lines just written.
  if (!didodevo::purchasing::PURCHASEORDERBALANCE(t.items, po, order.DEBITGROSS(), &change, &t.poServices)) return out;
  // A failed commit resets the count, as none of the lines counted above were kept.
  if (!change.commit()) {
    out.transferred = 0;
    return out;
  }
  // Set after the commit alone, so a number other than 0 tells the caller that the transfer was
  // written.
  out.number = static_cast<int64_t>(number);
  return out;
}

OptimiseOutcome OptimiseLines(didodevo::INVOICE& order, didodevo::DELIVERYLIST& lines,
                              const std::vector<uint32_t>& recnos, const std::function<bool()>& advance) {
  OptimiseOutcome out;
  if (order.eof()) return out;
  if (DateSet(order, "DELDATE")) {
    pel2dll::WarningMessage("Order Delivered - Cannot Optimise");
    out.refused = true;
    return out;
  }
  didodevo::GLASS settings;
  didodevo::OPTJOB jobs;
  if (!settings.goTop()) return out;
  const uint32_t at = lines.recNo();
  for (uint32_t rec : recnos) {
    if (!lines.goTo(rec) || lines.eof()) continue;
    // These tests come before advance is asked, so the caller's progress step runs just for lines
    // about to go in.
    if (Num(lines, "PRODUCTREF") == 0) continue;
    const double job = Num(lines, "OPTJOB");
    if (job != 0) {
      pel2dll::WarningMessage("Item " + N(Num(lines, "DELREF")) + " Already Optimised in Job :" + N(job));
      continue;
    }
    if (advance && !advance()) break;
    // A line that is not added is left out of the count, and the walk goes on with the next.
    if (didodevo::production::ADDOPTIMISERJOB(lines, settings, jobs)) ++out.added;
  }
  (void)lines.goTo(at);
  return out;
}

}  // namespace didodevo::orders
