#include "didodevo/reports/windows/client_sales_commands.h"

#include <memory>

#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_orders.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/reports/windows/client_annual_sales.h"
#include "didodevo/reports/windows/client_credit_limit.h"
#include "didodevo/reports/windows/client_product_sales.h"
#include "didodevo/reports/windows/client_sales_statistics.h"
#include "platform/gui/command_dispatch.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::reports {

namespace {

using rights = didodevo::rights;
// The client lists and the client window stand on the bars of every module
// that serves clients.
constexpr gui::Needs kClientBars{rights::kAccountsReceivable | rights::kOrderEntry | rights::kUtilities |
                                 rights::kProduction | rights::kQuoting};

// The active window, or the current page of a tabbed one, when it is a T.
template <class T>
T* Active(gui::ShellFrame& shell) {
  QWidget* w = shell.activeChildWindow();
  if (auto* t = qobject_cast<T*>(w)) return t;
  if (auto* tabs = dynamic_cast<gui::CommandForwarder*>(w)) return qobject_cast<T*>(tabs->commandPage());
  return nullptr;
}

// A child window of the shell, as the registered windows open.
void Show(gui::ShellFrame& shell, QWidget* w) {
  w->setAttribute(Qt::WA_DeleteOnClose);
  shell.addChildWindow(w);
}

}  // namespace

void AddClientSalesCommands(gui::Commands& commands) {
  // Reports > Statistics (Sales) > Sales Statistics - By Client.
  commands.addWindow<REPCUSTSALES>("REPCUSTSALES", gui::Needs{rights::kAccountsReceivable});
  // Reports > Clients > Credit Limit Analysis.
  commands.addWindow<REPCLIENTCREDITLIMIT>("REPCLIENTCREDITLIMIT", gui::Needs{rights::kAccountsReceivable});
  commands.addCommand(
      "REPPRODUCTSALES",
      [](gui::ShellFrame& shell) {
        auto* list = Active<didodevo::clients::CLIENTLISTBASE>(shell);
        if (list == nullptr || list->clients().eof()) return;
        didodevo::CLIENTPARENT& c = list->clients();
        Show(shell, new REPCUSTPRODSALES(&shell, Num(c, "CLIENTREF"), c.fieldGet("SEARCHNAME").text()));
      },
      kClientBars);
  commands.addCommand(
      "REPCLIENTANNUALSALES",
      [](gui::ShellFrame& shell) {
        auto* list = Active<didodevo::clients::CLIENTLISTBASE>(shell);
        if (list == nullptr) return;
        didodevo::CLIENTPARENT& c = list->clients();
        // The first client chosen, else the current one.
        if (!list->oGrid->selectedRecnos().empty()) (void)c.goTo(list->oGrid->selectedRecnos().front());
        if (c.eof()) return;
        auto* w = new REPCASALES(&shell);
        w->SETCLIENT(c.fieldGet("SEARCHNAME").text(), Num(c, "CLIENTREF"));
        Show(shell, w);
      },
      kClientBars);
  commands.addCommand(
      "REPPRODUCTSALESSELECTIVE",
      [](gui::ShellFrame& shell) {
        auto* page = Active<didodevo::clients::CLIENTORDERBASE>(shell);
        auto* details = qobject_cast<didodevo::clients::CLIENTDETAILS*>(shell.activeChildWindow());
        if (page == nullptr || page->oGrid == nullptr || details == nullptr) return;
        didodevo::CLIENTPARENT& c = details->client();
        auto* w = new REPCUSTPRODSALESSELECTIVE(&shell, Num(c, "CLIENTREF"), c.fieldGet("SEARCHNAME").text());
        // The page owns its table; the report reaches it while the grid lives.
        w->SETINVOICE(std::shared_ptr<didodevo::INVOICE>(&page->orders(), [](didodevo::INVOICE*) {}), page->oGrid);
        Show(shell, w);
      },
      kClientBars);
}

}  // namespace didodevo::reports
