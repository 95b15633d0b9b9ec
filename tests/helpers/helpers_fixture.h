#pragma once
// The helper libraries' fixture builder: a fresh folder per test, the log
// file redirected into it, a small shared table, and a watch on the pauses
// between lock tries (which also keeps failing locks fast).
#include "tests/support/temp_folder.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"
#include "platform/xbase/table.h"

namespace helpers_testing {

using TempFolder = glass_testing::TempFolder;

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The log file of the test, inside its folder; restored on destruction.
class LogCapture {
 public:
  explicit LogCapture(const TempFolder& folder) : path_(folder.file("test.log")) { pel3dll::SetLogFilePath(path_); }
  ~LogCapture() { pel3dll::SetLogFilePath({}); }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Counts the pauses between lock tries and replaces their wait (tries made
// = pauses + 1 when all fail); an optional action runs at a given pause.
class PauseWatch {
 public:
  PauseWatch() {
    pel3dll::SetLockPause([this](int triesMade) {
      ++pauses_;
      last_ = triesMade;
      if (triesMade == actAt_ && action_) action_();
    });
  }
  ~PauseWatch() { pel3dll::SetLockPause({}); }
  void at(int triesMade, std::function<void()> action) {
    actAt_ = triesMade;
    action_ = std::move(action);
  }
  int pauses() const { return pauses_; }
  int lastTriesMade() const { return last_; }

 private:
  int pauses_ = 0;
  int last_ = 0;
  int actAt_ = 0;
  std::function<void()> action_;
};

// "CLIENTS.DBF": NAME C20, CODE N6, NOTES memo; rows named "row1".. with CODE 1..
inline std::string MakeClients(const TempFolder& folder, int rows = 3) {
  xbase::TableSpec spec;
  spec.fields = {{"NAME", 'C', 20, 0}, {"CODE", 'N', 6, 0}, {"NOTES", 'M', 10, 0}};
  std::string path = folder.file("CLIENTS.DBF");
  xbase::Status s = xbase::Table::Create(path, spec);
  EXPECT_TRUE(s.ok()) << s.message();
  xbase::Table t;
  s = t.open(path);
  EXPECT_TRUE(s.ok()) << s.message();
  for (int i = 1; i <= rows; ++i) {
    EXPECT_TRUE(t.append());
    EXPECT_TRUE(t.fieldPut("NAME", runtime::Value("row" + std::to_string(i))));
    EXPECT_TRUE(t.fieldPut("CODE", runtime::Value(i)));
    EXPECT_TRUE(t.unlock());
  }
  t.close();
  return path;
}

inline void Open(xbase::Table& t, const std::string& path) {
  xbase::Status s = t.open(path);
  ASSERT_TRUE(s.ok()) << s.message();
}

// Counts the notifications a row source sends.
class NotifyCounter : public xbase::NotifyClient {
 public:
  void onNotify(xbase::DataServer&, int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

}  // namespace helpers_testing
