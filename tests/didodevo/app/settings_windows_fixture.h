#pragma once
// The program on a data folder made as the setup tool makes it, for the
// settings and users windows: started without logon (every right) or with
// security on and a user typed into the real logon dialog; message boxes
// recorded; lock retries without their pause.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <string>

#include "didodevo/app/corvan_app.h"
#include "didodevo/app/logon.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/colour_schemes.h"
#include "tests/peldll/app/app_fixture.h"
#include "tests/platform/gui/gui_script.h"
#include "tools/setup/data_folder_setup.h"

namespace settingstest {

class SettingsPrograms : public ::testing::Test {
 protected:
  SettingsPrograms() : original_(std::filesystem::current_path()) {
    pel3dll::SetLockPause([](int) {});
    peldll::ModuleID(-1);
  }
  ~SettingsPrograms() override {
    pel2dll::SetMessageSink(nullptr);
    pel3dll::SetLockPause({});
    app_.reset();
    std::filesystem::current_path(original_);
  }

  void MakeFolder() {
    data_ = setup::FolderPath(folder_.sub("data"));
    ASSERT_TRUE(setup::MakeDataFolder(data_).ok());
    ASSERT_TRUE(setup::WritePathsFile(start_ + "glass.ini", data_).ok());
    pel3dll::SetDataPath(data_);
  }
  void Security(bool on) {
    pel3dll::SetDataPath(data_);
    didodevo::GLASS glass;
    ASSERT_TRUE(glass.table().lockRecord());
    ASSERT_TRUE(glass.fieldPut("SECURITY", on));
    ASSERT_TRUE(glass.table().commit().ok());
    glass.table().unlock();
  }
  // Starts an edition; with security on, a script answers the logon.
  bool Start(uint32_t applicationId, uint32_t mask) {
    std::filesystem::current_path(start_);
    app_ = std::make_unique<didodevo::CORVANAPP>();
    const bool started = app_->START(applicationId, applicationId == 2048 ? "Vitrasel" : "Corvan Glass", mask, "ICON");
    if (started) pel2dll::SetMessageSink(&sink_);
    return started;
  }
  // Starts without logon (security off): every right.
  bool StartPlain() {
    if (!Start(2048, 2048)) return false;
    app_->oGWin->resize(1280, 960);
    app_->oGWin->show();
    QApplication::processEvents();
    return true;
  }
  static void LogOn(didodevo::LOGON* d, const char* id, const char* password) {
    d->userIdEdit()->setText(id);
    d->passwordEdit()->setText(password);
    d->logonButton()->setEnabled(true);
    d->logonButton()->click();
  }
  bool Said(const std::string& text) const {
    for (const std::string& t : sink_.texts()) {
      if (t.find(text) != std::string::npos) return true;
    }
    return false;
  }

  guitest::AppGuard qt_;
  std::filesystem::path original_;
  apptest::TempFolder folder_;
  std::string start_ = folder_.sub("start");
  std::string data_;
  apptest::RecordingSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
};

}  // namespace settingstest
