#include "didodevo/reports/windows/sales_report_commands.h"

#include "didodevo/data/settings/security_word.h"
#include "didodevo/reports/windows/banking_sheet.h"
#include "didodevo/reports/windows/browser_export.h"
#include "didodevo/reports/windows/daily_production.h"
#include "didodevo/reports/windows/invoice_volumes.h"
#include "didodevo/reports/windows/payment_allocation.h"
#include "didodevo/reports/windows/payment_days.h"
#include "didodevo/reports/windows/periodic_statistics.h"
#include "didodevo/reports/windows/sales_performance.h"
#include "didodevo/reports/windows/sales_team_summary.h"
#include "didodevo/reports/windows/sales_totals.h"
#include "peldll/windows/grid_export.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/command_dispatch.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::reports {

void AddSalesReportCommands(gui::Commands& commands) {
  constexpr gui::Needs kReports{didodevo::rights::kAccountsReceivable};
  // Team Members > "Invoiced/Into Production Volumes - Daily".
  commands.addWindow<REPINVVOL>("REPINVOICEVOL", kReports);
  // Team Members > "Performance (O/E and Sales)".
  commands.addWindow<REPSALESPERSONPERFORMANCE>("REPSALESPERSONPERFORMANCE", kReports);
  // Team Members > "Sales Summary".
  commands.addWindow<REPSALESPERSONSUMMARY>("REPSALESPERSONSUMMARY", kReports);
  // Production > "Daily Production Volumes - Invoiced".
  commands.addWindow<REPDAYINVOICE>("REPDAYINVOICE", kReports);
  // Accounts Receivable > "Banking Sheet - Receipts".
  commands.addWindow<BANKINGSHEET>("BANKINGSHEET", kReports);
  // Accounts Receivable > "Payment Allocations".
  commands.addWindow<PAYALLOCATION>("PAYALLOCATION", kReports);
  // Accounts Receivable > "Invoice Payments - Days To Pay ".
  commands.addWindow<REPINVOICEPAYMENTDAYS>("REPINVOICEPAYMENTDAYS", kReports);
  // Statistics (Sales) > "Sales Statistics - Daily/Weekly/Monthly".
  commands.addWindow<REPSTATISTICSCALC>("REPSTATISTICSCALC", kReports);
  // Statistics (Sales) > "Sales Statistics - Totals".
  commands.addWindow<REPSALESSTATISTICS>("REPSALESSTATS", kReports);
  // A window's own Export (a station's schedule) opens the same window.
  peldll::SetGridExportOpener(
      [](QObject* owner, peldll::BBROWSERCOLORBASE* grid, const std::string& title) -> QWidget* {
        auto* w = new REPBROWSEREXPORT(owner, grid, title);
        w->setAttribute(Qt::WA_DeleteOnClose);
        peldll::ShowChildWindow(w);
        return w;
      });
  // The grid of the active window taken over for its CSV export.
  commands.addWindow(
      "REPBROWSEREXPORT",
      [](gui::ShellFrame& shell) -> QWidget* {
        QWidget* w = OpenBrowserExport(shell.activeChildWindow(), &shell);
        if (w) w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
      },
      gui::Needs{didodevo::rights::kAccountsReceivable | didodevo::rights::kProduction});
}

}  // namespace didodevo::reports
