/*
 * Shared rules for purchase orders: drawing the next number, deciding whether an order may be
 * altered, and working out an item's metres and money. The first draws from a counter inside the
 * caller's change and the second reads the order's print date. The last two are plain arithmetic
 * on their arguments, so a save can rerun them on the values held under its lock.
 */
#include "didodevo/purchasing/purchase_order_rules.h"

#include "didodevo/business/check_security.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

namespace {
// The widest number a purchase order's PREFNUM holds.
constexpr int64_t kLargestOrderNumber = 999999;
}  // namespace

int64_t NextPurchaseOrderNumber(pel3dll::ScopedChange& change, GLASS& glass) {
  if (!change) return 0;
  std::string refusal;
  const int64_t number = pel3dll::GetNextReference(glass, "PREFNUM", &refusal);
  // A counter result of 1000000 fails the whole change, so no order is written with it.
  if (number <= 0 || number > kLargestOrderNumber) {
    change.fail(xbase::Status::Error(number > kLargestOrderNumber || refusal.empty()
                                         ? "Purchase Order Numbers Are Used Up - Counter PREFNUM - File : GLASS"
                                         : refusal));
    return 0;
  }
  if (!change.wrote(true, glass)) return 0;
  return number;
}

bool MayChangePurchaseOrder(xbase::DataServer& order) {
  if (order.eof()) return true;
  const runtime::Value printed = order.fieldGet("PRINTED");
  if (!printed.isDate() || printed.date().isBlank()) return true;
  return CHECKSECURITY(didodevo::rights::kAlterPurchaseOrdersPostPrinting, true);
}

// True also when the order cannot be opened or found, so it does not prove the order exists.
bool MayChangePurchaseOrder(double prefnum) {
  PURCHASEORDER order;
  if (!order.isOpen() || !order.setOrder("PPREFNUM") || !order.seek(runtime::Value(prefnum))) return true;
  return MayChangePurchaseOrder(order);
}

std::string UserIdOf(double payNo) {
  if (payNo < 1) return {};
  USERS users;
  if (!users.isOpen() || !users.setOrder("PAY_NO") || !users.seek(runtime::Value(payNo))) return {};
  return runtime::AllTrim(users.fieldGet("USERID").text());
}

double PurchaseItemMetres(int stockType, double length, double width, double quantity) {
  double metres = quantity;
  if (stockType == 1) {
    metres = (length / 1000) * (width / 1000) * quantity;
  } else if (stockType == 4) {
    metres = (length / 1000) * quantity;
  }
  // With length 2000, width 500 and quantity 3, type 1 gives 3 and type 4 gives 6; a zero length
  // falls back to 3, the quantity.
  return metres == 0 ? quantity : metres;
}

PurchaseItemTotals PurchaseItemMoney(double metres, double unitCost, double gstRate, double services) {
  PurchaseItemTotals t;
  t.nett = runtime::Round((metres == 0 ? 1 : metres) * unitCost, 2);
  // Services are taxed too: nett 31.50, services 8.50 and rate 10 give tax 4.00, total 44.00.
  t.tax = gstRate == 0 ? 0 : runtime::Round((t.nett + services) * gstRate / 100, 2);
  t.total = runtime::Round(t.nett + services + t.tax, 2);
  return t;
}

}  // namespace didodevo::purchasing
