#pragma once
// The refusal and kill tables of an operation on a data folder, met again
// after each try as the program meets it: put back by the folder's recovery
// (which must keep nothing), judged by check, compared without the time of
// day a history line stamps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "peldll/tables/data_folder_recovery.h"
#include "tests/support/crash_points.h"

namespace glass_testing {

struct FolderChangeTables {
  RefusalTable refused;
  KillTable killed;
};

// told: what the process has told the user so far.
inline FolderChangeTables FolderChange(const std::string& folder, const std::function<bool()>& op,
                                       const std::function<void()>& check,
                                       std::function<std::vector<std::string>()> told) {
  FolderChangeTables c;
  c.refused.folder = folder;
  c.refused.op = op;
  c.refused.told = std::move(told);
  c.refused.recover = [folder] { EXPECT_TRUE(peldll::RecoverDataFolder(folder).kept.empty()); };
  c.refused.check = check;
  c.refused.state = [folder] { return FolderStateTimeless(folder); };
  c.killed.folder = folder;
  c.killed.op = op;
  c.killed.recover = [folder](int) { EXPECT_TRUE(peldll::RecoverDataFolder(folder).kept.empty()); };
  c.killed.check = check;
  c.killed.state = c.refused.state;
  return c;
}

}  // namespace glass_testing
