#pragma once
// Another program's change of an index, as every engine's writer makes one:
// the tag directory's version counter moved on, nothing else written.
#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace benchfolder {

inline bool BumpIndexCounter(const std::string& cdx) {
  const int fd = ::open(cdx.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char v[4];
  bool ok = ::pread(fd, v, 4, 8) == 4;
  if (ok && ++v[0] == 0 && ++v[1] == 0 && ++v[2] == 0) ++v[3];
  ok = ok && ::pwrite(fd, v, 4, 8) == 4;
  ::close(fd);
  return ok;
}

}  // namespace benchfolder
