#include "didodevo/pricing/windows/add_commands.h"

#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/pricing/windows/band_settings.h"
#include "didodevo/pricing/windows/charge_settings.h"
#include "didodevo/pricing/windows/price_book_windows.h"
#include "didodevo/pricing/windows/price_list_departments.h"
#include "didodevo/pricing/windows/price_list_dialog.h"
#include "didodevo/pricing/windows/service_details.h"
#include "didodevo/pricing/windows/service_link_lists.h"
#include "didodevo/pricing/windows/services_list.h"
#include "didodevo/pricing/windows/special_price_update_windows.h"
#include "didodevo/pricing/windows/special_transfer_all.h"
#include "didodevo/pricing/windows/stock_price_defaults.h"
#include "didodevo/pricing/windows/stock_pricing.h"
#include "didodevo/stock/windows/pricing_pages.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/services.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::pricing {

namespace {
using rights = didodevo::rights;
constexpr gui::Needs kStock{didodevo::rights::kStock};
constexpr gui::Needs kUtilities{didodevo::rights::kUtilities};

// A window made by a function of its own, closing for good when closed.
template <class Make>
gui::WindowFactory Made(Make make) {
  return [make](gui::ShellFrame& shell) -> QWidget* {
    QWidget* w = make(shell);
    if (w != nullptr) w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  };
}
}  // namespace

void AddCommands(gui::Commands& commands) {
  // Stock > Defaults.
  commands.addWindow<SERVICETHICK>("SERVICETHICK", kStock);
  commands.addWindow<STOCKPRICEDEFAULTS>("STOCKPRICEDEFAULTS", kStock);
  commands.addWindow<RADEFAULT>("RADEFAULT", kStock);
  // "Services List"; its page commands (SERVICELISTANN ...) are the list's own.
  commands.addWindow<SERVICESLIST>("SERVICELISTFUNC", kStock);
  // A new service: the details window adding, on its "Details" page.
  commands.addWindow<SERVICEDETAILS>("SERVICEDETAILS", kStock, nullptr, true, kDetailsPage);

  // Stock > Price Adjustments - Global: the price book by stock type.
  commands.addWindow<GLOBALSTOCK>("URPSSHEETS", kStock, 1);
  commands.addWindow<GLOBALSTOCK>("URPSUNITS", kStock, 2);
  commands.addWindow<GLOBALSTOCK>("URPSMANUFACTURED", kStock, 3);
  commands.addWindow<GLOBALSTOCK>("URPSLENGTHS", kStock, 4);
  commands.addWindow<GLOBALSTOCK>("URPSTOUGH", kStock, 5);
  commands.addWindow<GLOBALSERVICEPRICE>("GLOBALSERVICEPRICE", kStock);
  // ... > Special Prices: every client's prices, and their pending prices in force.
  commands.addWindow("URSPSTOCK", Made([](gui::ShellFrame&) { return OpenAllClientsSpecialStockUpdate(); }), kStock);
  commands.addWindow("URSPSERVICE", Made([](gui::ShellFrame&) { return OpenAllClientsSpecialServiceUpdate(); }),
                     kStock);
  commands.addCommand(
      "URSPSTOCKTRANSFER", [](gui::ShellFrame& shell) { (void)TransferAllPendingPrices(SpecialKind::kStock, &shell); },
      kStock);
  commands.addCommand(
      "URSPSERVICETRANSFER",
      [](gui::ShellFrame& shell) { (void)TransferAllPendingPrices(SpecialKind::kService, &shell); }, kStock);

  // Utilities > System Defaults.
  commands.addWindow<MINIMUMSTOCKCHARGE>("MINIMUMSTOCKCHARGE", kUtilities);
  commands.addWindow<OVERSIZESTOCKCHARGE>("OVERSIZESTOCKCHARGE", kUtilities);
  // The company's price list departments, over a GCP of the window's own.
  commands.addWindow("SETSTOCKDEPARTMENTS", Made([](gui::ShellFrame& shell) {
                       return new ASSMOBILITY(&shell, std::make_unique<didodevo::GCP>());
                     }),
                     kUtilities);

  // The stock windows' pricing pages.
  gui::Services& services = gui::Services::shell();
  (void)services.offer(didodevo::stock::kStockPricingPage,
                       [](peldll::PageOf page) -> peldll::PelDataWindow* { return new STOCKPRICING(page); });
  (void)services.offer(didodevo::stock::kComponentServices, [](QObject* owner, uint32_t component) -> QWidget* {
    auto* w = new SERVICELINKLISTSTOCK(owner, component);
    w->setAttribute(Qt::WA_DeleteOnClose);
    peldll::ShowChildWindow(w);
    return w;
  });

  // Order Entry's Price List Print (CPL) is registered with the client
  // reports: it takes the clients selected in the active client list.
}

}  // namespace didodevo::pricing
