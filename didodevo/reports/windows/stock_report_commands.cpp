/*
 * Registers each stock report window under the symbol that opens it, together with the rights it
 * needs. Two sets of rights are shared by the whole list: stock alone, or stock combined with
 * accounts receivable.
 */
#include "didodevo/reports/windows/stock_report_commands.h"

#include "didodevo/data/settings/security_word.h"
#include "didodevo/reports/windows/stock_department_reports.h"
#include "didodevo/reports/windows/stock_on_hand.h"
#include "didodevo/reports/windows/stock_purchase_report.h"
#include "didodevo/reports/windows/stock_sales_rates.h"
#include "didodevo/reports/windows/stock_sales_top.h"
#include "didodevo/reports/windows/stock_sales_volumes.h"
#include "didodevo/reports/windows/stock_size_use_report.h"
#include "didodevo/reports/windows/stock_special_prices.h"
#include "didodevo/reports/windows/stock_station_list.h"
#include "didodevo/reports/windows/stock_take_sheet.h"
#include "didodevo/reports/windows/stock_usage_report.h"

namespace didodevo::reports {

void AddStockReportCommands(gui::Commands& commands) {
  using namespace didodevo::stock;
  // Used for the purchase history, the stock take sheet and the station list, which are not tied
  // to the accounts receivable right.
  const gui::Needs kStock{didodevo::rights::kStock};
  // The reports menu rides on the Accounts Receivable bar too.
  const gui::Needs kStockReports{didodevo::rights::kStock | didodevo::rights::kAccountsReceivable};
  // The template argument picks the window class and the string is the symbol it is found by, so
  // renaming the class does not change the symbol.
  commands.addWindow<REPSTOCKSIZEUSE>("REPSTOCKSIZEUSE", kStockReports);
  commands.addWindow<REPSTOCKSALESTOPNN>("REPSTOCKSALESTOPNN", kStockReports);
  commands.addWindow<REPSTOCKSALESRATEANALYSIS>("REPSTOCKSALESRATEANALYSIS", kStockReports);
  commands.addWindow<REPSTOCKPURCHASE>("REPSTOCKPURCHASE", kStock);
  // The Stock bar's own reports and its stock take sheet.
  commands.addWindow<REPSTOCKTAKE>("REPSTOCKTAKE", kStock);
  commands.addWindow<REPSTOCKSTATION>("REPSTOCKSTATION", kStock);
  // On both the Stock bar and the Reports menu.
  commands.addWindow<REPSTOCKUSAGE>("REPSTOCKUSAGE", kStockReports);
  // The one entry whose symbol differs from its class name: STOCKONHAND is opened as
  // REPSTOCKONHAND, and a lookup must use the latter.
  commands.addWindow<STOCKONHAND>("REPSTOCKONHAND", kStockReports);
  commands.addWindow<REPSTOCKRATESSPECIAL>("REPSTOCKRATESSPECIAL", kStockReports);
  commands.addWindow<REPSTOCKSALESVOLUMES>("REPSTOCKSALESVOLUMES", kStockReports);
  commands.addWindow<REPSTOCKSALESRATES>("REPSTOCKSALESRATES", kStockReports);
  commands.addWindow<REPSTOCKSPECIALRATES>("REPSTOCKSPECIALRATES", kStockReports);
  commands.addWindow<REPSTOCKSIZEVOLUMES>("REPSTOCKSIZEVOLUMES", kStockReports);
  // Both department reports take the combined rights, unlike the purchase history by size above.
  commands.addWindow<REPSTOCKDEPARTMENTPURCHASE>("REPSTOCKDEPARTMENTPURCHASE", kStockReports);
  commands.addWindow<REPSTOCKDEPARTMENTVALUE>("REPSTOCKDEPARTMENTVALUE", kStockReports);
}

}  // namespace didodevo::reports
