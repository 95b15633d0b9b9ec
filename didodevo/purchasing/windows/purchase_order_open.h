#pragma once
// Opening a purchase order's window from any list: the list's own purchase
// order table (shared with the window) or one found by number.
#include <QWidget>
#include <memory>

#include "didodevo/data/purchasing/purchase_order.h"
#include "peldll/windows/bbrowser_color.h"

namespace didodevo::purchasing {

// The grid set-up of the purchase-order lists: "Purchase Order",
// "Requested", ("Creditor",) "Entered", "Printed", "ETA", "Received",
// "Required", "Client", "Order", "Origin", "Quote", "User", "Amount" under
// "Details", then the supplier's order number and dates under "Creditor
// Production Details"; received orders in the invoiced colour; the first
// column frozen.
void PURCHASEORDERBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::PURCHASEORDER& orders, bool showCreditor,
                          std::vector<peldll::SearchField> searchFields);
// The trimmed name of the supplier of that number, "n/a" when there is
// none, empty for 0; one supplier table kept for the run.
std::string GETSUPPLIER(double supplier);

// The purchase order window over orders, standing on the order (adding:
// a new order for supplier), on page 1 Details, 2 Containers, 3 Items or 4
// Shipping; the grid is refreshed after a new order is stored. The window
// is shown; nullptr when none could open.
QWidget* ShowPurchaseOrder(std::shared_ptr<didodevo::PURCHASEORDER> orders, bool adding, double supplier, int page,
                           peldll::BBROWSERCOLORBASE* grid);
// The purchase order of that number on a page, after the access check;
// "Purchase Order : n not found." when there is none.
QWidget* OpenPurchaseOrderByNumber(double prefnum, int page);

}  // namespace didodevo::purchasing
