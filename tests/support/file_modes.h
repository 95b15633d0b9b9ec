#pragma once
// The modes of what a program made in a folder: every file and folder
// under it its owner's and its group's only, each of the folder's group.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace glass_testing {

// Every path under folder (itself left out), files and folders.
inline std::set<std::string> PathsUnder(const std::string& folder) {
  std::set<std::string> out;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    out.insert(it->path().string());
  return out;
}

// Each path under folder, not among before, that others may use or that is
// not of the folder's group: "path mode group", empty when none.
inline std::vector<std::string> OpenToOthers(const std::string& folder, const std::set<std::string>& before = {}) {
  std::vector<std::string> out;
  struct stat top {};
  if (::stat(folder.c_str(), &top) != 0) return {folder + " is not there"};
  for (const std::string& path : PathsUnder(folder)) {
    if (before.count(path)) continue;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
    if ((st.st_mode & S_IRWXO) == 0 && st.st_gid == top.st_gid) continue;
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    out.push_back(path + " " + mode + " group " + std::to_string(st.st_gid));
  }
  return out;
}

// The folders under folder (and folder itself) that are not set-group-id,
// so would not give their group to what is made in them.
inline std::vector<std::string> FoldersKeepingNoGroup(const std::string& folder) {
  std::vector<std::string> out;
  std::set<std::string> paths = PathsUnder(folder);
  paths.insert(folder);
  for (const std::string& path : paths) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISGID) == 0) out.push_back(path);
  }
  return out;
}

// Sets the process's mask for as long as it lives, as a login shell may
// have it (others may read), and puts the old one back.
class LoginMask {
 public:
  explicit LoginMask(mode_t mask = 022) : old_(::umask(mask)) {}
  ~LoginMask() { ::umask(old_); }
  LoginMask(const LoginMask&) = delete;
  LoginMask& operator=(const LoginMask&) = delete;

 private:
  mode_t old_;
};

}  // namespace glass_testing
