#pragma once
// Another workstation holding one table exclusively, as a Re-index or a
// Pack holds each table in turn: a process of its own that opens the file
// exclusively and keeps it so until the guard is released or goes.
// REQUIRES: this process has no object open on that file (the child would
// inherit its share mode).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "peldll/tables/table_desc.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/table.h"

namespace glass_testing {

class HeldElsewhere {
 public:
  explicit HeldElsewhere(const std::string& path) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(done_), 0);
    std::fflush(nullptr);
    pid_ = ::fork();
    EXPECT_GE(pid_, 0);
    if (pid_ == 0) {
      xbase::Table t;
      xbase::OpenOptions exclusive;
      exclusive.shared = false;
      char c = t.open(path, exclusive).ok() ? 'y' : 'n';
      (void)::write(ready[1], &c, 1);
      (void)::read(done_[0], &c, 1);
      ::_exit(0);
    }
    char c = 'n';
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    held_ = c == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~HeldElsewhere() { release(); }
  HeldElsewhere(const HeldElsewhere&) = delete;
  HeldElsewhere& operator=(const HeldElsewhere&) = delete;

  bool held() const { return held_; }
  // The other workstation closes the table and ends.
  void release() {
    if (pid_ <= 0) return;
    (void)::write(done_[1], "x", 1);
    int status = 0;
    (void)::waitpid(pid_, &status, 0);
    ::close(done_[0]);
    ::close(done_[1]);
    pid_ = -1;
    // What the test does next is a new command: the opening refused while
    // the table was held does not stand against it.
    xbase::ClearReadFailures();
  }

 private:
  pid_t pid_ = -1;
  int done_[2] = {-1, -1};
  bool held_ = false;
};

// A table's name as a refusal names it: its file's stem in capitals.
inline std::string HeldName(const peldll::TableDesc& d) {
  return runtime::Upper(std::filesystem::path(d.Spec().file).stem().string());
}

// Every table, index and memo file of the folder, by name, with its bytes.
inline std::map<std::string, std::string> FolderTableFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string ext = runtime::Upper(e.path().extension().string());
    if (ext != ".DBF" && ext != ".CDX" && ext != ".FPT") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[e.path().filename().string()] = bytes.str();
  }
  return files;
}

// The files of the folder that differ from before (changed, made or gone).
inline std::vector<std::string> ChangedTableFiles(const std::map<std::string, std::string>& before,
                                                  const std::string& folder) {
  std::vector<std::string> changed;
  const std::map<std::string, std::string> now = FolderTableFiles(folder);
  for (const auto& [name, bytes] : now) {
    const auto was = before.find(name);
    if (was == before.end() || was->second != bytes) changed.push_back(name);
  }
  for (const auto& [name, bytes] : before)
    if (now.count(name) == 0) changed.push_back(name);
  return changed;
}

// Every row of every table of the folder by its values (blank and zero
// alike), read in the order of the file: what a change refused must leave
// as it was, whatever its index pages hold after the change was put back.
inline std::map<std::string, std::vector<std::string>> FolderRows(const std::string& folder) {
  std::map<std::string, std::vector<std::string>> rows;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (runtime::Upper(e.path().extension().string()) != ".DBF") continue;
    xbase::Table t;
    if (!t.open(e.path().string(), {.readOnly = true, .structuralIndex = false}).ok()) continue;
    std::vector<std::string>& out = rows[e.path().filename().string()];
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
      if (!t.goTo(r)) break;
      std::string row = t.deleted() ? "*" : " ";
      for (int pos = 1; pos <= t.fieldCount(); ++pos) {
        const runtime::Value v = t.fieldGet(pos);
        row += "|" + (v.isNumber()  ? runtime::NTrim(v.number())
                      : v.isDate()  ? runtime::DTOS(v.date())
                      : v.isLogic() ? std::string(v.logic() ? "T" : "F")
                      : v.isText()  ? runtime::Trim(v.text())
                                    : std::string());
      }
      out.push_back(row);
    }
  }
  return rows;
}

}  // namespace glass_testing
