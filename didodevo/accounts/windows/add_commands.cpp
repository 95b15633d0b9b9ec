/*
 * Pairs the command names of the accounting windows with the code that builds each window and the
 * rights its command needs, and gives the shell a handler that opens a payment by its number.
 * Nothing is built at registration: a window comes into being when its factory runs with the shell
 * as owner. Factories are written out where a window takes an extra argument or has its
 * delete-on-close set here; the others are registered by type alone.
 */
#include "didodevo/accounts/windows/add_commands.h"

#include "didodevo/accounts/windows/bank_accounts.h"
#include "didodevo/accounts/windows/deposits_report.h"
#include "didodevo/accounts/windows/export_to_csv.h"
#include "didodevo/accounts/windows/invoice_date_dialog.h"
#include "didodevo/accounts/windows/invoice_fix.h"
#include "didodevo/accounts/windows/invoice_lock.h"
#include "didodevo/accounts/windows/payment_items.h"
#include "didodevo/accounts/windows/payment_list.h"
#include "didodevo/accounts/windows/speed_payments.h"
#include "didodevo/accounts/windows/trial_balance_dialog.h"
#include "didodevo/orders/common_openers.h"
#include "didodevo/data/settings/security_word.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::accounts {

namespace {
constexpr gui::Needs kUtilities{didodevo::rights::kUtilities};
constexpr gui::Needs kAr{didodevo::rights::kAccountsReceivable};

// One dialog class serves both exports: kind picks the table and the file name, and the caption
// replaces the general title its constructor sets. The window deletes itself on closing, so
// callers must not keep the pointer beyond that.
QWidget* Export(gui::ShellFrame& shell, ExportKind kind, const char* caption) {
  auto* w = new EXPORTTOCSV(&shell, kind);
  w->setWindowTitle(caption);
  w->setAttribute(Qt::WA_DeleteOnClose);
  return w;
}
// PAYMENTL and PAYMENTNA open the same class and differ only in the flag passed as all: true for
// the first, false for the second.
QWidget* Payments(gui::ShellFrame& shell, bool all) {
  auto* w = new PAYMENTLIST(&shell, all);
  w->setAttribute(Qt::WA_DeleteOnClose);
  return w;
}
}  // namespace

void AddCommands(gui::Commands& commands) {
  // A payment line of an order's items opens its payment.
  (void)gui::Services::shell().offer(
      didodevo::orders::kOpenPayment,
      [](QObject* owner, double payRef, peldll::BBROWSERCOLORBASE* grid, xbase::DataServer* client) {
        (void)OpenPaymentByNumber(owner, payRef, grid, client);
      });
  commands.addWindow(
      "PAYMENTL", [](gui::ShellFrame& shell) { return Payments(shell, true); }, kAr);
  commands.addWindow(
      "PAYMENTNA", [](gui::ShellFrame& shell) { return Payments(shell, false); }, kAr);
  commands.addWindow(
      "SPEEDPAYMENTLIST",
      [](gui::ShellFrame& shell) {
        auto* w = new SPEEDPAYMENTLIST(&shell);
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
      },
      kAr);
  commands.addWindow(
      "EXPORTSTOCK", [](gui::ShellFrame& shell) { return Export(shell, ExportKind::kStock, "Export Stock"); },
      kUtilities);
  commands.addWindow(
      "EXPORTSERVICE", [](gui::ShellFrame& shell) { return Export(shell, ExportKind::kService, "Export Services"); },
      kUtilities);
  commands.addWindow<REPORTATB>("REPORTATB", kAr);
  commands.addWindow<INVOICEARCHIVE>("INVOICEARCHIVE", kAr);
  commands.addWindow<REPDEPOSITS>("REPDEPOSITS", kAr);
  commands.addWindow<REPINVOICEFIX>("REPINVOICEFIX", kAr);
  // System > Bank Accounts.
  commands.addWindow<BANKACCOUNTLIST>("BANKACCOUNTLIST", kUtilities);
  // Accounts Receivable > System, offered to the users with right 0x1.
  commands.addWindow<SETINVOICEDATE>(
      "SETINVOICEDATE", gui::Needs{didodevo::rights::kAccountsReceivable, didodevo::rights::kAlterInvoicePostPrinting});
  // Needs the same pair of rights as SETINVOICEDATE, the class it derives from.
  commands.addWindow<SETSTOCKMOVEMENTDATE>(
      "SETSTOCKMOVEMENTDATE",
      gui::Needs{didodevo::rights::kAccountsReceivable, didodevo::rights::kAlterInvoicePostPrinting});
}

}  // namespace didodevo::accounts
