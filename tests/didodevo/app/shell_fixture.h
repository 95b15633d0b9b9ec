#pragma once
// The running program on a data folder made as the setup tool makes it
// (security off, so no logon), its shell shown at a workstation's size and
// its message boxes recorded instead of shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "didodevo/app/corvan_app.h"
#include "didodevo/app/module_menus.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/shell_window.h"
#include "tests/peldll/app/app_fixture.h"
#include "tests/support/test_paths.h"
#include "tools/setup/data_folder_setup.h"

namespace shelltest {

class ProgramShell : public ::testing::Test {
 protected:
  ProgramShell() : original_(std::filesystem::current_path()) {}
  ~ProgramShell() override {
    pel2dll::SetMessageSink(nullptr);
    app_.reset();
    std::filesystem::current_path(original_);
  }

  // width 0: the shell keeps the size the program gave it.
  bool Start(int width = 1280, int height = 960) {
    data_ = setup::FolderPath(folder_.sub(dataFolder_));
    if (!setup::MakeDataFolder(data_).ok()) return false;
    if (!setup::WritePathsFile(start_ + "glass.ini", data_).ok()) return false;
    return StartIn(width, height);
  }
  // The program started in start_ on the folder its glass.ini names.
  bool StartIn(int width, int height) {
    std::filesystem::current_path(start_);
    app_ = std::make_unique<didodevo::CORVANAPP>();
    const bool selection = edition_ == didodevo::kSelectionEdition;
    if (!app_->START(edition_, selection ? "Vitrasel" : "Corvan Glass",
                     selection ? didodevo::rights::kSelectionEdition : didodevo::rights::kAdmitEveryUser, "ICON")) {
      return false;
    }
    pel2dll::SetMessageSink(&sink_);
    if (width == 0) return true;  // as the program left it
    app_->oGWin->resize(width, height);
    app_->oGWin->show();
    QApplication::processEvents();
    return true;
  }
  peldll::PelShellWindow& Shell() { return *app_->oGWin; }
  // The last of the shell's child windows that is a W (the one a line or a
  // button has just opened); null when none is.
  template <class W>
  W* OpenedWindow() {
    W* found = nullptr;
    for (QWidget* c : Shell().childWindows())
      if (auto* w = qobject_cast<W*>(c)) found = w;
    return found;
  }
  // The program's own layouts of these names (without ".rpt") put in the
  // data folder's report folder, as the installer leaves them.
  static void CopyLayouts(std::initializer_list<const char*> names) {
    for (const char* name : names)
      std::filesystem::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + name + ".rpt",
                                 pel3dll::SetRptPath() + name + ".rpt",
                                 std::filesystem::copy_options::overwrite_existing);
  }

  guitest::AppGuard qt_;
  std::filesystem::path original_;
  apptest::TempFolder folder_;
  std::string start_ = folder_.sub("start");
  std::string dataFolder_ = "data";  // the data folder's path below the test's folder
  std::string data_;
  apptest::RecordingSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
  // The edition Start starts (its application id).
  uint32_t edition_ = didodevo::kSelectionEdition;
};

}  // namespace shelltest
