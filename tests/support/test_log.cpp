// Linked into every test program: the log of a run goes into a temporary
// folder of its own, not beside the program in the build folder. The folder
// goes when every case passed; otherwise its path is printed, to read it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "helpers/pel3dll/log_file.h"

namespace {

class TestLogFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "glass-log-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;  // the log stays beside the program
    folder_ = pattern;
    pel3dll::SetLogFolder(folder_);
  }
  void TearDown() override {
    if (folder_.empty()) return;
    pel3dll::SetLogFolder({});
    if (::testing::UnitTest::GetInstance()->Passed()) {
      std::error_code ec;
      std::filesystem::remove_all(folder_, ec);
    } else {
      std::cout << "The log of this run is kept in " << folder_ << "\n";
    }
  }

 private:
  std::string folder_;
};

::testing::Environment* const kTestLogFolder = ::testing::AddGlobalTestEnvironment(new TestLogFolder);

}  // namespace
