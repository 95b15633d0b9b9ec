#include "peldll/codetables/add_commands.h"

#include "peldll/app/shell_window.h"
#include "peldll/codetables/post_code_list.h"
#include "peldll/codetables/post_code_page.h"
#include "peldll/windows/pick_lists.h"
#include "peldll/windows/window_services.h"
#include "peldll/codetables/table_list.h"
#include "platform/gui/shell_frame.h"

namespace peldll::codetables {

namespace {
constexpr gui::Needs kUtilitiesModule{kUtilitiesModuleRight};
}  // namespace

void AddCommands(gui::Commands& commands) {
  commands.addWindow<TableList>("TableList", kUtilitiesModule);
  commands.addWindow<wpostcode>("wpostcode", kUtilitiesModule);
  // A post code combo's "Add New": the post code form, adding, in the shell.
  bCEPostCode::SetPostCodePageFactory([] {
    auto* form = new PostCodePage(MainShell(), nullptr, true);
    form->setAttribute(Qt::WA_DeleteOnClose);
    ShowChildWindow(form);
  });
}

}  // namespace peldll::codetables
