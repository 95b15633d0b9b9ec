/*
 * Registers this module's commands and windows by name with the shell. Commands act on the shell
 * and return nothing, while window entries build a widget and return it, or return null when they
 * have already shown it themselves.
 */
#include "didodevo/glassselection/add_commands.h"

#include "didodevo/glassselection/file_reindex.h"
#include "didodevo/glassselection/selection_window.h"
#include "didodevo/glassselection/span_browser.h"
#include "didodevo/glassselection/stock_list.h"
#include "didodevo/glassselection/tool_windows.h"
#include "didodevo/glassselection/weight_calculator.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/help.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/shell_frame.h"

namespace glassselection {

namespace {
// Opens a wizard; a further one gets its own background.
void OpenWizard(gui::ShellFrame& shell, bool furtherColour) {
  // Counted before the new wizard exists, so it is not included: with two open, the third asks for
  // FurtherWizardBackground(2). Without furtherColour the count is unused and 0 is passed.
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
  commands.addCommand("SHOWWIN1288", [](gui::ShellFrame& shell) { OpenWizard(shell, true); });
  commands.addCommand("WIN1288SHOW", [](gui::ShellFrame& shell) { OpenWizard(shell, false); });
  // The index of the edition's own help file, through the main window's help display.
  commands.addCommand("HELPINDEX1288", [](gui::ShellFrame& shell) {
    // The help display belongs to PelShellWindow, not to the ShellFrame passed in; with another
    // kind of shell, or no display, the command does nothing.
    auto* main = dynamic_cast<peldll::PelShellWindow*>(&shell);
    if (main != nullptr && main->HelpDisplay() != nullptr) main->HelpDisplay()->Show("Helpindex");
  });
  commands.addWindow("WEIGHTCALC", [](gui::ShellFrame& shell) -> QWidget* {
    auto* dialog = new WEIGHTCALCULATOR(&shell);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    // The dialog is already shown and deletes itself on close, so null leaves the caller no widget
    // to handle.
    return nullptr;
  });
  commands.addWindow("_1288HELPABOUT", [](gui::ShellFrame& shell) -> QWidget* {
    auto* about = new _1288HELPABOUT(&shell);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->show();
    return nullptr;
  });
  // Closed, the list goes with its table: the re-index needs the file to itself.
  commands.addWindow("SPAN1288LIST", [](gui::ShellFrame& shell) -> QWidget* {
    auto* list = new SpanConstantsList(&shell);
    list->setAttribute(Qt::WA_DeleteOnClose);
    return list;
  });
  commands.addWindow("FILEREINDEX1288", [](gui::ShellFrame&) -> QWidget* {
    // Built without the shell as parent, so until it is closed nothing here owns it but the caller
    // that receives it.
    auto* window = new FILEREINDEX1288(pel3dll::SetDataPath(""));
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
  });
  // Delete-on-close is not set here, unlike in the other entries, so closing the list does not by
  // this code free it.
  commands.addWindow("CORVANSTOCKLIST", [](gui::ShellFrame& shell) -> QWidget* { return new CORVANSTOCKLIST(&shell); });
}

}  // namespace glassselection
