#pragma once
// What the order windows lend this library's order lists: the order lists'
// grid columns, the order find dialog (didodevo/orders/document_services.h),
// and the order details window on the list's current order, on its Items
// page or its Details page. The orders offer them by name; without them a
// list shows plain columns and opens nothing.
#include <functional>
#include <memory>

#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/orders/document_services.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::documents {

struct OrderListLinks {
  std::function<void(peldll::BBROWSERCOLOR& grid, INVOICEBLIST& orders, int module)> browser;
  std::function<void(peldll::BrowseData& list, INVOICEBLIST& orders)> find;
  // caller: the grid the details window follows (didodevo::orders::kOpenOrder).
  std::function<void(const std::shared_ptr<INVOICEBLIST>& orders, bool itemsPage, peldll::BBROWSERCOLORBASE* caller)>
      open;
};
// The links as offered now; an empty function where none is.
OrderListLinks OrderLinks();

}  // namespace didodevo::documents
