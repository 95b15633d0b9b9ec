#pragma once
// The client sales reports' menu lines: "Product Sales" and "Annual Sales"
// of the client lists, and "Product Sales" of a client's orders page, each
// for the window the user is in.
namespace gui {
class Commands;
}

namespace didodevo::reports {

void AddClientSalesCommands(gui::Commands& commands);

}  // namespace didodevo::reports
