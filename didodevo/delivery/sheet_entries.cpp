/*
 * Places whole orders or single items on a running sheet that is already on file. Each placing
 * first checks without locks and may ask for the client's credit, then locks the records, looks
 * again at what another workstation can have changed, and writes through one ScopedChange. The
 * sheet's RUNSEQ is the shared counter: its next value goes to the order as PACKREF and to an item
 * as RUNSEQ. The two Check functions give the same refusal texts as the adding functions but write
 * nothing.
 */
#include "didodevo/delivery/sheet_entries.h"

#include <vector>

#include "didodevo/delivery/field_values.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/business/client_history.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/runningsheet.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

namespace {

using runtime::Value;

// A column that holds no date value counts as undated, just like a blank date.
bool Dated(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isDate() && !v.date().isBlank();
}

// Leaves orders standing on the record when it succeeds, and callers read its columns straight
// after. The number is compared again after the seek, so a neighbouring record is not taken for
// the order.
bool Find(xbase::DataServer& orders, double order) {
  return orders.setOrder("IORDER") && orders.seek(Value(order)) && !orders.eof() && Num(orders, "ORDER") == order;
}

// The first reason that applies is the one told, so an order both on a sheet and invoiced is
// reported as on the sheet. An empty result also means orders stands on the order, which
// AddOrderToSheet relies on.
std::string Refusal(xbase::DataServer& orders, double order) {
  const std::string n = "Order : " + runtime::NTrim(order);
  if (!Find(orders, order)) return n + " - Not On File";
  if (Num(orders, "RUNREF") != 0) return n + " - On Running Sheet : " + runtime::NTrim(Num(orders, "RUNREF"));
  if (!Dated(orders, "PRINTEDC")) return n + " - Cutting Ticket Not Printed - Order Not In Production";
  if (Dated(orders, "PRINTEDI")) return n + " - Already Invoiced";
  if (Dated(orders, "DELDATE")) return n + " - Already Delivered";
  return {};
}

// Leaves items on the item's record when it is found. orders is moved only when the item gets as
// far as the checks on its order, so a caller that needs the order must find it itself.
std::string ItemRefusal(didodevo::DELIVERYLIST& items, xbase::DataServer& orders, double delref) {
  const std::string n = "Item Reference Number (delref) : " + runtime::NTrim(delref);
  if (!items.setOrder("DELREF") || !items.seek(Value(delref)) || items.eof() || Num(items, "DELREF") != delref)
    return n + " - Not On File";
  if (Num(items, "RUNREF") != 0) return n + " - On Running Sheet : " + runtime::NTrim(Num(items, "RUNREF"));
  const Value flag = items.fieldGet("ITEMFLAG");
  const double order = Num(items, "ORDER");
  // Pieces left are PIECES less PIECESRB: 10 less 10 is 0, and the item passes without a look at
  // its order.
  if (Num(items, "DELREFA") != 0 || (flag.isLogic() && flag.logic()) ||
      Num(items, "PIECES") - Num(items, "PIECESRB") <= 0 || order == 0)
    return {};
  const std::string o = "Order : " + runtime::NTrim(order);
  if (!Find(orders, order)) return o + " - Not On File";
  if (Num(orders, "RUNREF") != 0) return o + " - On Running Sheet : " + runtime::NTrim(Num(orders, "RUNREF"));
  if (Dated(orders, "PRINTEDI")) return o + " - Already Invoiced";
  if (!Dated(orders, "PRINTEDC")) return o + " - Cutting Ticket Not Printed - Order Not In Production";
  if (Dated(orders, "DELDATE")) return o + " - Already Delivered";
  return {};
}

}  // namespace

// A reference of 0 stands for an empty entry and gives no warning, whereas AddItemToSheet returns
// false for it.
std::string CheckSheetItem(double delref) {
  if (delref == 0) return {};
  didodevo::DELIVERYLIST items;
  didodevo::INVOICE orders;
  return ItemRefusal(items, orders, delref);
}

