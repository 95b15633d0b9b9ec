#include "peldll/app/corvan_app_base.h"

#include "peldll/app/colour_schemes.h"

#include "peldll/app/init_reports.h"
#include "peldll/app/start_up.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/settings_mark.h"

namespace peldll {

namespace {
CorvanAppBase* gCurrent = nullptr;
}

CorvanAppBase::CorvanAppBase() {
  gCurrent = this;
  SetArrays();
}

CorvanAppBase::~CorvanAppBase() {
  if (gCurrent == this) gCurrent = nullptr;
}

void CorvanAppBase::SetArrays() {
  aModules.assign(9, std::string());
  aGrids.clear();
  for (int n = 1; n <= 12; ++n) aGrids.push_back(GridRow{std::string(), n, 0});
}

void CorvanAppBase::InitReports() { InitReportsFolder(tables); }

bool CorvanAppBase::MenuSet(bool) { return false; }
bool CorvanAppBase::SETVARIABLESREMOTE() { return false; }

CorvanAppBase* CurrentApp() { return gCurrent; }

// Declared with the start-up; defined here, beside the rights word it reads,
// so that a program without windows reads it too.
uint32_t SetSecurity() {
  CorvanAppBase* app = CurrentApp();
  return app != nullptr ? static_cast<uint32_t>(app->nSecurity) : 0;
}

void SettingsSaved() {
  // Every other workstation reads them again before its next use of them;
  // a mark that cannot move leaves them as they started, and that is told.
  // A commit of the settings moved it already (and told).
  if (!pel3dll::TakeSettingsMarkFollowed() && !pel3dll::MoveSettingsMark()) {
    const std::string text = "Settings Saved - Workstations Running Now Take Them When Next Started : Cannot Write " +
                             pel3dll::SettingsMarkFile();
    pel3dll::LogMessage(text);
    pel2dll::WarningMessage(text);
  }
  if (gCurrent != nullptr) gCurrent->SETVARIABLESREMOTE();
}

namespace {
// The chosen module lives on the application object, so a new start begins
// with none; these stand in while no application object exists. Kept here,
// beside the object, so the headless cores (an order's rights, the CGI
// program) read them without the windows.
int gModuleIdWithoutApp = 0;
int gModuleRowWithoutApp = 0;

int SetOrKeep(int& value, int argument) {
  if (argument > 0) value = argument;
  if (argument < 0) value = 0;
  return value;
}
}  // namespace

int ModuleID(int m) {
  CorvanAppBase* app = CurrentApp();
  return SetOrKeep(app != nullptr ? app->nModuleId : gModuleIdWithoutApp, m);
}
int ModuleRowID(int r) {
  CorvanAppBase* app = CurrentApp();
  return SetOrKeep(app != nullptr ? app->nModuleRow : gModuleRowWithoutApp, r);
}

}  // namespace peldll
