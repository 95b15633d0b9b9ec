#pragma once
// A fixture folder built once and shared by the test processes that ask for
// it: CTest runs every test case in a process of its own, so a fixture made
// in SetUpTestSuite would otherwise be made again for each case. The folder
// lives in the build tree (GLASS_FIXTURE_CACHE_DIR) under the name given
// and the test program's build time, so a rebuilt program makes it afresh.
// The first process builds it under a lock while the others wait; it is
// published by a rename, so nobody sees half of it. Treat it as read-only:
// copy its files into the test's own folder before changing them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/test_paths.h"

namespace glass_testing {

inline std::string SharedFixtureFolder(const std::string& name, const std::function<void(const std::string&)>& build) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path root = GLASS_FIXTURE_CACHE_DIR;
  fs::create_directories(root, ec);
  const auto built =
      static_cast<unsigned long long>(fs::last_write_time("/proc/self/exe", ec).time_since_epoch().count());
  const fs::path folder = root / (name + "-" + std::to_string(built));
  if (fs::exists(folder / ".complete")) return folder.string();

  const std::string lockPath = (root / (name + ".lock")).string();
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  EXPECT_GE(lock, 0) << lockPath;
  if (lock >= 0) ::flock(lock, LOCK_EX);
  if (!fs::exists(folder / ".complete")) {
    // Folders of earlier builds of the program are of no more use.
    for (const auto& entry : fs::directory_iterator(root, ec)) {
      const std::string n = entry.path().filename().string();
      if (entry.is_directory() && n.rfind(name + "-", 0) == 0 && entry.path() != folder)
        fs::remove_all(entry.path(), ec);
    }
    std::string temp = (root / (name + ".tmp-XXXXXX")).string();
    EXPECT_NE(::mkdtemp(temp.data()), nullptr);
    build(temp);
    // A build that failed is not kept for the next process.
    if (::testing::Test::HasFailure()) {
      fs::remove_all(temp, ec);
    } else {
      { std::ofstream(fs::path(temp) / ".complete") << "built\n"; }
      fs::rename(temp, folder, ec);
      if (ec) fs::remove_all(temp, ec);
    }
  }
  if (lock >= 0) {
    ::flock(lock, LOCK_UN);
    ::close(lock);
  }
  return folder.string();
}

}  // namespace glass_testing