bool AddItemToSheet(double sheet, double delref) {
  if (delref == 0) return false;
  didodevo::DELIVERYLIST items;
  didodevo::INVOICE orders;
  if (const std::string refused = ItemRefusal(items, orders, delref); !refused.empty()) {
    pel2dll::WarningMessage(refused);
    return false;
  }
  // The record number is kept because the credit check and the weight come in between; items is
  // put back on this line after each of them.
  const uint32_t line = items.recNo();
  didodevo::RUNNINGSHEET sheets;
  if (!sheets.setOrder("runref") || !sheets.seek(Value(sheet)) || sheets.eof() || Num(sheets, "RUNREF") != sheet) {
    pel2dll::WarningMessage(kSheetNotFoundText);
    return false;
  }
  // The credit of the item's own order and client, when it has them.
  const double order = Num(items, "ORDER");
  if (!didodevo::CREDITLIMITONRS() && order != 0 && Find(orders, order)) {
    didodevo::CLIENTPARENT client;
    (void)client.setOrder("CLREF");
    if (client.seek(Value(Num(orders, "CLIENTREF"))) && !client.eof() &&
        !didodevo::CHECKLIMIT(client, &orders, "Add Order Item to Run Sheet : " + runtime::NTrim(sheet), 0))
      return false;
  }
  (void)items.goTo(line);
  // ItemRefusal lets a flagged line through, so it is stopped here, before anything is locked.
  const Value flag = items.fieldGet("ITEMFLAG");
  if (flag.isLogic() && flag.logic()) return false;
  const double weight = items.WEIGHT();
  (void)items.goTo(line);
  pel2dll::ScopedChange change;
  const uint32_t held = change.lock(items, line, pel3dll::Rank::kItem);
  // run is 0 when either lock is refused, so one test covers both.
  const uint32_t run = held ? change.lock(sheets, sheets.recNo(), pel3dll::Rank::kBalance) : 0;
  if (!run) return false;
  // The first check ran without a lock, so the item may have gone onto a sheet since. The change
  // is given up before the warning, whose text is worked out afresh to name the sheet it is on
  // now.
  if (Num(items, "RUNREF") != 0) {  // placed from another workstation meanwhile
    change.abandon();
    pel2dll::WarningMessage(ItemRefusal(items, orders, delref));
    return false;
  }
  // Read while the sheet is held, so two workstations do not draw the same number: a counter at 7
  // becomes 8, and the item gets 8.
  const double seq = Num(sheets, "RUNSEQ") + 1;
  // The first put that fails stops the chain, and the commit is reached only when all of them
  // succeeded.
  const bool ok = change.put(sheets, run, "RUNSEQ", seq) &&
                  change.put(sheets, run, "QUANTITY", Num(sheets, "QUANTITY") + Num(items, "PIECES")) &&
                  change.put(sheets, run, "WEIGHT", Num(sheets, "WEIGHT") + weight) &&
                  change.put(items, held, "RUNREF", sheet) && change.put(items, held, "RUNSEQ", seq);
  return ok && change.commit();
}

std::string CheckSheetOrder(double order) {
  if (order == 0) return {};
  didodevo::INVOICE orders;
  return Refusal(orders, order);
}

