#include "didodevo/app/subsystems.h"

#include <string>

#include "didodevo/accounts/add_commands.h"
#include "didodevo/accounts/payment_item_form.h"
#include "didodevo/accounts/payment_items.h"
#include "didodevo/app/settings/date_dialogs.h"
#include "didodevo/orders/windows/item_list.h"
#include "didodevo/app/add_commands.h"
#include "didodevo/business/check_security.h"
#include "didodevo/app/module_menus.h"
#include "didodevo/app/settings/add_commands.h"
#include "didodevo/commands/windows/add_commands.h"
#include "didodevo/documents/add_commands.h"
#include "didodevo/documents/docket_press.h"
#include "didodevo/documents/order_list_links.h"
#include "didodevo/reports/add_commands.h"
#include "didodevo/reports/client_report_commands.h"
#include "didodevo/reports/production_report_commands.h"
#include "didodevo/reports/client_sales_commands.h"
#include "didodevo/reports/sales_report_commands.h"
#include "didodevo/reports/invoice_print.h"
#include "didodevo/orders/order_delivery.h"
#include "peldll/app/app_accessors.h"
#include "didodevo/orders/windows/order_find.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/delivery/windows/add_commands.h"
#include "didodevo/delivery/windows/delivery_diary.h"
#include "didodevo/app/settings/current_user.h"
#include "didodevo/clients/add_commands.h"
#include "didodevo/clients/client_invoice_mail.h"
#include "didodevo/reports/invoice_dialog.h"
#include "didodevo/glassselection/windows/add_commands.h"
#include "didodevo/orders/windows/add_commands.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/production/schedule_generation.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/business/app_getters.h"
#include "helpers/pel2dll/scoped_change.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/production/windows/production_lists.h"
#include "didodevo/data/orders/invoice.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/app/settings/supervisor_code.h"
#include "didodevo/app/settings/scanned_form.h"
#include "didodevo/business/windows/attached_file_form.h"
#include "didodevo/pricing/windows/add_commands.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/start_up.h"
#include "didodevo/stock/add_commands.h"
#include "didodevo/web/windows/add_commands.h"
#include "didodevo/stock/stock_on_order.h"
#include "didodevo/stock/stock_usage_pages.h"
#include "didodevo/stock/stock_take.h"
#include "didodevo/production/windows/tag_stock_usage.h"
#include "didodevo/production/windows/production_browsers.h"
#include "didodevo/production/windows/add_commands.h"
#include "didodevo/purchasing/windows/add_commands.h"
#include "didodevo/purchasing/windows/purchase_order_open.h"
#include "peldll/codetables/add_commands.h"
#include "peldll/datatools/add_commands.h"
#include "peldll/game/add_commands.h"
#include "peldll/reports/add_commands.h"

