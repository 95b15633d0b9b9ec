#include "didodevo/app/shell_commands.h"

#include <memory>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/settings/gcp.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_state.h"
#include "peldll/app/help.h"
#include "peldll/app/memory_window.h"
#include "peldll/app/shell_window.h"
#include "peldll/app/start_up.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

void HelpIndex(gui::ShellFrame& shell) {
  auto* main = dynamic_cast<peldll::PelShellWindow*>(&shell);
  if (main == nullptr) return;
  main->SetHelpDisplay(std::make_unique<peldll::PelHelp>(EditionTextsOf(peldll::ApplicationID()).helpFile));
  main->HelpDisplay()->Show("HelpIndex");
}

// A data path saved to a folder that holds no data files is told so: every
// list over it would show empty and an Add be refused.
void SetDataPaths(gui::ShellFrame&) {
  peldll::Setdpath(true, "glass.ini");
  const std::string folder = runtime::AllTrim(pel3dll::SetDataPath());
  if (!folder.empty() && !peldll::DataFilesFound(folder, "gcp.*"))
    pel2dll::WarningMessage("The Data Path " + folder +
                            " Is Not A Data Folder (It Holds No gcp.* File) - Set The Data Path To The Data Folder, "
                            "Or Make One With glass-setup");
}

void AdjustMemory(gui::ShellFrame& shell) {
  GCP gcp;
  peldll::MemoryWindow window(&shell, gcp);
  window.exec();
  gcp.close();
}

int Win1288Colour(int open) {
  static const int kColours[10] = {95, 371, 296, 301, 391, 404, 161, 401, 74, 211};
  return open <= 0 ? 0 : kColours[(open - 1) % 10];
}

}  // namespace didodevo
