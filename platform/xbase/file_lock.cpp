#include "platform/xbase/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace xbase {

namespace {
bool SetOfdLock(int fd, short type, uint64_t start, uint64_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(start);
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;  // required for OFD locks
  int rc;
  do {
    rc = fcntl(fd, F_OFD_SETLK, &fl);
  } while (rc == -1 && errno == EINTR);
  return rc == 0;
}
}  // namespace

bool TryLockRange(int fd, uint64_t start, uint64_t length, bool exclusive) {
  return SetOfdLock(fd, exclusive ? F_WRLCK : F_RDLCK, start, length);
}

void UnlockRange(int fd, uint64_t start, uint64_t length) { SetOfdLock(fd, F_UNLCK, start, length); }

bool TryShareMode(int fd, bool exclusive) {
  int rc;
  do {
    rc = flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
  } while (rc == -1 && errno == EINTR);
  return rc == 0;
}

}  // namespace xbase
