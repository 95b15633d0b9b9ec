#pragma once
// The pricing windows the stock windows show: the stock details window's
// "Pricing" page and a component's services list. They lie above this
// library and are offered by name by the pricing windows (gui::Services);
// one not offered is logged and shows nothing (no Pricing page, no list).
#include "didodevo/data/orders/construc.h"
#include "platform/gui/services.h"

#include "peldll/windows/pel_data_window.h"

class QObject;
class QWidget;

namespace didodevo::stock {

// The "Pricing" page of the details window, on its stock table, which
// stands on the item; owned by that window.
inline constexpr gui::Service<peldll::PelDataWindow*(peldll::PageOf page)> kStockPricingPage{"StockPricingPage"};
// The services list of the component row (its record number in CONSTRUC),
// shown and closing for good when closed; the list, or null when none was
// shown. The list opens the row itself: it acts on that row wherever the
// components list moves.
inline constexpr gui::Service<QWidget*(QObject* owner, uint32_t component)> kComponentServices{"ComponentServices"};

}  // namespace didodevo::stock
