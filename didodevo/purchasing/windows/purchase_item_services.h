#pragma once
// "Item Services" of a purchase-order item: the list of the item's service
// lines (SERVICELINKLISTPO) opened modeless beside the window that asked,
// over tables of its own standing on the item and its purchase order, so it
// outlives its opener. Each line added, changed or deleted there re-totals
// the purchase order, and then changed runs (the opener shows the new
// totals).
#include <QObject>
#include <cstdint>
#include <functional>

namespace didodevo::pricing {
class SERVICELINKLISTPO;
}

namespace didodevo::purchasing {

// The list of the services of the item at record itemRec of the purchase
// items; nullptr (nothing opened) when there is no such item.
didodevo::pricing::SERVICELINKLISTPO* OpenItemServices(QObject* owner, uint32_t itemRec,
                                                       std::function<void()> changed = {});

}  // namespace didodevo::purchasing
