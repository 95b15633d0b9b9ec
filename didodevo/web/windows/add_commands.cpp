#include "didodevo/web/windows/add_commands.h"

#include "didodevo/orders/windows/order_list.h"
#include "didodevo/web/windows/order_import_window.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"

namespace web {

void AddCommands(gui::Commands&) {
  // The order list's "Import Internet Orders": the import lies above the
  // orders, so the list reaches it through its opener.
  orders::SetOrderImportOpener([](orders::ORDERLIST& list) -> QWidget* {
    QObject* owner = peldll::MainShell() ? static_cast<QObject*>(peldll::MainShell()) : static_cast<QObject*>(&list);
    auto* w = new ORDERIMPORT(owner, list.oGrid);
    w->setAttribute(Qt::WA_DeleteOnClose);
    peldll::ShowChildWindow(w);
    return w;
  });
}

}  // namespace web
