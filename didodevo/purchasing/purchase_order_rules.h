#pragma once
// The purchase-order rules that need no window: the next purchase-order
// number, the right to change a printed order, the logon id of a pay
// number, and an item's metres and money as the item form shows them.
#include <cstdint>
#include <string>

#include "helpers/pel3dll/scoped_change.h"
#include "platform/xbase/data_server.h"

namespace didodevo {
class GLASS;
}  // namespace didodevo

namespace didodevo::purchasing {

// The next purchase-order number from GLASS.PREFNUM, the settings record
// held in change. The counter is 7 digits wide but an order keeps 6, so a
// number above 999999 is refused ("Purchase Order Numbers Are Used Up - Counter PREFNUM
// - File : GLASS"), as is a full counter: 0 then, the change failed and told.
int64_t NextPurchaseOrderNumber(pel3dll::ScopedChange& change, GLASS& glass);

// The one check before any change to a purchase order (its header, items,
// receipts, transfers): an order already printed changes only for a user
// with "Allow Access To Purchase Orders Post Printing" (told "Access
// Denied" otherwise). order stands on the purchase order.
bool MayChangePurchaseOrder(xbase::DataServer& order);
// The same for the purchase order of that number (a missing one: true).
bool MayChangePurchaseOrder(double prefnum);

// The user's trimmed logon id; empty for 0 or an unknown pay number.
std::string UserIdOf(double payNo);

// An item's metres: sheets (type 1) length x width x quantity in square
// metres, lengths (4) length x quantity in metres, any other type the
// quantity; the quantity when that comes to 0.
double PurchaseItemMetres(int stockType, double length, double width, double quantity);
// An item's nett (metres x unit cost, metres counting 1 when 0), tax on
// nett and services at the rate, and total; each rounded to 2 decimals.
struct PurchaseItemTotals {
  double nett = 0, tax = 0, total = 0;
};
PurchaseItemTotals PurchaseItemMoney(double metres, double unitCost, double gstRate, double services);

}  // namespace didodevo::purchasing
