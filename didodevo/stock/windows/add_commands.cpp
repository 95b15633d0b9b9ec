#include "didodevo/stock/windows/add_commands.h"

#include "didodevo/stock/windows/conversion_window.h"
#include "didodevo/stock/windows/stock_list.h"
#include "didodevo/stock/windows/stock_take.h"
#include "didodevo/data/settings/security_word.h"
#include "platform/gui/command_timer.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::stock {

namespace {
// The Stock bar carries every line here.
constexpr gui::Needs kStock{didodevo::rights::kStock};
// The universal conversion is a System > Import/Export line of Utilities.
constexpr gui::Needs kUtilities{didodevo::rights::kUtilities};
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
        gui::Later(w, [w] { w->ADDRECORD(); });
        return w;
      },
      kStock);
  commands.addWindow<GREINDEX>("GREINDEX", kUtilities);
}

}  // namespace didodevo::stock
