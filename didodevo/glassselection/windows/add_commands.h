#pragma once
// The glass selection's windows and shell commands: the selection wizard
// ("SHOWWIN1288", "WIN1288SHOW"), the weight calculator ("WEIGHTCALC") and
// the selection tool's glass stock list ("CORVANSTOCKLIST"), and two that no
// menu line offers: the span table's list ("SPAN1288LIST") and the
// edition's About dialog ("_1288HELPABOUT").
#include "platform/gui/commands.h"

namespace didodevo::glassselection {

void AddCommands(gui::Commands& commands);

}  // namespace didodevo::glassselection
