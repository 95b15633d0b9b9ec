#include "didodevo/stock/windows/add_commands.h"

#include <QTimer>

#include "didodevo/stock/windows/conversion_window.h"
#include "didodevo/stock/windows/stock_department_reports.h"
#include "didodevo/stock/windows/stock_list.h"
#include "didodevo/stock/windows/stock_on_hand.h"
#include "didodevo/stock/windows/stock_purchase_report.h"
#include "didodevo/stock/windows/goods_on_order.h"
#include "didodevo/stock/windows/stock_reorder.h"
#include "didodevo/stock/windows/stock_sales_rates.h"
#include "didodevo/stock/windows/stock_sales_volumes.h"
#include "didodevo/stock/windows/stock_sales_top.h"
#include "didodevo/stock/windows/stock_size_use_report.h"
#include "didodevo/stock/windows/stock_special_prices.h"
#include "didodevo/stock/windows/stock_station_list.h"
#include "didodevo/stock/windows/stock_take.h"
#include "didodevo/stock/windows/stock_take_sheet.h"
#include "didodevo/stock/windows/stock_usage_report.h"
#include "didodevo/data/settings/security_word.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"

namespace stock {

namespace {
// The Stock bar carries every line here.
constexpr gui::Needs kStock{didodevo::rights::kStock};
// The universal conversion is a System > Import/Export line of Utilities.
constexpr gui::Needs kUtilities{didodevo::rights::kUtilities};
// The reports menu rides on the Accounts Receivable bar too.
constexpr gui::Needs kStockReports{didodevo::rights::kStock | didodevo::rights::kAccountsReceivable};
}  // namespace

void AddCommands(gui::Commands& commands) {
  // The Stock menu's lists, one window a type, and the stock take.
  const std::pair<const char*, int> lists[] = {
      {"SHOWSTOCKS", 1},   {"SHOWSTOCKL", 4},   {"SHOWSTOCKU", 2},     {"SHOWSTOCKM", 3},     {"SHOWTOUGH", 5},
      {"SHOWSTOCKTEM", 6}, {"SHOWSTOCKDGU", 7}, {"SHOWSTOCKCLAM", 11}, {"SHOWSTOCKFENCE", 9}, {"SHOWSTOCKSHOWER", 8}};
  for (const auto& [symbol, type] : lists) {
    commands.addWindow(
        symbol,
        [type = type](gui::ShellFrame& shell) -> QWidget* {
          auto* w = new STOCKLISTS(&shell, type);
          w->setAttribute(Qt::WA_DeleteOnClose);
          return w;
        },
        kStock);
  }
  commands.addWindow(
      "STOCKTAKEADD",
      [](gui::ShellFrame& shell) -> QWidget* {
        auto* w = new STOCKTAKE(&shell);
        w->setAttribute(Qt::WA_DeleteOnClose);
        // The scanning opens on top of the new take once the shell shows it.
        QTimer::singleShot(0, w, [w] { w->ADDRECORD(); });
        return w;
      },
      kStock);
  commands.addWindow<GREINDEX>("GREINDEX", kUtilities);
  // The stock reports: the Stock bar's Reports and the Reports menu's Stock.
  commands.addWindow<REPSTOCKSIZEUSE>("REPSTOCKSIZEUSE", kStockReports);
  commands.addWindow<REPSTOCKSALESTOPNN>("REPSTOCKSALESTOPNN", kStockReports);
  commands.addWindow<REPSTOCKSALESRATEANALYSIS>("REPSTOCKSALESRATEANALYSIS", kStockReports);
  commands.addWindow<REPSTOCKPURCHASE>("REPSTOCKPURCHASE", kStock);
  // The Stock bar's own reports and its stock take sheet.
  commands.addWindow<REPSTOCKTAKE>("REPSTOCKTAKE", kStock);
  commands.addWindow<REPSTOCKSTATION>("REPSTOCKSTATION", kStock);
  commands.addWindow<REPSTOCKREORDER>("REPSTOCKREORDER", kStock);
  commands.addWindow<REPGOODSONORDER>("REPGOODSONORDER", kStock);
  // On both the Stock bar and the Reports menu.
  commands.addWindow<REPSTOCKUSAGE>("REPSTOCKUSAGE", kStockReports);
  commands.addWindow<STOCKONHAND>("REPSTOCKONHAND", kStockReports);
  commands.addWindow<REPSTOCKRATESSPECIAL>("REPSTOCKRATESSPECIAL", kStockReports);
  commands.addWindow<REPSTOCKSALESVOLUMES>("REPSTOCKSALESVOLUMES", kStockReports);
  commands.addWindow<REPSTOCKSALESRATES>("REPSTOCKSALESRATES", kStockReports);
  commands.addWindow<REPSTOCKSPECIALRATES>("REPSTOCKSPECIALRATES", kStockReports);
  commands.addWindow<REPSTOCKSIZEVOLUMES>("REPSTOCKSIZEVOLUMES", kStockReports);
  commands.addWindow<REPSTOCKDEPARTMENTPURCHASE>("REPSTOCKDEPARTMENTPURCHASE", kStockReports);
  commands.addWindow<REPSTOCKDEPARTMENTVALUE>("REPSTOCKDEPARTMENTVALUE", kStockReports);
}

}  // namespace stock
