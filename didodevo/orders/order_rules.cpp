/*
 * Holds the rules behind order entry and the order lists, together with the routine that writes a
 * new order. The smaller functions work from their arguments and hand back a value, a text or a
 * pair of flags; the duplicate search also moves the cursor of the lookup it is given. CreateOrder
 * gathers locks, number, fields and charge in one ScopedChange and answers 0 as soon as a step is
 * refused.
 */
#include "didodevo/orders/order_rules.h"

#include <algorithm>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/clients/live_client.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/column_number.h"
#include "didodevo/orders/delivery_charge.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {}  // namespace

const std::vector<ListKind>& ListKinds() {
  static const std::vector<ListKind> kinds = {
      {0, "ORDERLIST", "List of Orders", "IORDER"},
      {1, "ORDERSNOTPRINTED", "List of Orders Not Into Production (Cutting Ticket Not Printed)", "IINVPC"},
      {2, "INTERNETORDERSNOTCHECKED", "List of Internet Orders Not Checked", "CHECKED"},
      {3, "ORDERLISTPROD", "List of Orders Completed And Ready For Delivery", "INDESPD"},
      {4, "ORDERLISTURGENT", "List of Orders Marked Urgent", "URGENT"},
      {5, "ORDERSEMAIL", "List of Orders Awaiting Email Confirmation", "EMAIL"},
      {6, "ORDERLISTSCHEDND", "List of Orders By Scheduled Delivery Date - Not Delivered", "SCHEDDEL"},
      {7, "ORDERLISTSCHED", "List of Orders By Scheduled Delivery Date", "SCHEDDEL"},
      {8, "ORDERSNOTCHECKED", "List of Orders Not Checked", "NOTCHECKED"},
      {9, "ORDERLISTDNI", "List of Orders Delivered Not Invoiced", "ORDDNI"},
  };
  return kinds;
}

const ListKind& ListKindOf(int kind) {
  const auto& kinds = ListKinds();
  // The kind doubles as the index into the table, so its entries must stay in kind order. A number
  // outside 1 to 9 falls back to the plain order list.
  return kind >= 1 && kind <= 9 ? kinds[static_cast<size_t>(kind)] : kinds[0];
}

std::string ListCaption(int kind, int module) {
  const ListKind& k = ListKindOf(kind);
  // The test is on the resolved kind, so an unknown number such as 12 also reads as invoices in
  // accounts.
  if (k.kind == 0 && module == kModuleAccounts) return "List of Invoices";
  return k.caption;
}

bool DeliveryDateRefused(runtime::Date date, runtime::Date today, bool newOrder, int module) {
  // Today itself is accepted, and a blank date is not refused here.
  return newOrder && module != kModuleAccounts && !date.isBlank() && date < today;
}

DateCheck CheckDeliveryDate(runtime::Date date, runtime::Date today, const didodevo::LockOutCalendar& calendar) {
  if (date.isBlank()) return {{}, date};
  std::string reason = didodevo::LockOutReason(calendar, date, today, today.addDays(didodevo::kLockOutWindowDays));
  int shift = 1;
  // The marker "(0)" in a reason makes the shift 0 instead of 1. It is cut off with whatever
  // follows it, and a reason left empty by that lets the date stand.
  if (const size_t at = reason.find("(0)"); at != std::string::npos) {
    shift = 0;
    reason = reason.substr(0, at);
  }
  if (reason.empty()) return {{}, date};
  const runtime::Date moved = didodevo::ShiftAvailableDate(calendar, date, shift, today);
  // When no available date is found, the entered one is kept but the reason is still reported.
  return {reason, moved.isBlank() ? date : moved};
}

double DuplicateCustomerOrder(didodevo::INVOICE& lookup, double clientRef, const std::string& custOrdNo,
                              double ownOrder, bool newOrder) {
  double found = 0;
  const std::string entered = runtime::AllTrim(custOrdNo);
  if (!entered.empty() && lookup.setOrder("ICUSTO")) {
    // The key is the client as 6 characters and the number in capitals; a
    // seek on the number as typed (trailing blanks dropped) finds the
    // first order of the client whose number begins with it.
    const std::string key = runtime::Str(clientRef, 6) + runtime::Upper(entered);
    // Client 42 with "ab7" seeks four blanks, then 42AB7. For a new order a hit is enough; an
    // existing order must not be reported as a duplicate of itself.
    if (lookup.seek(runtime::Value(key)) && !lookup.eof()) {
      const double other = Num(lookup, "ORDER");
      if (newOrder || other != ownOrder) found = other;
    }
  }
  (void)lookup.setOrder("IORDER");
  // The lookup is left on tag IORDER whatever the outcome and whatever tag it had before.
  return found;
}

