#include "didodevo/purchasing/windows/add_commands.h"

#include "didodevo/orders/common_openers.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/purchasing/older_receipt_journals.h"
#include "didodevo/purchasing/windows/container_windows.h"
#include "didodevo/purchasing/windows/goods_on_order.h"
#include "didodevo/purchasing/windows/purchase_order_open.h"
#include "didodevo/purchasing/windows/purchase_order_windows.h"
#include "didodevo/purchasing/windows/stock_reorder.h"
#include "didodevo/purchasing/windows/supplier_windows.h"
#include "didodevo/purchasing/windows/transfer_item_po.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::purchasing {

namespace {
// Purchase Orders > Creditors and Utilities > Creditors both open the list.
constexpr gui::Needs kCreditors{didodevo::rights::kPurchaseOrders | didodevo::rights::kUtilities};
constexpr gui::Needs kPurchaseOrders{didodevo::rights::kPurchaseOrders};
// The selection edition's own supplier list: a user of its logon mask.
constexpr gui::Needs kSelectionEdition{didodevo::rights::kSelectionEdition};
// The re-order list and the goods on order are lines of the Stock bar's reports.
constexpr gui::Needs kStock{didodevo::rights::kStock};
}  // namespace

void AddCommands(gui::Commands& commands) {
  // Receipts an older version left half made are finished as a folder opens.
  FinishOlderReceiptJournalsOnOpening();
  // A stock item's purchase pages open a purchase order on its items.
  (void)gui::Services::shell().offer(didodevo::orders::kOpenPurchaseOrder,
                                     [](double number, int page) { (void)OpenPurchaseOrderByNumber(number, page); });
  // Order items and re-order rows are transferred to the purchase order chosen here.
  (void)gui::Services::shell().offer(didodevo::orders::kChoosePurchaseOrder, ChoosePurchaseOrder);
  commands.addWindow<SUPPLIERLIST>("SUPPLIERLIST", kCreditors);
  commands.addWindow<SUPPLIERLIST1288>("SUPPLIERLIST1288", kSelectionEdition);
  commands.addWindow<PURCHASEORDERLIST>("PURCHASEORDERLIST", kPurchaseOrders);
  commands.addWindow<CONTAINERLIST>("CONTAINERLIST", kPurchaseOrders);
  commands.addWindow<REPSTOCKREORDER>("REPSTOCKREORDER", kStock);
  commands.addWindow<REPGOODSONORDER>("REPGOODSONORDER", kStock);
}

}  // namespace didodevo::purchasing
