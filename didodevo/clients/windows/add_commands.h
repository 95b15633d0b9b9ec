#pragma once
// The client windows of the Clients menu.
namespace gui {
class Commands;
}

namespace clients {

void AddCommands(gui::Commands& commands);

}  // namespace clients
