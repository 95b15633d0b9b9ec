#pragma once
// The client windows of the Clients menu.
namespace gui {
class Commands;
}

namespace didodevo::clients {

void AddCommands(gui::Commands& commands);

}  // namespace didodevo::clients
