#include "peldll/codetables/code_table_windows.h"

#include "peldll/codetables/post_code_list.h"
#include "peldll/codetables/table_list.h"
#include "platform/gui/shell_frame.h"
#include "platform/gui/window_registry.h"

namespace peldll {

void RegisterCodeTableWindows() {
  gui::RegisterWindowClass("TableList", [](gui::ShellFrame& shell) -> QWidget* { return new TableList(&shell); });
  gui::RegisterWindowClass("wpostcode", [](gui::ShellFrame& shell) -> QWidget* { return new wpostcode(&shell); });
}

}  // namespace peldll
