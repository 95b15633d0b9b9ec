#pragma once
// Registers the windows of payments, statements and accounting exports.
namespace gui {
class Commands;
}

namespace didodevo::accounts {

void AddCommands(gui::Commands& commands);

}  // namespace didodevo::accounts
