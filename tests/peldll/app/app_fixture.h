#pragma once
// The fixture of the application-base tests: the Qt application, a fresh
// data folder per test (made the data, report, definitions, temporary and
// attachments folders), the framework tables a test asks for, an
// application object, and the main window when a test wants one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/app/random_source.h"
#include "peldll/app/shell_window.h"
#include "peldll/tables/table_desc.h"
#include "platform/xbase/table.h"
#include "tests/platform/gui/gui_script.h"

namespace apptest {

// An application object that records the late-bound operations asked of it.
class TestApp : public peldll::CorvanAppBase {
 public:
  int menuSets = 0;
  int reloads = 0;
  bool MenuSet(bool) override {
    ++menuSets;
    return true;
  }
  bool SETVARIABLESREMOTE() override {
    ++reloads;
    return true;
  }
};

// Message boxes as records; questions answered with `answer`.
class RecordingSink : public pel2dll::MessageSink {
 public:
  struct Box {
    pel2dll::MessageKind kind;
    std::string caption;
    std::string text;
  };
  std::vector<Box> boxes;
  bool answer = false;
  int ShowMessage(pel2dll::MessageKind kind, std::string_view caption, std::string_view text) override {
    boxes.push_back(Box{kind, std::string(caption), std::string(text)});
    return 1;
  }
  bool AskDecision(std::string_view caption, std::string_view text, std::string_view, std::string_view) override {
    boxes.push_back(Box{pel2dll::MessageKind::kInfo, std::string(caption), std::string(text)});
    return answer;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Box& b : boxes) out.push_back(b.text);
    return out;
  }
};

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glass-app-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern + "/" : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string sub(const std::string& name) const {
    std::filesystem::create_directories(path_ + name);
    return path_ + name + "/";
  }

 private:
  std::string path_;
};

class AppTest : public ::testing::Test {
 protected:
  AppTest() {
    pel3dll::SetDataPath(data_.path());
    pel3dll::SetRepPath(data_.sub("reports"));
    pel3dll::SetRptPath(data_.sub("layouts"));
    pel3dll::SetTempPath(data_.sub("temp"));
    pel3dll::SetAttPath(data_.sub("attachments"));
    pel3dll::SetLogFilePath(data_.path() + "program.log");
    peldll::ModuleID(-1);
    peldll::ModuleRowID(-1);
    peldll::SetRandomSource({});
  }
  ~AppTest() override {
    shell_.reset();
    pel2dll::SetMessageSink(nullptr);
    pel3dll::SetLogFilePath({});
  }

  // Creates the table of a description in the data folder.
  void Create(const peldll::TableDesc& desc) {
    xbase::TableSpec spec = desc.Spec();
    xbase::Status status = xbase::Table::Create(data_.path() + spec.file, spec);
    ASSERT_TRUE(status.ok()) << status.message();
  }

  // Writes columns of the current row under its lock, as another
  // workstation would.
  template <class T>
  static void Write(T& t, std::initializer_list<std::pair<const char*, runtime::Value>> values) {
    ASSERT_TRUE(t.table().lockRecord());
    for (const auto& [column, value] : values) ASSERT_TRUE(t.fieldPut(column, value)) << column;
    ASSERT_TRUE(t.table().commit().ok());
    t.table().unlock();
  }

  // The main window, made the application object's.
  peldll::PelShellWindow& Shell() {
    if (!shell_) {
      shell_ = std::make_unique<peldll::PelShellWindow>();
      shell_->resize(1000, 700);
      app_.oGWin = shell_.get();
    }
    return *shell_;
  }

  // Boxes recorded instead of shown (installed after the main window,
  // which installs the real ones).
  RecordingSink& Record() {
    pel2dll::SetMessageSink(&sink_);
    return sink_;
  }

  guitest::AppGuard qt_;
  TempFolder data_;
  TestApp app_;
  RecordingSink sink_;
  std::unique_ptr<peldll::PelShellWindow> shell_;
};

}  // namespace apptest
