/*
 * Keeps others out of files: through the creation mask for new ones, and through chmod and chown
 * for those brought in from elsewhere.
 */
#include "platform/os/file_mode.h"

#include <sys/stat.h>
#include <unistd.h>

namespace os {

void ProtectFilesMade() { (void)::umask(S_IRWXO); }

bool OthersMayUse(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IRWXO) != 0;
}

bool TakeFolderMode(const std::string& path) {
  bool ok = ::chmod(path.c_str(), S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP) == 0;
  const size_t slash = path.rfind('/');
  // "x.dbf" gives ".", "/x.dbf" gives "/" and "/data/x.dbf" gives "/data".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat dir {
  }, file{};
  // A file already in the folder's group skips the chown; there, uid -1 leaves the owner
  // unchanged.
  if (::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISGID) != 0 && ::stat(path.c_str(), &file) == 0 &&
      file.st_gid != dir.st_gid)
    ok = ::chown(path.c_str(), static_cast<uid_t>(-1), dir.st_gid) == 0 && ok;
  return ok;
}

}  // namespace os
