#pragma once
// The production, delivery, NCR and service report windows by their menu
// symbols.
#include "platform/gui/commands.h"

namespace didodevo::reports {

void AddProductionReportCommands(gui::Commands& commands);

}  // namespace didodevo::reports
