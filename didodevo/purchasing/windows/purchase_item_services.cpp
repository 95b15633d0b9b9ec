#include "didodevo/purchasing/windows/purchase_item_services.h"

#include <memory>

#include "didodevo/data/column_number.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/pricing/windows/service_link_lists.h"
#include "didodevo/purchasing/purchase_item_save.h"
#include "didodevo/purchasing/purchase_order_balance.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"

namespace didodevo::purchasing {

namespace {

// The item and its order, held by the list for as long as it lives.
struct ItemAndOrder {
  didodevo::PITEMSLIST item;
  didodevo::PURCHASEORDER order;
};

}  // namespace

didodevo::pricing::SERVICELINKLISTPO* OpenItemServices(QObject* owner, uint32_t itemRec,
                                                       std::function<void()> changed) {
  auto held = std::make_shared<ItemAndOrder>();
  if (itemRec == 0 || !held->item.isOpen() || !held->item.goTo(itemRec) || held->item.eof() || held->item.deleted())
    return nullptr;
  const double prefnum = didodevo::Num(held->item, "PREFNUM");
  if (!held->order.isOpen() || !held->order.setOrder("PPREFNUM") || !held->order.seek(runtime::Value(prefnum)))
    return nullptr;
  if (peldll::MainShell()) owner = peldll::MainShell();
  // Each form and each delete writes on an item and order of its own, and
  // re-totals the order over them in its change: a kill or a refusal never
  // leaves the order's totals off its lines, and the list closed under an
  // open form leaves the form its records.
  auto records = [itemAt = held->item.recNo(), orderAt = held->order.recNo()] {
    auto own = std::make_shared<ItemAndOrder>();
    (void)own->item.goTo(itemAt);
    (void)own->order.goTo(orderAt);
    didodevo::pricing::PoRetotal retotal = [item = &own->item, order = &own->order, itemAt,
                                            orderAt](pel3dll::ScopedChange& change) {
      const int tag = item->orderNumber();
      const bool done = order->goTo(orderAt) && PURCHASEORDERBALANCE(*item, *order, 0, &change);
      // The form's item stays where it stood.
      (void)item->setOrder(tag);
      (void)item->goTo(itemAt);
      return done && static_cast<bool>(change);
    };
    return didodevo::pricing::PoItemRecords{own, &own->item.table(), &own->order.table(), std::move(retotal)};
  };
  auto* list = new didodevo::pricing::SERVICELINKLISTPO(owner, held->item.table(), held->order.table(), held,
                                                        std::move(records));
  list->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(list, &didodevo::pricing::SERVICELINKLISTPO::linesChanged, list, [changed] {
    if (changed) changed();
  });
  peldll::ShowChildWindow(list);
  return list;
}

}  // namespace didodevo::purchasing
