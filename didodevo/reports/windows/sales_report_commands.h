#pragma once
// The sales, banking and volume report windows on their menu lines.
namespace gui {
class Commands;
}

namespace didodevo::reports {

void AddSalesReportCommands(gui::Commands& commands);

}  // namespace didodevo::reports
