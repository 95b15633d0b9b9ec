#include "didodevo/orders/windows/add_commands.h"

#include <map>
#include <string_view>

#include "didodevo/orders/windows/item_details.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/orders/windows/item_list.h"
#include "didodevo/orders/windows/item_template.h"
#include "platform/runtime/strfuncs.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "didodevo/orders/windows/ncr_form.h"
#include "didodevo/orders/windows/ncr_list.h"
#include "didodevo/orders/document_services.h"
#include "didodevo/orders/windows/order_find.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/orders/windows/order_open.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/data/settings/security_word.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::orders {

namespace {
using rights = didodevo::rights;
// The modules whose bars carry each view.
uint32_t ModulesOf(std::string_view symbol) {
  static const std::map<std::string_view, uint32_t> kModules = {
      {"ORDERLIST", rights::kAccountsReceivable | rights::kOrderEntry | rights::kProduction},
      {"ORDERLISTDNI", rights::kAccountsReceivable},
      {"ORDERLISTPROD", rights::kAccountsReceivable | rights::kProduction},
      {"ORDERLISTSCHED", rights::kAccountsReceivable | rights::kProduction},
      {"ORDERLISTSCHEDND", rights::kAccountsReceivable | rights::kProduction},
      {"ORDERLISTURGENT", rights::kProduction},
      {"ORDERSNOTPRINTED", rights::kAccountsReceivable | rights::kOrderEntry},
      {"ORDERSNOTCHECKED", rights::kOrderEntry},
      {"INTERNETORDERSNOTCHECKED", rights::kOrderEntry},
      {"ORDERSEMAIL", rights::kOrderEntry},
  };
  const auto it = kModules.find(symbol);
  return it == kModules.end() ? rights::kAccountsReceivable | rights::kOrderEntry | rights::kProduction : it->second;
}
}  // namespace

void AddCommands(gui::Commands& commands) {
  auto& services = gui::Services::shell();
  // Every library below the orders opens an order window through these,
  // and shows and finds its order lists as the order lists do.
  OfferOrderOpeners();
  (void)services.offer(kOrderListColumns, [](peldll::BBROWSERCOLOR& grid, didodevo::INVOICEBLIST& orders, int module) {
    ORDERBROWSER(grid, orders, module);
  });
  (void)services.offer(kOrderListFind, [](peldll::BrowseData& list, didodevo::INVOICEBLIST& orders) {
    ORDERLISTFIND find(static_cast<QObject*>(peldll::MainShell()), &orders, &list);
    find.exec();
    list.oGrid->followServer();
  });
  // The item list opens the item window on its own item server and order.
  (void)services.offer(kOpenListItem, [](ORDERITEMLIST& list, bool newItem, int page) {
    (void)OpenListItem(list.items(), list.order(), list.client(), newItem, page, list.oGrid);
  });
  // A template stock on the item form opens the multi-line template dialog.
  SetTemplateDialog([](ORDERITEMFORM& form, int templateRef) {
    std::vector<PanelLine> lines;
    didodevo::STOCKLOOKUP stock;
    didodevo::CONSTRUC components;
    didodevo::CLIENTPARENT client;
    if (!stock.seek(runtime::Value(static_cast<double>(templateRef)))) return lines;
    if (form.order() != nullptr) (void)client.seek(form.order()->fieldGet("CLIENTREF"));
    TemplateOpening opening;
    opening.display = runtime::AllTrim(stock.fieldGet("PRODUCT").text());
    opening.client = client.eof() ? nullptr : &client;
    opening.templateRef = templateRef;
    opening.components = &components;
    opening.stock = &stock;
    ITEMTEMPLATEFORM dialog(&form, opening, lines);
    dialog.exec();
    return lines;
  });
  // NCR Create of the item list: a new report on the list's order.
  (void)services.offer(kOpenListNcr, [](ORDERITEMLIST& list) {
    QObject* owner = peldll::WindowOwner(static_cast<QObject*>(&list));
    // The form may outlive the details window: it gets an order table of its own.
    auto order = std::make_shared<didodevo::INVOICE>();
    (void)order->setOrder("IORDER");
    if (!order->seek(list.order().fieldGet("ORDER"))) return;
    auto* w = new NCRFORM(owner, nullptr, true, order.get());
    w->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(w, &QObject::destroyed, [order] {});
    peldll::ShowChildWindow(w);
  });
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
  commands.addWindow<NCRLIST>("NCRLIST", {rights::kAccountsReceivable | rights::kOrderEntry | rights::kProduction});
}

}  // namespace didodevo::orders
