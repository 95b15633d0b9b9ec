#pragma once
// What the game brings to the shell: PLAYMASTERMIND opens the game window.
#include "platform/gui/commands.h"

namespace peldll::game {

void AddCommands(gui::Commands& commands);

}  // namespace peldll::game
