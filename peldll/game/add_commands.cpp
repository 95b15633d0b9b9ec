/*
 * Registers the game window under its command name with default-constructed needs.
 */
#include "peldll/game/add_commands.h"

#include "peldll/game/master_window.h"

namespace peldll::game {

void AddCommands(gui::Commands& commands) { commands.addWindow<MasterWindow>("PLAYMASTERMIND", gui::Needs{}); }

}  // namespace peldll::game
