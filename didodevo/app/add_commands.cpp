#include "didodevo/app/add_commands.h"

#include "didodevo/data/settings/gcp.h"
#include "peldll/app/memory_window.h"
#include "platform/gui/shell_frame.h"

namespace didodevo::app {

void AdjustMemory(gui::ShellFrame& shell) {
  GCP gcp;
  peldll::MemoryWindow window(&shell, gcp);
  window.exec();
  gcp.close();
}

void AddCommands(gui::Commands& commands) { commands.addCommand("ADJUSTMEMORY", AdjustMemory); }

}  // namespace didodevo::app
