/*
 * Asks the shell's services for three offers at the time of the call and bundles them as plain
 * functions that a caller can test before use.
 */
#include "didodevo/documents/windows/order_list_links.h"

#include "didodevo/orders/common_openers.h"

namespace didodevo::documents {

OrderListLinks OrderLinks() {
  const gui::Services& services = gui::Services::shell();
  OrderListLinks links{services.offered(orders::kOrderListColumns), services.offered(orders::kOrderListFind), {}};
  if (auto open = services.offered(orders::kOpenOrder)) {
    // Wrapped only when an opener is offered, since a lambda around an empty one would still test
    // as set. itemsPage true becomes page 2, false page 1.
    links.open = [open](const std::shared_ptr<INVOICEBLIST>& orders, bool itemsPage,
                        peldll::BBROWSERCOLORBASE* caller) { open(orders, itemsPage ? 2 : 1, caller); };
  }
  return links;
}

}  // namespace didodevo::documents
