#pragma once
// What every benchmark shares: its size, full by default and small when
// GLASS_BENCH_SMALL is set (CI runs each benchmark once so, to see that it
// still builds and runs; its figures are printed, not judged), and the
// removal of the folders it makes when the process ends.
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace benchfolder {

inline bool Small() {
  static const bool small = std::getenv("GLASS_BENCH_SMALL") != nullptr;
  return small;
}

// full, or small under GLASS_BENCH_SMALL.
inline long Size(long full, long small) { return Small() ? small : full; }

// Removes path (a folder the benchmark made) when the process ends, unless
// GLASS_BENCH_KEEP is set. Returns path.
inline const std::string& RemoveAtExit(const std::string& path) {
  static std::mutex mutex;
  static std::vector<std::string> paths;
  static const bool registered = [] {
    std::atexit([] {
      if (std::getenv("GLASS_BENCH_KEEP") != nullptr) return;
      std::lock_guard<std::mutex> lock(mutex);
      for (const std::string& p : paths) {
        std::error_code ec;
        std::filesystem::remove_all(p, ec);
      }
    });
    return true;
  }();
  (void)registered;
  std::lock_guard<std::mutex> lock(mutex);
  if (!path.empty()) paths.push_back(path);
  return path;
}

}  // namespace benchfolder
