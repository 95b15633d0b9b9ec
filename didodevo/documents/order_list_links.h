#pragma once
// What the order windows lend this library's order lists (they sit above
// it): the order lists' grid columns, the order find dialog, and the order
// details window on the list's current order, on its Items page or its
// Details page. The program top installs them; without them a list shows
// plain columns and opens nothing.
#include <functional>
#include <memory>

#include "didodevo/data/orders/invoice_lists.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::documents {

struct OrderListLinks {
  std::function<void(peldll::BBROWSERCOLOR& grid, INVOICEBLIST& orders, int module)> browser;
  // list: the window that answers the find dialog's actions.
  std::function<void(peldll::BrowseData& list, INVOICEBLIST& orders)> find;
  // caller: the grid the details window follows.
  std::function<void(const std::shared_ptr<INVOICEBLIST>& orders, bool itemsPage, peldll::BBROWSERCOLORBASE* caller)>
      open;
};
void SetOrderListLinks(OrderListLinks links);
const OrderListLinks& OrderLinks();

}  // namespace didodevo::documents
