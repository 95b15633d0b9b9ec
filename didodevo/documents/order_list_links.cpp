/*
 * Holds one process-wide set of order list callbacks, created on first use and replaced whole by
 * SetOrderListLinks.
 */
#include "didodevo/documents/order_list_links.h"

namespace didodevo::documents {
namespace {

OrderListLinks& Links() {
  static OrderListLinks links;
  return links;
}

}  // namespace

void SetOrderListLinks(OrderListLinks links) { Links() = std::move(links); }
const OrderListLinks& OrderLinks() { return Links(); }

}  // namespace didodevo::documents
