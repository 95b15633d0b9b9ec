/*
 * Wraps positioned reads, writes, truncation and inode checks on an open descriptor, so that a
 * failure comes back as a Status naming the file. Nothing is kept between calls, and the
 * descriptor's own position stays put because transfers carry their offset. The caller keeps
 * ownership of fd; nothing here closes it.
 */
#include "platform/xbase/file_io.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/xbase/cdx_map.h"
#include "platform/xbase/file_lock.h"

namespace xbase {

// Reads errno, so call it straight after the failed call, before another can overwrite it.
Status IoError(const char* what, const std::string& file) {
  return Status(Code::kIo, std::string(what) + " \"" + file + "\": " + std::strerror(errno));
}

Status PreadSome(int fd, void* buf, size_t n, uint64_t offset, size_t* got, const std::string& file) {
  size_t done = 0;
  auto* p = static_cast<char*>(buf);
  while (done < n) {
    // A short count moves buffer and offset alike: after 100 of 512 bytes at offset 1000, the next
    // call asks for 412 at 1100.
    ssize_t r = ::pread(fd, p + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return IoError("Cannot read", file);
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  *got = done;
  return Status::Ok();
}

Status PreadExact(int fd, void* buf, size_t n, uint64_t offset, const std::string& file) {
  size_t got = 0;
  Status s = PreadSome(fd, buf, n, offset, &got, file);
  if (!s.ok()) return s;
  if (got != n) return Status(Code::kCorrupt, "\"" + file + "\": ends inside data at offset " + std::to_string(offset));
  return Status::Ok();
}

Status PwriteAll(int fd, const void* buf, size_t n, uint64_t offset, const std::string& file) {
  size_t done = 0;
  const auto* p = static_cast<const char*>(buf);
  while (done < n) {
    ssize_t r = ::pwrite(fd, p + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return IoError("Cannot write", file);
    }
    done += static_cast<size_t>(r);
  }
  return Status::Ok();
}

Status FileSize(int fd, uint64_t* size, const std::string& file) {
  if (!cdx::SizeOf(fd, size)) return IoError("Cannot examine", file);
  return Status::Ok();
}

Status CheckLinked(int fd, const std::string& file, bool* removed) {
  uint64_t links = 0;
  if (!cdx::LinkCountOf(fd, &links)) return IoError("Cannot examine", file);
  // Set only once the link count is known; after a failed examination it keeps the caller's value.
  if (removed) *removed = links == 0;
  if (links == 0)
    return Status(Code::kIo,
                  "\"" + file + "\" was removed (or its folder) while it was open: nothing more is written to it");
  return Status::Ok();
}

Status Truncate(int fd, uint64_t size, const std::string& file) {
  int rc;
  do {
    rc = ::ftruncate(fd, static_cast<off_t>(size));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return IoError("Cannot truncate", file);
  return Status::Ok();
}

// On success the caller holds one byte exclusively and must release it with UnlockRange at the
// same offset. A sleep cut short by a signal only brings the next try forward.
Status LockBriefly(int fd, uint64_t offset, const std::string& file) {
  for (int attempt = 0; attempt < 20000; ++attempt) {
    if (TryLockRange(fd, offset, 1, true)) return Status::Ok();
    struct timespec ts {
      0, 100000
    };  // 0.1 ms
    ::nanosleep(&ts, nullptr);
  }
  return Status(Code::kLocked, "\"" + file + "\" stays locked by another user");
}

}  // namespace xbase
