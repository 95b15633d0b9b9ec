/*
 * Registers the bulk commands with the shell, each as a menu symbol, a lambda that receives the
 * shell frame, and the right carried by gui::Needs. The lambdas run when their symbol is chosen,
 * so arguments such as today's date are worked out then and not at registration. Their return
 * values are dropped with a void cast, since nothing here acts on the outcome. The right given
 * here has to agree with the one a command tests itself, as PaymentReallocation and the ripples
 * do.
 */
#include "didodevo/commands/windows/add_commands.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/commands/windows/ar_commands.h"
#include "didodevo/commands/windows/cutting_stations.h"
#include "didodevo/commands/windows/price_ripple.h"
#include "didodevo/commands/windows/stock_commands.h"
#include "didodevo/commands/windows/stock_on_order_recalc.h"
#include "didodevo/commands/windows/utility_commands.h"
#include "didodevo/data/settings/security_word.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::commands {

namespace {
// The module whose bar carries each line.
constexpr gui::Needs kAr{didodevo::rights::kAccountsReceivable};
constexpr gui::Needs kStock{didodevo::rights::kStock};
constexpr gui::Needs kUtilities{didodevo::rights::kUtilities};
}  // namespace

void AddCommands(gui::Commands& commands) {
  commands.addCommand(
      "PAYMENTREALLOCATION", [](gui::ShellFrame& shell) { (void)PaymentReallocation(&shell); }, kAr);
  // One function serves both re-balances; the kind picks the invoices and the wording of the
  // questions.
  commands.addCommand(
      "INVOICEREBALANCE", [](gui::ShellFrame& shell) { (void)InvoiceRebalance(&shell, RebalanceKind::kInvoices); },
      kAr);
  commands.addCommand(
      "NCRREBALANCE", [](gui::ShellFrame& shell) { (void)InvoiceRebalance(&shell, RebalanceKind::kNcrs); }, kAr);
  // The scan needs no owner window, and without the optional string its warning is shown but not
  // handed back.
  commands.addCommand(
      "RUNWEBSCAN", [](gui::ShellFrame&) { (void)RunWebScan(); }, kAr);
  // Today is read on each run, so a shell left open past midnight passes the new date.
  commands.addCommand(
      "FIXNONDELIVEREDITEMS", [](gui::ShellFrame& shell) { (void)FixNonDelivered(&shell, runtime::Date::Today()); },
      kUtilities);
  commands.addCommand(
      "DELETEUNATTACHEDDELSERV", [](gui::ShellFrame& shell) { (void)FixItemServices(&shell); }, kUtilities);
  commands.addCommand(
      "FIXDUPLICATESTOCKITEM", [](gui::ShellFrame&) { (void)FixDuplicateStockItem(); }, kUtilities);
  // The three imports differ only in their ImportKind, which has to match the symbol.
  commands.addCommand(
      "IMPORTSTOCKREF", [](gui::ShellFrame& shell) { (void)ImportRefs(&shell, ImportKind::kStock); }, kUtilities);
  commands.addCommand(
      "IMPORTSERVICEREF", [](gui::ShellFrame& shell) { (void)ImportRefs(&shell, ImportKind::kServices); }, kUtilities);
  commands.addCommand(
      "IMPORTITEMCODE", [](gui::ShellFrame& shell) { (void)ImportRefs(&shell, ImportKind::kItemCodes); }, kUtilities);
  commands.addCommand(
      "RESETSTOCKLEVELS", [](gui::ShellFrame& shell) { (void)ResetStockLevels(&shell, didodevo::GETPURGEDATE()); },
      kStock);
  commands.addCommand(
      "STOCKREPRICE", [](gui::ShellFrame& shell) { (void)StockReprice(&shell); }, kStock);
  commands.addCommand(
      "SETSTOCKCUTTINGSTATION", [](gui::ShellFrame& shell) { (void)SetStockCuttingStation(&shell); }, kStock);
  commands.addCommand(
      "RECALCSTOCKONORDER", [](gui::ShellFrame& shell) { (void)RecalcStockOnOrderCommand(&shell); }, kStock);
  // No menu offers the ripples; they answer their symbols.
  commands.addCommand(
      "STOCKPRICERIPPLE", [](gui::ShellFrame& shell) { (void)StockRippleCommand(&shell); }, kStock);
  // Services ripple under the Stock right, the same one ServiceRippleCommand tests; change both
  // together.
  commands.addCommand(
      "SERVICEPRICERIPPLE", [](gui::ShellFrame& shell) { (void)ServiceRippleCommand(&shell); }, kStock);
}

}  // namespace didodevo::commands
