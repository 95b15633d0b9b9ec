/*
 * Registers the pricing windows under their command names. Each name is paired with a function
 * that builds a new window, hands it the shell it was given, and returns it as a plain pointer.
 * Several windows are registered here directly; the rest come from helpers that fill the same
 * command table.
 */
#include "didodevo/pricing/add_commands.h"

#include "didodevo/pricing/band_settings.h"
#include "didodevo/pricing/price_book_windows.h"
#include "didodevo/pricing/price_list_dialog.h"
#include "didodevo/pricing/service_details.h"
#include "didodevo/pricing/services_list.h"
#include "didodevo/pricing/special_transfer_all.h"
#include "didodevo/pricing/special_price_update_windows.h"
#include "didodevo/pricing/stock_price_defaults.h"
#include "platform/gui/shell_frame.h"

namespace pricing {

void AddCommands(gui::Commands& commands) {
  commands.addWindow("SERVICETHICK", [](gui::ShellFrame& shell) -> QWidget* {
    auto* w = new SERVICETHICK(&shell);
    // Qt then frees the window once its close is accepted. Without this a closed window would only
    // be hidden and stay allocated, so a pointer to it must not be used after closing.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  commands.addWindow("STOCKPRICEDEFAULTS", [](gui::ShellFrame& shell) -> QWidget* {
    auto* w = new STOCKPRICEDEFAULTS(&shell);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  commands.addWindow("RADEFAULT", [](gui::ShellFrame& shell) -> QWidget* {
    auto* w = new RADEFAULT(&shell);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  // "Services List" of the Stock module; its page commands (SERVICELISTANN
  // ...) are the list's own.
  commands.addWindow("SERVICELISTFUNC", [](gui::ShellFrame& shell) -> QWidget* {
    auto* w = new SERVICESLIST(&shell);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  AddPriceBookCommands(commands);
  AddPriceListCommands(commands);
  AddSpecialTransferCommands(commands);
  AddSpecialPriceUpdateCommands(commands);
  // A new service: the details window adding, on its "Details" page.
  commands.addWindow("SERVICEDETAILS", [](gui::ShellFrame& shell) -> QWidget* {
    auto* w = new SERVICEDETAILS(&shell, nullptr, true, kDetailsPage);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
}

}  // namespace pricing
