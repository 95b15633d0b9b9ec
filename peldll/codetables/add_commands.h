#pragma once
// What the code tables bring to the shell: the System menu's "Tables" -
// "List" (TABLELIST) opens the code-table list, the post codes' "List"
// (WPOSTCODE) the post-code list. The post codes' "Import" is the list
// window's own ImportButton, so it needs no entry of its own. A post code
// combo's "Add New" opens the post code form.
#include "platform/gui/commands.h"

namespace peldll::codetables {

void AddCommands(gui::Commands& commands);

}  // namespace peldll::codetables