bool AddOrderToSheet(double sheet, double order, bool tagDelivered) {
  if (order == 0) return false;
  didodevo::INVOICEQTY orders;
  if (const std::string refused = Refusal(orders, order); !refused.empty()) {
    pel2dll::WarningMessage(refused);
    return false;
  }
  didodevo::RUNNINGSHEET sheets;
  if (!sheets.setOrder("runref") || !sheets.seek(Value(sheet)) || sheets.eof() || Num(sheets, "RUNREF") != sheet) {
    pel2dll::WarningMessage(kSheetNotFoundText);
    return false;
  }
  didodevo::CLIENTPARENT client;
  (void)client.setOrder("CLREF");
  // An order whose client is not on file can still be placed: it skips the credit check and the
  // notice bits, and its history line carries client 0.
  const bool hasClient = client.seek(Value(Num(orders, "CLIENTREF"))) && !client.eof();
  const std::string ref = runtime::NTrim(sheet);
  if (hasClient && !didodevo::CREDITLIMITONRS() &&
      !didodevo::CHECKLIMIT(client, &orders, "Add Order to Run Sheet : " + ref, 0))
    return false;
  // Both totals are worked out before any lock is taken. The order is then found again, so that
  // the record locked below is this order's whatever the two calls did to the position.
  const double quantity = orders.GETQUANTITY();
  const double weight = orders.GETWEIGHT();
  (void)Find(orders, order);

  didodevo::DELIVERY items;
  // Stays empty unless the setting puts items on sheets with their order. The list is made once
  // and used twice, to lock the lines and later to write them.
  std::vector<uint32_t> lines;
  if (didodevo::ITEMSONRUNNINGSHEET() && items.setOrder("DORDER") && items.seek(Value(order)))
    for (; !items.eof() && Num(items, "ORDER") == order; (void)items.skip(1)) {
      const Value flag = items.fieldGet("ITEMFLAG");
      if (!(flag.isLogic() && flag.logic())) lines.push_back(items.recNo());
    }

  didodevo::orders::TagTables tag;  // outlives the change that holds its records
  pel2dll::ScopedChange change;
  const uint32_t head = change.lock(orders, orders.recNo(), pel3dll::Rank::kHeader);
  const uint32_t run = head ? change.lock(sheets, sheets.recNo(), pel3dll::Rank::kBalance) : 0;
  if (!run) return false;
  // All lines are locked before the first put, so a line held elsewhere ends the call with nothing
  // written.
  for (const uint32_t line : lines)
    if (!change.lock(items, line, pel3dll::Rank::kItem)) return false;
  // Decided again on the held order: another workstation may have placed,
  // invoiced or delivered it since it was checked.
  (void)orders.goTo(head);
  if (Num(orders, "RUNREF") != 0 || Dated(orders, "PRINTEDI") || Dated(orders, "DELDATE")) {
    change.abandon();
    pel2dll::WarningMessage(Refusal(orders, order));
    return false;
  }
  // Read under the lock: another workstation may have added meanwhile.
  const double seq = Num(sheets, "RUNSEQ") + 1;
  // With the counter at 4 the sheet's RUNSEQ and the order's PACKREF both become 5, and the
  // order's lines below take 5 as well: one number for the whole order.
  bool ok = change.put(sheets, run, "RUNSEQ", seq) &&
            change.put(sheets, run, "QUANTITY", Num(sheets, "QUANTITY") + quantity) &&
            change.put(sheets, run, "WEIGHT", Num(sheets, "WEIGHT") + weight) &&
            change.put(orders, head, "RUNREF", sheet) && change.put(orders, head, "PACKREF", seq);
  if (ok && tagDelivered) {
    // Delivered as every delivery is: its lines with their stock.
    ok = didodevo::orders::TagPlacedOrderDelivered(items, orders, head, sheets.fieldGet("RUNDATE").date(), change,
                                                   tag) &&
         orders.goTo(head);
    // The order is put back on its record first, since the tagging was given the same table and
    // EMAILFLAG must be read from this order.
    if (ok && hasClient) {
      const int64_t word = static_cast<int64_t>(Num(orders, "EMAILFLAG"));
      ok = change.put(orders, head, "EMAILFLAG",
                      double(didodevo::orders::NotificationWord(word, client.SENDMESSDEL(), true)));
    }
  }
  // Once ok is false the remaining lines are passed over without a write.
  for (const uint32_t line : lines)
    ok = ok && change.put(items, line, "RUNREF", sheet) && change.put(items, line, "RUNSEQ", seq);
  // The client's history tells of the placing in its change: on file with
  // the order on the sheet or not at all.
  if (ok) {
    (void)orders.goTo(head);
    didodevo::HistoryEntry line;
    line.clientRef = hasClient ? Num(client, "CLIENTREF") : 0;
    line.order = Num(orders, "ORDER");
    line.text = "Order Added To Running Sheet " + ref;
    // The amount is the sum of the three columns: 100, 10 and 20 give 130.
    line.amount = Num(orders, "COST") + Num(orders, "STAX") + Num(orders, "DELIVCHG");
    line.logical = true;
    line.jobref = Num(orders, "JOBREF");
    ok = didodevo::HISTORYSAVEARRAY(line, change);
  }
  return ok && change.commit();
}

