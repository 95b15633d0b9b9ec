/*
 * Registers maintenance commands by name with the shell's command table. Each name is tied to a
 * small function that starts the work when the command is run, passing the shell on where the work
 * takes one. Results are dropped, so a command reports nothing back to its caller.
 */
#include "didodevo/commands/add_commands.h"

#include "didodevo/app/app_getters.h"
#include "didodevo/commands/ar_commands.h"
#include "didodevo/commands/stock_commands.h"
#include "didodevo/commands/utility_commands.h"
#include "platform/gui/shell_frame.h"

namespace commands {

void AddCommands(gui::Commands& commands) {
  commands.addCommand("PAYMENTREALLOCATION", [](gui::ShellFrame& shell) { (void)PaymentReallocation(&shell); });
  commands.addCommand("INVOICEREBALANCE",
                      [](gui::ShellFrame& shell) { (void)InvoiceRebalance(&shell, RebalanceKind::kInvoices); });
  // Shares its routine with INVOICEREBALANCE; the kind alone tells them apart, as it does for the
  // three ImportRefs commands below.
  commands.addCommand("NCRREBALANCE",
                      [](gui::ShellFrame& shell) { (void)InvoiceRebalance(&shell, RebalanceKind::kNcrs); });
  commands.addCommand("RUNWEBSCAN", [](gui::ShellFrame&) { (void)RunWebScan(); });
  // The date is taken when the command runs, not at registration, so a shell left open overnight
  // still uses the current day.
  commands.addCommand("FIXNONDELIVEREDITEMS",
                      [](gui::ShellFrame& shell) { (void)FixNonDelivered(&shell, runtime::Date::Today()); });
  commands.addCommand("DELETEUNATTACHEDDELSERV", [](gui::ShellFrame& shell) { (void)FixItemServices(&shell); });
  commands.addCommand("FIXDUPLICATESTOCKITEM", [](gui::ShellFrame&) { (void)FixDuplicateStockItem(); });
  commands.addCommand("IMPORTSTOCKREF", [](gui::ShellFrame& shell) { (void)ImportRefs(&shell, ImportKind::kStock); });
  commands.addCommand("IMPORTSERVICEREF",
                      [](gui::ShellFrame& shell) { (void)ImportRefs(&shell, ImportKind::kServices); });
  commands.addCommand("IMPORTITEMCODE",
                      [](gui::ShellFrame& shell) { (void)ImportRefs(&shell, ImportKind::kItemCodes); });
  // The purge date is likewise read afresh on each run.
  commands.addCommand("RESETSTOCKLEVELS",
                      [](gui::ShellFrame& shell) { (void)ResetStockLevels(&shell, didodevo::GETPURGEDATE()); });
  commands.addCommand("STOCKREPRICE", [](gui::ShellFrame& shell) { (void)StockReprice(&shell); });
}

}  // namespace commands
