#include "didodevo/reports/windows/client_report_commands.h"

#include "didodevo/clients/windows/client_details.h"
#include "didodevo/clients/client_invoice_mail.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/client_lists.h"
#include "didodevo/clients/windows/client_orders.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/pricing/windows/price_list_dialog.h"
#include "didodevo/reports/windows/client_invoice_lists.h"
#include "didodevo/reports/windows/invoice_dialog.h"
#include "didodevo/reports/windows/client_overdue_report.h"
#include "didodevo/reports/windows/new_client_reports.h"
#include "platform/gui/command_dispatch.h"
#include "peldll/app/colour_schemes.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::reports {

namespace {

// The page that would answer a command in the active window.
QObject* ActivePage(QWidget* active) {
  if (auto* tabs = dynamic_cast<gui::CommandForwarder*>(active)) {
    if (QObject* page = tabs->commandPage()) return page;
  }
  return active;
}

// The client window a page belongs to.
didodevo::clients::CLIENTDETAILS* DetailsOf(QObject* page) {
  for (QObject* o = page; o; o = o->parent()) {
    if (auto* d = qobject_cast<didodevo::clients::CLIENTDETAILS*>(o)) return d;
  }
  return nullptr;
}

// A client table of the report's own on the client window's client.
std::shared_ptr<CLIENTPARENT> ClientOf(didodevo::clients::CLIENTDETAILS& details) {
  if (details.client().eof()) return nullptr;
  const runtime::Value ref = details.client().fieldGet("CLIENTREF");
  auto client = std::make_shared<CLIENTPARENT>();
  if (!client->isOpen() || !client->setOrder("CLREF") || !client->seek(ref) || client->eof()) return nullptr;
  return client;
}

// The invoice list (ncrs false) or the NCR list of the client whose orders
// or NCR page is active; nothing from any other window.
QWidget* ClientList(gui::ShellFrame& shell, bool ncrs) {
  QObject* page = ActivePage(shell.activeChildWindow());
  auto* orders = qobject_cast<didodevo::clients::CLIENTORDERBASE*>(page);
  if (!orders && (ncrs || !qobject_cast<didodevo::clients::CLIENTNCR*>(page))) return nullptr;
  didodevo::clients::CLIENTDETAILS* details = DetailsOf(page);
  if (!details) return nullptr;
  std::shared_ptr<CLIENTPARENT> client = ClientOf(*details);
  if (!client) return nullptr;
  std::shared_ptr<INVOICE> list = orders ? orders->sharedOrders() : nullptr;
  QWidget* w = nullptr;
  if (ncrs) {
    w = new PRINTCLIENTNCRS(&shell, std::move(client), std::move(list));
  } else {
    w = new PRINTCLIENTINVOICES(&shell, std::move(client), std::move(list));
  }
  w->setAttribute(Qt::WA_DeleteOnClose);
  return w;
}

}  // namespace

std::vector<uint32_t> SelectedClientRecords(QWidget* active) {
  auto* list = qobject_cast<didodevo::clients::CLIENTLISTBASE*>(active);
  if (!list) return {};
  std::vector<uint32_t> records;
  if (list->Browser()) records = list->Browser()->selectedRecnos();
  if (records.empty() && !list->clients().eof()) records.push_back(list->clients().recNo());
  return records;
}

void AddClientReportCommands(gui::Commands& commands) {
  // The client orders page's Email Selected Invoices runs the invoice e-mail.
  (void)gui::Services::shell().offer(
      ::didodevo::clients::kSelectedInvoicesMailer, [](xbase::DataServer& client, const std::vector<double>& orders) {
        std::vector<int> numbers;
        for (double n : orders) numbers.push_back(static_cast<int>(n));
        return EmailSelectedInvoices(client.fieldGet("CLIENTREF").number(), numbers, peldll::ModuleID());
      });
  constexpr gui::Needs kReports{didodevo::rights::kAccountsReceivable};
  commands.addWindow(
      "REPCLIENTINVOICELIST", [](gui::ShellFrame& shell) { return ClientList(shell, false); }, kReports);
  commands.addWindow(
      "REPCLIENTNCRLIST", [](gui::ShellFrame& shell) { return ClientList(shell, true); }, kReports);
  // Order Entry's Price List Print; the accounts receivable and utilities
  // bars carry it too.
  commands.addWindow(
      "CLIENTPRICELIST",
      [](gui::ShellFrame& shell) -> QWidget* {
        auto* w = new didodevo::pricing::CPL(&shell, SelectedClientRecords(shell.activeChildWindow()),
                                             didodevo::pricing::BranchBandLimits());
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
      },
      {didodevo::rights::kOrderEntry | didodevo::rights::kAccountsReceivable | didodevo::rights::kUtilities});
  // The reports menu's Clients > Overdue Accounts and Team Members' new clients.
  commands.addWindow<REPCLIENTOVERDUE>("REPCLIENTOVERDUE", kReports);
  commands.addWindow<REPNEWCLIENTLIST>("REPNEWCLIENTLIST", kReports);
  commands.addWindow<REPNEWCLIENTMONTH>("REPNEWCLIENTMONTH", kReports);
}

}  // namespace didodevo::reports
