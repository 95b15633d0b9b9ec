#include "platform/os/file_mode.h"

#include <sys/stat.h>

namespace os {

void ProtectFilesMade() { (void)::umask(S_IRWXO); }

bool OthersMayUse(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IRWXO) != 0;
}

}  // namespace os
