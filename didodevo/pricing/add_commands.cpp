#include "didodevo/pricing/add_commands.h"

#include "didodevo/pricing/price_book_windows.h"
#include "didodevo/pricing/service_details.h"
#include "platform/gui/shell_frame.h"

namespace pricing {

void AddCommands(gui::Commands& commands) {
  AddPriceBookCommands(commands);
  // A new service: the details window adding, on its "Details" page.
  commands.addWindow("SERVICEDETAILS", [](gui::ShellFrame& shell) -> QWidget* {
    auto* w = new SERVICEDETAILS(&shell, nullptr, true, kDetailsPage);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
}

}  // namespace pricing