namespace didodevo {

namespace {

// A module not held is told by its name, as the Stock windows tell it; a
// right not held by CHECKSECURITY's "Access Denied".
bool HoldsWhatItNeeds(const gui::Needs& needs, const QString&) {
  if (needs.module != 0 && (peldll::SetSecurity() & needs.module) == 0) {
    std::string name;
    for (const Module& m : Modules()) {
      if ((m.rightsBit & needs.module) != 0) {
        name = m.name;
        break;
      }
    }
    pel2dll::WarningMessage(name.empty() ? std::string("Access Denied")
                                         : "You Do Not Have Access To The " + name + " Module");
    return false;
  }
  return needs.right == 0 || CHECKSECURITY(needs.right, true);
}

}  // namespace

void AddSubsystemCommands(gui::Commands& commands) {
  commands.setRightsCheck(HoldsWhatItNeeds);
  peldll::codetables::AddCommands(commands);
  peldll::reports::AddCommands(commands);
  peldll::game::AddCommands(commands);
  peldll::datatools::AddCommands(commands);
  didodevo::app::AddCommands(commands);
  didodevo::settings::AddCommands(commands);
  glassselection::AddCommands(commands);
  pricing::AddCommands(commands);
  commands::AddCommands(commands);
  accounts::AddCommands(commands);
  // A payment line of an order's items opens its payment; the allocation
  // form takes its date range from the settings' date dialog.
  ::orders::SetPaymentOpener([](::orders::ORDERITEMLIST& list, double payRef) {
    (void)accounts::OpenPaymentByNumber(&list, payRef, list.Browser(), list.client());
  });
  accounts::SetDateRangeAsker([](QWidget* form) {
    didodevo::settings::DATESTWO dates(form, form);
    dates.exec();
  });
  // Orders are stamped with the logged-on user, which the program top keeps.
  ::orders::SetUserIdSource([] { return didodevo::settings::SETUSERID(); });
  ::orders::AddCommands(commands);
  web::AddCommands(commands);
  // An item sold below its minimum rate needs a supervisor's code, checked
  // with the tries the settings keep.
  ::orders::SetMinimumRateAuthoriser([](const ::orders::MinimumRateCheck& c) {
    return didodevo::settings::MinimumRateAuthorised(
        true, c.rate, c.minimum, c.stockText, [] { return didodevo::settings::AskSupervisorCode(nullptr); }, c.save,
        didodevo::settings::ClientRateHistory(c.client, c.header));
  });
  stock::AddCommands(commands);
  documents::AddCommands(commands);
  didodevo::reports::AddCommands(commands);
  didodevo::reports::AddClientReportCommands(commands);
  didodevo::reports::AddProductionReportCommands(commands);
  // Order notifications sent at once (the docket press's confirmation and the client order list's).
  didodevo::SetOrderNotifier(didodevo::reports::OrderNotificationMailer());
  // The client orders page's Email Selected Invoices runs the invoice e-mail.
  ::clients::SetSelectedInvoicesMailer([](xbase::DataServer& client, const std::vector<double>& orders) {
    std::vector<int> numbers;
    for (double n : orders) numbers.push_back(static_cast<int>(n));
    return didodevo::reports::EmailSelectedInvoices(client.fieldGet("CLIENTREF").number(), numbers, peldll::ModuleID());
  });
  ::clients::AddCommands(commands);
  didodevo::reports::AddClientSalesCommands(commands);
  didodevo::reports::AddSalesReportCommands(commands);
  production::AddCommands(commands);
  purchasing::AddCommands(commands);
  // A stock item's purchase pages open a purchase order on its items.
  stock::SetPurchaseOrderWindowHook([](double n) { (void)purchasing::OpenPurchaseOrderByNumber(n, 3); });
  // Re-Schedule Order places each line's stations through the production
  // schedule, in a change of its own beside the line the order list holds.
  ::orders::SetLineScheduler([](didodevo::DELIVERY& line, didodevo::DELSERV& services, didodevo::INVOICE& order) {
    auto* items = dynamic_cast<didodevo::DELIVERYLIST*>(&line);
    if (items == nullptr) return runtime::Date();
    production::ScheduleSettings settings;
    settings.buffers = GETOEBUFFER();
    const auto bands = GETSERVICETHICK();
    for (size_t i = 0; i < settings.bands.size() && i < bands.size(); ++i) settings.bands[i] = bands[i].limit;
    pel2dll::ScopedChange change;
    const runtime::Date due = production::SEQUENCEGENERATION(change, *items, services, order, settings);
    return change.commit() ? due : runtime::Date();
  });
  // The re-batch list, the stock item's purchase pages and the delivery diary open an order on its items.
  const auto openOrderOnItems = [](double number) {
    auto order = std::make_shared<didodevo::INVOICE>();
    if (!order->setOrder("IORDER") || !order->seek(runtime::Value(number))) return;
    auto* w = new ::orders::ORDERDETAILS(peldll::MainShell(), order, false, ::orders::kItemsPage, 0);
    w->setAttribute(Qt::WA_DeleteOnClose);
    peldll::ShowChildWindow(w);
  };
  production::SetOrderWindowHook(openOrderOnItems);
  ::stock::SetOrderItemsWindowHook(openOrderOnItems);
  ::delivery::SetDiaryOrderHook(openOrderOnItems);
  // The stock item's usage pages and a size's order items show the
  // production's station grids.
  ::stock::SetItemGridHook(
      [](peldll::BBROWSERCOLORBASE& grid, didodevo::DELIVERYLISTPROD& items, bool location, const std::string& kind) {
        production::STATIONITEMBROWSER(grid, items, location, kind, false);
      });
  // The stock take scans its sizes through the production's dialog.
  ::stock::SetStockTakeScanHook(
      [](::stock::STOCKTAKE& take, const std::string& headline, const std::string& operation) {
        QWidget* owner = peldll::MainShell() != nullptr ? static_cast<QWidget*>(peldll::MainShell()) : &take;
        auto* d = new production::PRODUCTIONITEMSTOCKUSAGE(owner, take.oGrid, QString::fromStdString(headline),
                                                           QString::fromStdString(operation));
        d->setAttribute(Qt::WA_DeleteOnClose);
        // The dialog goes with the take it fills.
        QObject::connect(&take, &QObject::destroyed, d, &QWidget::close);
        d->show();
      });
  // The docket press prints its invoice through the invoice printer.
  documents::SetDocketInvoicePrinter(didodevo::reports::DocketInvoicePrinter());
  // Its order confirmation too: the "repordcon" layout, nothing marked.
  documents::SetDocketConfirmationPrinter([](int order, int kind, bool) {
    didodevo::reports::InvoicePrinter printer;
    printer.module = peldll::ModuleID();
    if (printer.module == 32 || printer.module == 16) printer.processDate = GETINVOICEDATE(runtime::Date(), 0);
    printer.SETFORORDERCONFIMATION();
    (void)printer.PRINTONE(order, kind, false, false, false);
  });
  // The order lists of the documents show and open as the order lists do.
  documents::SetOrderListLinks(
      {.browser = [](peldll::BBROWSERCOLOR& grid, INVOICEBLIST& orders,
                     int module) { ::orders::ORDERBROWSER(grid, orders, module); },
       .find =
           [](peldll::BrowseData& list, INVOICEBLIST& orders) {
             ::orders::ORDERLISTFIND find(static_cast<QObject*>(peldll::MainShell()), &orders, &list);
             find.exec();
             list.oGrid->followServer();
           },
       .open =
           [](const std::shared_ptr<INVOICEBLIST>& orders, bool itemsPage, peldll::BBROWSERCOLORBASE* caller) {
             auto* w = new ::orders::ORDERDETAILS(static_cast<QObject*>(peldll::MainShell()), orders, false,
                                                  itemsPage ? ::orders::kItemsPage : ::orders::kDetailsPage, 0, caller);
             w->setAttribute(Qt::WA_DeleteOnClose);
             peldll::ShowChildWindow(w);
           }});
  // The Files Attached pages open the attached-file form, over a documents
  // table of its own on the document (or a new one for the page's records).
  didodevo::SetAttachedFileFormHook(
      [](uint32_t recno, const didodevo::AttachedFileLinks& l, std::function<void()> refresh) -> QWidget* {
        auto scanned = std::make_shared<SCANNED>();
        if (!scanned->isOpen() || (recno != 0 && !scanned->goTo(recno))) return nullptr;
        auto* form = new settings::SCANNEDFORM(static_cast<QObject*>(peldll::MainShell()), scanned, recno == 0,
                                               {.client = l.client,
                                                .order = l.order,
                                                .quote = l.quote,
                                                .purchase = l.purchase,
                                                .contract = l.contract,
                                                .item = l.item},
                                               std::move(refresh));
        form->setAttribute(Qt::WA_DeleteOnClose);
        peldll::ShowChildWindow(form);
        return form;
      });
  ::delivery::AddCommands(commands);
}

}  // namespace didodevo
