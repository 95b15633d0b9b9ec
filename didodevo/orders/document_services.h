#pragma once
// The dockets and labels the windows below the documents print, offered by
// name by the documents windows (gui::Services), and the order lists' grid
// and find that the orders lend the documents' order lists. A caller asks
// at call time instead of linking the library that answers; one not offered
// is logged and does nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gui/services.h"

class QWidget;
namespace peldll {
class BBROWSERCOLOR;
class BrowseData;
}  // namespace peldll

namespace didodevo {
class INVOICEBLIST;
}  // namespace didodevo

namespace didodevo::orders {

// "Print Dockets" of order over owner, modal: it ends with its dialog.
inline constexpr gui::Service<void(QWidget* owner, int order)> kPrintDocket{"PrintDocket"};
// The docket dialog's Production press of order, without the dialog: the
// order goes into production with its tickets.
inline constexpr gui::Service<void(QWidget* owner, int order)> kPutIntoProduction{"PutIntoProduction"};
// The despatch docket of order twice and invoices copies of its invoice
// through the docket press; false when the press refused, told, or found
// the order held elsewhere and printed nothing.
inline constexpr gui::Service<bool(QWidget* owner, int order, int invoices)> kPrintDespatchDockets{
    "PrintDespatchDockets"};
// "Print Labels" over owner for order's items: records, the item records
// of the highlighted rows, first to last; current, the list's current row.
// The dialog, shown.
inline constexpr gui::Service<QWidget*(QWidget* owner, int order, const std::vector<uint32_t>& records,
                                       uint32_t current)>
    kOpenLabelPrint{"OpenLabelPrint"};
// The labels of one item record of order, count of them (per unit or one
// per line item), printed (2) or previewed (1) through the item's layout.
inline constexpr gui::Service<void(int order, uint32_t record, int mode, bool perUnit, int count)> kPrintItemLabels{
    "PrintItemLabels"};
// The tag-out label of the item delref written to the label work table,
// which print then prints in mode; false, told, when there is no such item.
inline constexpr gui::Service<bool(int64_t delref, int mode, int count, const std::function<void(int mode)>& print)>
    kPrintTaggedLabel{"PrintTaggedLabel"};

// Lent by the orders: an order list's grid columns for module, and the order
// find dialog answered by list.
inline constexpr gui::Service<void(peldll::BBROWSERCOLOR& grid, INVOICEBLIST& orders, int module)> kOrderListColumns{
    "OrderListColumns"};
inline constexpr gui::Service<void(peldll::BrowseData& list, INVOICEBLIST& orders)> kOrderListFind{"OrderListFind"};

}  // namespace didodevo::orders
