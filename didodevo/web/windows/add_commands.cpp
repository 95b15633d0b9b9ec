#include "didodevo/web/windows/add_commands.h"

#include "didodevo/data/settings/security_word.h"
#include "didodevo/headoffice/windows/head_office_link.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/web/windows/maker_link.h"
#include "didodevo/web/windows/order_import_window.h"
#include "didodevo/web/windows/support_issues.h"
#include "didodevo/web/windows/web_scanner.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"

namespace didodevo::web {

namespace {
constexpr gui::Needs kUtilities{didodevo::rights::kUtilities};
constexpr gui::Needs kAccounts{didodevo::rights::kAccountsReceivable};
}  // namespace

void AddCommands(gui::Commands& commands) {
  // Accounts Receivable: System > Start Scanning opens the scanner, which
  // scans while it is open.
  commands.addWindow(
      "STARTSCANNING",
      [](gui::ShellFrame& shell) -> QWidget* {
        auto* w = new WEBSCANNER(&shell);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->SETFORSCANNING();
        return w;
      },
      kAccounts);
  // Utilities: System > Head Office IP Details and Corvan IP Details.
  commands.addWindow<didodevo::headoffice::HEADOFFICEIP>("HEADOFFICEIP", kUtilities);
  commands.addWindow<CORVANIP>("CORVANIP", kUtilities);
  // Help > Issues > List Outstanding and List Resolved.
  commands.addWindow("ISSUELISTO",
                     [](gui::ShellFrame& shell) -> QWidget* {
                       auto* w = new ISSUELIST(&shell, IssueFilter::kOutstanding);
                       w->setAttribute(Qt::WA_DeleteOnClose);
                       return w;
                     },
                     {});
  commands.addWindow("ISSUELISTR",
                     [](gui::ShellFrame& shell) -> QWidget* {
                       auto* w = new ISSUELIST(&shell, IssueFilter::kResolved);
                       w->setAttribute(Qt::WA_DeleteOnClose);
                       return w;
                     },
                     {});
  // The order list's "Import Internet Orders": the import lies above the
  // orders, so the list asks for it by name.
  (void)gui::Services::shell().offer(didodevo::orders::kOpenOrderImport, [](didodevo::orders::ORDERLIST& list) {
    QObject* owner = peldll::WindowOwner(static_cast<QObject*>(&list));
    auto* w = new ORDERIMPORT(owner, list.oGrid);
    w->setAttribute(Qt::WA_DeleteOnClose);
    peldll::ShowChildWindow(w);
  });
}

}  // namespace didodevo::web
