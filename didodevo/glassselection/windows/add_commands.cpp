#include "didodevo/glassselection/windows/add_commands.h"

#include "didodevo/glassselection/windows/file_reindex.h"
#include "didodevo/glassselection/windows/selection_window.h"
#include "didodevo/glassselection/windows/span_browser.h"
#include "didodevo/glassselection/windows/stock_list.h"
#include "didodevo/glassselection/windows/tool_windows.h"
#include "didodevo/glassselection/windows/weight_calculator.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/help.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::glassselection {

namespace {
// The edition's own lines: a user of its logon mask.
constexpr gui::Needs kEdition{didodevo::rights::kSelectionEdition};
// The order bars of the full edition carry the weight calculator too.
constexpr gui::Needs kEditionAndOrders{didodevo::rights::kSelectionEdition | didodevo::rights::kOrderEntry |
                                       didodevo::rights::kAccountsReceivable | didodevo::rights::kOptimisingAssistant};

// Opens a wizard; a further one gets its own background.
void OpenWizard(gui::ShellFrame& shell, bool furtherColour) {
  int open = 0;
  for (QWidget* w : shell.childWindows()) {
    if (qobject_cast<WIN1288*>(w)) ++open;
  }
  auto* wizard = new WIN1288(&shell, pel3dll::SetDataPath(""), furtherColour ? FurtherWizardBackground(open) : 0);
  wizard->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(wizard);
}
}  // namespace

void AddCommands(gui::Commands& commands) {
  commands.addCommand(
      "SHOWWIN1288", [](gui::ShellFrame& shell) { OpenWizard(shell, true); }, kEdition);
  commands.addCommand(
      "WIN1288SHOW", [](gui::ShellFrame& shell) { OpenWizard(shell, false); }, kEdition);
  // The index of the edition's own help file, through the main window's help display.
  commands.addCommand(
      "HELPINDEX1288",
      [](gui::ShellFrame& shell) {
        auto* main = dynamic_cast<peldll::PelShellWindow*>(&shell);
        if (main != nullptr && main->HelpDisplay() != nullptr) main->HelpDisplay()->Show("Helpindex");
      },
      kEdition);
  commands.addWindow<WEIGHTCALCULATOR>("WEIGHTCALC", kEditionAndOrders);
  commands.addWindow<_1288HELPABOUT>("_1288HELPABOUT", kEdition);
  commands.addWindow<SpanConstantsList>("SPAN1288LIST", kEdition);
  commands.addWindow<CORVANSTOCKLIST>("CORVANSTOCKLIST", kEdition);
  commands.addWindow(
      "FILEREINDEX1288",
      [](gui::ShellFrame&) -> QWidget* {
        auto* window = new FILEREINDEX1288(pel3dll::SetDataPath(""));
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
      },
      kEdition);
}

}  // namespace didodevo::glassselection
