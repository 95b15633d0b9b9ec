#pragma once
// One table moved out of its folder (deleted by hand, left out of a
// restore) until the guard goes: its table, index and memo files, found in
// any letter case, wait beside the folder and are put back at the end. A
// folder without its own list of the tables it must have (a test's folder
// made table by table) is given one naming every table it holds as the
// guard begins, as the setup tool would, and loses it at the end; with
// kUnlisted the folder is left without a list (one it has waits beside it),
// as a folder made before the list or by hand.
// REQUIRES: no object of this process has the table open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "peldll/tables/folder_tables.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/read_failure.h"

namespace glass_testing {

class MissingTable {
 public:
  enum List { kListed, kUnlisted };
  // folder: ends with "/"; file: the table's file name ("DELSERV.DBF").
  MissingTable(const std::string& folder, const std::string& file, List list = kListed) {
    namespace fs = std::filesystem;
    list_ = folder + peldll::kFolderTablesFile;
    if (list == kUnlisted) {
      std::error_code ec;
      if (fs::exists(list_)) {
        fs::rename(list_, list_ + ".aside", ec);
        EXPECT_FALSE(ec) << list_ << ": " << ec.message();
        listAside_ = list_;
      }
      list_.clear();
    } else if (fs::exists(list_)) {
      list_.clear();
    } else {
      std::vector<std::string> tables;
      for (const auto& e : fs::directory_iterator(folder))
        if (runtime::Upper(e.path().extension().string()) == ".DBF") tables.push_back(e.path().filename().string());
      EXPECT_TRUE(peldll::WriteFolderTables(folder, tables).ok());
    }
    const std::string stem = runtime::Upper(fs::path(file).stem().string());
    aside_ = fs::path(folder).parent_path().string() + ".aside-" + stem;
    std::error_code ec;
    fs::create_directories(aside_, ec);
    for (const auto& e : fs::directory_iterator(folder)) {
      const std::string ext = runtime::Upper(e.path().extension().string());
      if (runtime::Upper(e.path().stem().string()) != stem || (ext != ".DBF" && ext != ".CDX" && ext != ".FPT"))
        continue;
      const std::string to = aside_ + "/" + e.path().filename().string();
      fs::rename(e.path(), to, ec);
      EXPECT_FALSE(ec) << e.path() << ": " << ec.message();
      moved_.emplace_back(to, e.path().string());
    }
    EXPECT_FALSE(moved_.empty()) << file << " is not in " << folder;
  }
  // The table is back: what the test does next is a new command.
  ~MissingTable() {
    std::error_code ec;
    for (const auto& [from, to] : moved_) std::filesystem::rename(from, to, ec);
    std::filesystem::remove_all(aside_, ec);
    if (!list_.empty()) std::filesystem::remove(list_, ec);
    if (!listAside_.empty()) std::filesystem::rename(listAside_ + ".aside", listAside_, ec);
    xbase::ClearReadFailures();
  }
  MissingTable(const MissingTable&) = delete;
  MissingTable& operator=(const MissingTable&) = delete;

 private:
  std::string aside_;
  std::string list_;       // the list this guard wrote, removed at its end
  std::string listAside_;  // the folder's own list, set aside (kUnlisted)
  std::vector<std::pair<std::string, std::string>> moved_;
};

}  // namespace glass_testing