// Differs from AddOrderToSheet in three ways: a client missing from file refuses the order, the
// credit check is made whatever the over-limit setting says, and of the sheet's columns just
// RUNSEQ is written, not QUANTITY or WEIGHT.
bool TagOrderOntoSheet(double sheet, double order) {
  const auto refuse = [](const std::string& why) {
    pel2dll::WarningMessage(why);
    return false;
  };
  didodevo::INVOICE orders;
  const std::string n = "Order : " + runtime::NTrim(order);
  if (!Find(orders, order)) return refuse(n + " - Not On File");
  didodevo::CLIENTPARENT client;
  (void)client.setOrder("CLREF");
  const double ref = Num(orders, "CLIENTREF");
  // Tested ahead of the sheet and invoice checks, so an order without its client gets this text
  // even when it is also on a sheet.
  if (!client.seek(Value(ref)) || client.eof() || Num(client, "CLIENTREF") != ref) return refuse(kTagNoClientText);
  if (Num(orders, "RUNREF") != 0) return refuse(kTagOnSheetText);
  if (!Dated(orders, "PRINTEDC")) return refuse(n + " - Cutting Ticket Not Printed - Order Not In Production");
  if (Dated(orders, "PRINTEDI")) return refuse(n + " - Already Invoiced");
  if (Dated(orders, "DELDATE")) return refuse(n + " - Already Delivered");
  didodevo::RUNNINGSHEET sheets;
  if (!sheets.setOrder("runref") || !sheets.seek(Value(sheet)) || sheets.eof() || Num(sheets, "RUNREF") != sheet)
    return refuse(kSheetNotFoundText);
  // The credit check tells its own refusal and writes its history line.
  if (!didodevo::CHECKLIMIT(client, &orders, "Add Order to Run Sheet : " + runtime::NTrim(sheet), 0)) return false;
  (void)Find(orders, order);
  didodevo::orders::TagTables tag;  // outlives the change that holds its records
  didodevo::DELIVERY items;
  pel2dll::ScopedChange change;
  const uint32_t head = change.lock(orders, orders.recNo(), pel3dll::Rank::kHeader);
  const uint32_t run = head ? change.lock(sheets, sheets.recNo(), pel3dll::Rank::kBalance) : 0;
  if (!run) return false;
  if (Num(orders, "RUNREF") != 0) {  // tagged from another workstation meanwhile
    change.abandon();
    return refuse(kTagOnSheetText);
  }
  // Read under the sheet's lock: taggers elsewhere draw from the same counter.
  const double seq = Num(sheets, "RUNSEQ") + 1;
  bool ok = change.put(sheets, run, "RUNSEQ", seq) && change.put(orders, head, "RUNREF", sheet) &&
            change.put(orders, head, "PACKREF", seq);
  // Both settings must be on. A tagging that fails makes ok false, so the commit is not reached
  // and the placing is not written either.
  if (ok && didodevo::GETAPPPIECEPROCESSING() && didodevo::GETAPPVARLTAGINVRUN())
    ok = didodevo::orders::TagPlacedOrderDelivered(items, orders, head, sheets.fieldGet("RUNDATE").date(), change, tag);
  return ok && change.commit();
}

}  // namespace didodevo::delivery
