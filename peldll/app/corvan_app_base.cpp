#include "peldll/app/corvan_app_base.h"

#include <QApplication>

#include "peldll/app/init_reports.h"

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

int CorvanAppBase::Exec() { return QApplication::exec(); }

CorvanAppBase* CurrentApp() { return gCurrent; }

void SettingsSaved() {
  if (gCurrent != nullptr) gCurrent->SETVARIABLESREMOTE();
}

}  // namespace peldll
