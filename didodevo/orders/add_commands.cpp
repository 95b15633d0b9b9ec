#include "didodevo/orders/add_commands.h"

#include <map>
#include <string_view>

#include "didodevo/orders/item_list.h"
#include "didodevo/orders/order_list.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/data/settings/security_word.h"
#include "platform/gui/shell_frame.h"

namespace orders {

namespace {
using namespace didodevo::rights;
// The modules whose bars carry each view.
uint32_t ModulesOf(std::string_view symbol) {
  static const std::map<std::string_view, uint32_t> kModules = {
      {"ORDERLIST", kAccountsReceivable | kOrderEntry | kProduction},
      {"ORDERLISTDNI", kAccountsReceivable},
      {"ORDERLISTPROD", kAccountsReceivable | kProduction},
      {"ORDERLISTSCHED", kAccountsReceivable | kProduction},
      {"ORDERLISTSCHEDND", kAccountsReceivable | kProduction},
      {"ORDERLISTURGENT", kProduction},
      {"ORDERSNOTPRINTED", kAccountsReceivable | kOrderEntry},
      {"ORDERSNOTCHECKED", kOrderEntry},
      {"INTERNETORDERSNOTCHECKED", kOrderEntry},
      {"ORDERSEMAIL", kOrderEntry},
  };
  const auto it = kModules.find(symbol);
  return it == kModules.end() ? kAccountsReceivable | kOrderEntry | kProduction : it->second;
}
}  // namespace

void AddCommands(gui::Commands& commands) {
  // The order details window's Items page is the order item list.
  InstallItemList();
  // One symbol per view; each opens the order list of its kind.
  for (const ListKind& k : ListKinds()) {
    const int kind = k.kind;
    commands.addWindow(k.symbol,
                       [kind](gui::ShellFrame& shell) -> QWidget* {
                         auto* w = new ORDERLIST(&shell, kind);
                         w->setAttribute(Qt::WA_DeleteOnClose);
                         return w;
                       },
                       {ModulesOf(k.symbol)});
  }
}

}  // namespace orders
