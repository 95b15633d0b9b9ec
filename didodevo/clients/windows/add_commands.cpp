#include "didodevo/clients/windows/add_commands.h"

#include <QVBoxLayout>
#include <string>

#include "didodevo/clients/windows/branch_windows.h"
#include "didodevo/clients/windows/client_documents.h"
#include "didodevo/clients/windows/client_import.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_open.h"
#include "didodevo/clients/windows/contact_details.h"
#include "didodevo/clients/windows/history_list.h"
#include "didodevo/clients/windows/quote_list.h"
#include "didodevo/clients/windows/contract_list.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/orders/common_openers.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::clients {

namespace {

using rights = didodevo::rights;
// The client lists stand on the bars of every module that serves clients;
// the imports on the Utilities bar.
constexpr gui::Needs kClientBars{rights::kAccountsReceivable | rights::kOrderEntry | rights::kUtilities |
                                 rights::kProduction | rights::kQuoting};
constexpr gui::Needs kUtilitiesBar{rights::kUtilities};
// The Quotes menu stands on the Order Entry and Quotes bars.
constexpr gui::Needs kQuoteBars{rights::kOrderEntry | rights::kQuoting};

template <class List>
void AddList(gui::Commands& commands, const char* symbol) {
  commands.addWindow(
      symbol,
      [](gui::ShellFrame& shell) -> QWidget* {
        auto* w = new List(&shell);
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
      },
      kClientBars);
}

}  // namespace

void AddCommands(gui::Commands& commands) {
  AddList<CLIENTACTIVELIST>(commands, "CLIENTACTIVELIST");
  AddList<CLIENTLIST>(commands, "CLIENTLIST");
  AddList<CLIENTLISTUSER>(commands, "CLIENTLISTUSER");
  AddList<CONTACTLIST>(commands, "CONTACTLIST");
  commands.addWindow<QUOTELIST>("QUOTELIST", kQuoteBars);
  for (int branch = 1; branch <= 4; ++branch) {
    commands.addWindow(
        QString("CLIENTLISTBRANCH%1").arg(branch),
        [branch](gui::ShellFrame& shell) -> QWidget* {
          auto* w = new CLIENTLISTBRANCH(&shell, branch);
          w->setAttribute(Qt::WA_DeleteOnClose);
          return w;
        },
        kClientBars);
  }
  // The whole document store, without a client.
  commands.addWindow(
      "DOCUMENTTREEGLASS",
      [](gui::ShellFrame& shell) -> QWidget* {
        // The tree is the window itself, so it answers the shell's Expand,
        // Collapse and Refresh lines.
        auto* tree = new DOCUMENTTREEGLASS(&shell, nullptr);
        tree->setAttribute(Qt::WA_DeleteOnClose);
        tree->resize(640, 480);
        return tree;
      },
      kClientBars);
  commands.addWindow<BRANCHLIST>("BRANCHLIST", kUtilitiesBar);
  commands.addWindow<CLIENTIMPORTCSV>("IMPORTCLIENTSACC", kUtilitiesBar, std::string("Clients - Accounts"), 3.0);
  commands.addWindow<CLIENTIMPORTCSV>("IMPORTCLIENTSPP", kUtilitiesBar, std::string("Clients - Pre Paid"), 9.0);
  commands.addWindow<CONTRACTLIST>("CONTRACTLIST", gui::Needs{rights::kAccountsReceivable | rights::kOrderEntry});
  // Clients > History List stands on the Accounts Receivable bar only.
  commands.addWindow<HISTORYLIST>("HISTORYLIST", gui::Needs{rights::kAccountsReceivable});
  (void)gui::Services::shell().offer(didodevo::orders::kOpenClient,
                                     [](double clientRef, int tab, peldll::BBROWSERCOLORBASE* caller, QObject* owner) {
                                       return static_cast<QWidget*>(OpenClient(clientRef, tab, caller, owner));
                                     });
}

}  // namespace didodevo::clients
