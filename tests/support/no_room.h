#pragma once
// Outputs that cannot be written: a full disk for this process, and a folder
// no file can be made in, also for root (whom permissions do not stop).
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace glass_testing {

// Every write of this process fails while it lives, as on a full disk (the
// file size limit is 0; files can still be made empty).
class NoRoom {
 public:
  NoRoom() {
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    struct rlimit none = {0, old_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoRoom() { ::setrlimit(RLIMIT_FSIZE, &old_); }
  NoRoom(const NoRoom&) = delete;
  NoRoom& operator=(const NoRoom&) = delete;

 private:
  struct rlimit old_ {};
};

// Whether a file can be made in folder (ends with a separator).
inline bool FolderTakesFiles(const std::string& folder) {
  const std::string probe = folder + ".probe";
  FILE* f = std::fopen(probe.c_str(), "w");
  if (f == nullptr) return false;
  std::fclose(f);
  std::remove(probe.c_str());
  return true;
}

// A folder in which no file can be made, with a separator at its end: own
// (made read-only) when that stops this user, else one of the system's that
// refuses everyone. Empty when the machine has none.
inline std::string FolderThatCannotBeWritten(const std::string& own) {
  ::mkdir(own.c_str(), 0755);
  ::chmod(own.c_str(), 0555);
  const std::string mine = own + "/";
  if (!FolderTakesFiles(mine)) return mine;
  for (const char* system : {"/sys/kernel/", "/proc/sys/"})
    if (!FolderTakesFiles(system)) return system;
  return {};
}

}  // namespace glass_testing
