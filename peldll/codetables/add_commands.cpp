#include "peldll/codetables/add_commands.h"

#include "peldll/codetables/post_code_list.h"
#include "peldll/codetables/table_list.h"
#include "platform/gui/shell_frame.h"

namespace peldll::codetables {

void AddCommands(gui::Commands& commands) {
  commands.addWindow("TableList", [](gui::ShellFrame& shell) -> QWidget* { return new TableList(&shell); });
  commands.addWindow("wpostcode", [](gui::ShellFrame& shell) -> QWidget* { return new wpostcode(&shell); });
}

}  // namespace peldll::codetables
