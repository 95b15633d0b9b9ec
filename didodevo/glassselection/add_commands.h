#pragma once
// The glass selection's windows and shell commands: the selection wizard
// ("SHOWWIN1288", "WIN1288SHOW"), the weight calculator ("WEIGHTCALC") and
// the selection tool's glass stock list ("CORVANSTOCKLIST") and the edition's
// About dialog ("_1288HELPABOUT", offered by no menu line).
#include "platform/gui/commands.h"

namespace glassselection {

void AddCommands(gui::Commands& commands);

}  // namespace glassselection
