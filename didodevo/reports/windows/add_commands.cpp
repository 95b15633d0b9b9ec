#include "didodevo/reports/windows/add_commands.h"

#include "didodevo/orders/common_openers.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/documents/windows/docket_press.h"
#include "didodevo/reports/windows/client_export.h"
#include "didodevo/reports/windows/invoice_dialog.h"
#include "didodevo/reports/windows/invoice_export.h"
#include "didodevo/reports/windows/invoice_list_report.h"
#include "didodevo/reports/windows/invoice_print.h"
#include "didodevo/reports/windows/statement_dialog.h"
#include "didodevo/reports/windows/statement_notes.h"
#include "didodevo/reports/windows/statement_run.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::reports {

void AddCommands(gui::Commands& commands) {
  // The web scanner's statements: one client's statement e-mailed as at the
  // date asked; true only when the e-mail went (or the client takes its
  // statements by post and it printed).
  (void)gui::Services::shell().offer(didodevo::orders::kStatementMailer, [](double clientRef, runtime::Date date) {
    StatementRun run;
    run.options.date = date;
    bool went = false;
    const InvoiceMailer send = run.mailer;
    run.mailer = [&went, send](const runtime::Array& params, MailWay way) {
      went = send && send(params, way);
      return went;
    };
    if (run.ProcessOne(clientRef, kEmailPdf) != 1) return false;
    return run.emailed == 0 || went;
  });
  auto& services = gui::Services::shell();
  // Order notifications sent at once (the docket press's confirmation and
  // the client order list's).
  (void)services.offer(orders::kOrderNotifier, OrderNotificationMailer());
  // The docket press prints its invoice through the invoice printer, and
  // its order confirmation too: the "repordcon" layout, nothing marked.
  (void)services.offer(documents::kDocketInvoicePrinter, DocketInvoicePrinter());
  (void)services.offer(documents::kDocketConfirmationPrinter, [](int order, int kind, bool) {
    InvoicePrinter printer;
    printer.module = peldll::ModuleID();
    if (printer.module == 32 || printer.module == 16) printer.processDate = orders::GETINVOICEDATE(runtime::Date(), 0);
    printer.SETFORORDERCONFIMATION();
    (void)printer.PRINTONE(order, kind, false, false, false);
  });
  // The order windows' and the running sheets' invoices.
  (void)services.offer(orders::kPrintOrderInvoice, [](QWidget* owner, int order) {
    auto* dialog = new DEBTORINVOICEONE(owner, peldll::ModuleID(), order);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
  });
  (void)services.offer(orders::kPrintTaggedInvoices,
                       [](QWidget* owner, const std::vector<uint32_t>& records) -> QWidget* {
                         auto* dialog = new DEBTORINVOICETAG(owner, peldll::ModuleID(), records);
                         dialog->setAttribute(Qt::WA_DeleteOnClose);
                         dialog->show();
                         return dialog;
                       });
  // The client list's Statement Print.
  (void)services.offer(orders::kPrintStatement, [](QWidget* owner, double clientRef) -> QWidget* {
    auto* dialog = new REPSTATEMENT(owner, clientRef);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
  });
  (void)services.offer(orders::kPrintInvoice, [](int order, int output, int module) {
    InvoicePrinter printer;
    printer.module = module;
    (void)printer.PRINTONE(order, output, false, false, false);
  });
  (void)services.offer(orders::kOpenInvoiceList,
                       [](QObject* owner, std::shared_ptr<INVOICEBLIST> orders, const std::string& caption) {
                         auto* w = new PRINTPRODUCTIONINVOICES(owner, std::move(orders), caption);
                         w->setAttribute(Qt::WA_DeleteOnClose);
                         peldll::ShowChildWindow(w);
                       });
  // The reports menu's "Print Debtor Invoices - Tagged Not Previously Invoiced".
  commands.addWindow("PRINTDEBTORINVOICES",
                     [](gui::ShellFrame& shell) -> QWidget* {
                       auto* w = new DEBTORINVOICE(&shell, peldll::ModuleID());
                       w->setAttribute(Qt::WA_DeleteOnClose);
                       return w;
                     },
                     {didodevo::rights::kAccountsReceivable});
  // "Print Debtor Invoices - Re-Print - Invoice Date".
  commands.addWindow("DEBTORINVOICESREPRINT",
                     [](gui::ShellFrame& shell) -> QWidget* {
                       auto* w = new DEBTORINVOICESREPRINT(&shell, peldll::ModuleID());
                       w->setAttribute(Qt::WA_DeleteOnClose);
                       return w;
                     },
                     {didodevo::rights::kAccountsReceivable});
  // "Print Debtor Invoices - Re-Print - Creation Date".
  commands.addWindow("DEBTORINVOICESREPRINT2",
                     [](gui::ShellFrame& shell) -> QWidget* {
                       auto* w = new DEBTORINVOICESREPRINT2(&shell, peldll::ModuleID());
                       w->setAttribute(Qt::WA_DeleteOnClose);
                       return w;
                     },
                     {didodevo::rights::kAccountsReceivable});
  // The reports menu's "Statements": a run over all clients.
  commands.addWindow<REPSTATEMENT>("REPSTATEMENT", {didodevo::rights::kAccountsReceivable});
  // "Statement Notes": the notes the statements may carry.
  commands.addWindow<REPSTATNOTES>("REPSTATNOTES", {didodevo::rights::kAccountsReceivable});
  // Reports > Export > "Clients": the client cards for the accounting package.
  commands.addWindow<EXPORTCLIENTS>("EXPORTCLIENTS", {didodevo::rights::kAccountsReceivable});
  // "Invoices": the sales file; "Receipts and Credits": the date range only.
  commands.addWindow<EXPORTINVOICES>("EXPORTINVOICES", {didodevo::rights::kAccountsReceivable});
  commands.addWindow<EXPORTPAYMENTS>("EXPORTPAYMENTS", {didodevo::rights::kAccountsReceivable});
}

}  // namespace didodevo::reports
