#pragma once
// The stock report windows by their menu symbols: the Stock bar's Reports
// and the Reports menu's Stock.
#include "platform/gui/commands.h"

namespace didodevo::reports {

void AddStockReportCommands(gui::Commands& commands);

}  // namespace didodevo::reports
