#pragma once
// The windows every subsystem opens, offered by name by the subsystem that
// owns each (gui::Services): a library below that owner asks for them here
// instead of linking it. One above calls the owner's opener itself
// (didodevo::orders::OpenOrder and the like).
//
// Each opens its window shown, owned by the shell (or the caller when there
// is no shell); one not offered is logged and opens nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/orders/invoice.h"
#include "platform/gui/services.h"

class QObject;
class QWidget;
namespace xbase {
class DataServer;
}
namespace peldll {
class BBROWSERCOLORBASE;
}

namespace didodevo {
class INVOICEBLIST;
}  // namespace didodevo

namespace didodevo::orders {

// The order details window on page (1 Details, 2 Items, 3 Status, 4 Files,
// 5 Delivery, 6 History, 7 Notes) over the caller's order table, which
// stands on the order; caller: the list the window follows, or null.
inline constexpr gui::Service<void(std::shared_ptr<INVOICE> orders, int page, peldll::BBROWSERCOLORBASE* caller)>
    kOpenOrder{"OpenOrder"};
// The same for an order number, over an order table of the window's own;
// "Invoice Not Found" when no order has the number.
inline constexpr gui::Service<void(double order, int page)> kOpenOrderNumber{"OpenOrderNumber"};
// The payment window on payment payRef, over a payment table of its own;
// grid: the list refreshed when it closes; client: the payer, or null.
inline constexpr gui::Service<void(QObject* owner, double payRef, peldll::BBROWSERCOLORBASE* grid,
                                   xbase::DataServer* client)>
    kOpenPayment{"OpenPayment"};
// The client details window on tab (1 Address, 2 Account ...) of client
// clientRef, over a client table of its own, owned by owner when there is
// no shell; caller: the list the window follows, or null. The window, or
// null when no client has the number.
inline constexpr gui::Service<QWidget*(double clientRef, int tab, peldll::BBROWSERCOLORBASE* caller, QObject* owner)>
    kOpenClient{"OpenClient"};
// The purchase order's details window on page.
inline constexpr gui::Service<void(double number, int page)> kOpenPurchaseOrder{"OpenPurchaseOrder"};
// "Transfer Item(s) To A Purchase Order": -1 for a new purchase order, the
// chosen one's number, or 0 when nothing was chosen; caller is told the
// supplier (its SUPPLIERPUT) on Transfer.
inline constexpr gui::Service<int(QObject* owner, QObject* caller)> kChoosePurchaseOrder{"ChoosePurchaseOrder"};
// The invoices, offered by the reports. "Print Invoice" of one order: the
// invoice dialog over owner.
inline constexpr gui::Service<void(QWidget* owner, int order)> kPrintOrderInvoice{"PrintOrderInvoice"};
// The invoice dialog over the orders tagged in a list (their record
// numbers in the order table); the dialog, shown.
inline constexpr gui::Service<QWidget*(QWidget* owner, const std::vector<uint32_t>& records)> kPrintTaggedInvoices{
    "PrintTaggedInvoices"};
// One order's invoice through the printing path, no dialog: output 1
// previews, 2 prints; module is the caller's (0 for none).
inline constexpr gui::Service<void(int order, int output, int module)> kPrintInvoice{"PrintInvoice"};
// The statement dialog for client clientRef (0: the dialog's own choice),
// owned by owner; the dialog, shown.
inline constexpr gui::Service<QWidget*(QWidget* owner, double clientRef)> kPrintStatement{"PrintStatement"};
// The report of the orders an order list shows, over the list's own table.
inline constexpr gui::Service<void(QObject* owner, std::shared_ptr<INVOICEBLIST> orders, const std::string& caption)>
    kOpenInvoiceList{"OpenInvoiceList"};

}  // namespace didodevo::orders