std::string DuplicateText(const std::string& custOrdNo, double found) {
  return runtime::AllTrim(custOrdNo) + " Entered on Invoice : " + runtime::NTrim(found);
}

CheckCommands CheckCommandStates(const std::string& checkedBy, const std::string& internet) {
  const std::string from = runtime::AllTrim(internet);
  // Any text in internet turns the first flag off, and the second is on only when that text is the
  // word Internet in any case. Without it, the first flag is on while checkedBy is blank.
  if (from.empty()) return {runtime::AllTrim(checkedBy).empty(), false};
  return {false, runtime::Proper(from) == "Internet"};
}

// Moving up lowers the number, which stays between 1 and 99. A step of 0 means 2 and a current
// value of 0 starts from normal: with normal 50, one move up gives 48, while 98 moved down stops
// at 99.
int PriorityMoved(int current, int step, bool up, int normal) {
  if (step == 0) step = 2;
  if (current == 0) current = normal;
  return up ? std::max(current - step, 1) : std::min(current + step, 99);
}

int DefaultChargeCode(bool autoCharge, double clientPct, int areaCharge) {
  if (!autoCharge) return 0;
  // A client percentage other than zero takes precedence over the area's charge.
  return clientPct != 0 ? 4 : areaCharge;
}

int64_t CreateOrder(pel3dll::ScopedChange& change, const pel3dll::TableRef& glass, didodevo::INVOICE& orders,
                    const NewOrder& order, const std::function<bool(xbase::DataServer&)>& fill) {
  // The counter commits before the order (lower rank): a process stopped
  // between the two leaves a number unused, never one given twice.
  // A settings table that is not open is refused by the lock, named.
  if (glass.table().eof()) (void)glass.server().goTop();
  const uint32_t settings = change.lock(glass, pel3dll::Rank::kDetail);
  if (!settings) return 0;
  const uint32_t added = change.append(orders, pel3dll::Rank::kHeader);
  if (!added) return 0;
  // The client as held now, never the window's copy: one deleted
  // meanwhile gets no order.
  if (!HoldLiveClient(change, order.clientRef)) return 0;
  std::string refusal;
  const int64_t number = pel3dll::GetNextReference(glass, "INVOICE", &refusal);
  if (number <= 0) {
    // The change is failed with the counter's own reason when it gave one, so the caller can tell
    // why no order was made.
    change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter INVOICE" : refusal));
    return 0;
  }
  if (!change.wrote(true, glass)) return 0;
  const auto put = [&](std::string_view field, const runtime::Value& v) { return change.put(orders, added, field, v); };
  const bool identity =
      put("CLIENTREF", order.clientRef) && put("INVDATE", order.today) && put("ORDER", static_cast<double>(number)) &&
      put("USERID", order.userId) && put("DEUSER", order.payNo) && put("DELCHGPC", order.delChgPc) &&
      put("DELCHGTYPE", order.delChgType) && put("JOBREF", order.jobRef) && put("BRANCHREF", order.branchRef);
  if (!identity) return 0;
  // The callback writes to the new record directly, so its result is passed to the change, which
  // otherwise would not learn of a failed write. It runs after the identity fields and may
  // overwrite them.
  if (fill && !change.wrote(fill(orders), orders)) return 0;
  if (order.notify != 0) {
    // The word is read back after fill, so bits set there are kept and the new ones are added to
    // them.
    const auto word = static_cast<int64_t>(Num(orders, "EMAILFLAG"));
    if (!put("EMAILFLAG", static_cast<double>(NotificationWord(word, order.notify, true)))) return 0;
  }
  if (order.deliveryCharge) {
    // The minimum comes from the new record's INVMIN, so the charge has to be worked out after
    // fill has had its chance to set that field.
    const double minimum = didodevo::GETINVOICEMINIMUM(static_cast<int>(Num(orders, "INVMIN")));
    if (!SETORDERDELIVERYCHARGE(orders, GETDELCHGARRAY(), didodevo::GSTRATE(), order.client, minimum, &change))
      return 0;
  }
  if (!change.commit()) return 0;
  // On success the orders cursor stands on the new record, ready for the caller.
  orders.goTo(added);
  return number;
}

std::string CurrentUserId() { return gui::Services::shell().ask(kUserId).value_or(std::string()); }

}  // namespace didodevo::orders
