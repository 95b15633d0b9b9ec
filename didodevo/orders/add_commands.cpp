#include "didodevo/orders/add_commands.h"

#include "didodevo/orders/order_list.h"
#include "didodevo/orders/order_rules.h"
#include "platform/gui/shell_frame.h"

namespace orders {

void AddCommands(gui::Commands& commands) {
  // One symbol per view; each opens the order list of its kind.
  for (const ListKind& k : ListKinds()) {
    const int kind = k.kind;
    commands.addWindow(k.symbol, [kind](gui::ShellFrame& shell) -> QWidget* {
      auto* w = new ORDERLIST(&shell, kind);
      w->setAttribute(Qt::WA_DeleteOnClose);
      return w;
    });
  }
}

}  // namespace orders
