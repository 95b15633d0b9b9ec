#include "platform/xbase/change_log.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/xbase/cdx_map.h"

namespace xbase {

namespace {

constexpr char kMagic[8] = {'G', 'L', 'S', 'C', 'H', 'G', '0', '1'};
constexpr off_t kSequenceAt = 16;
constexpr off_t kEntriesAt = 64;
constexpr off_t kFileSize = kEntriesAt + off_t{ChangeLog::kCapacity} * 4;

// Waits for the lock on the sequence: writers hold it for a few system
// calls only.
bool LockSequence(int fd, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = kSequenceAt;
  fl.l_len = 8;
  int rc;
  do {
    rc = fcntl(fd, F_OFD_SETLKW, &fl);
  } while (rc == -1 && errno == EINTR);
  return rc == 0;
}

void UnlockSequence(int fd) {
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kSequenceAt;
  fl.l_len = 8;
  (void)fcntl(fd, F_OFD_SETLK, &fl);
}

bool ReadExact(int fd, void* out, size_t n, off_t at) {
  char* p = static_cast<char*>(out);
  while (n > 0) {
    const ssize_t got = ::pread(fd, p, n, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
    at += got;
  }
  return true;
}

bool WriteExact(int fd, const void* in, size_t n, off_t at) {
  const char* p = static_cast<const char*>(in);
  while (n > 0) {
    const ssize_t put = ::pwrite(fd, p, n, at);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= static_cast<size_t>(put);
    at += put;
  }
  return true;
}

uint64_t Load64(const unsigned char* b) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
  return v;
}

void Store64(uint64_t v, unsigned char* b) {
  for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

ChangeLog::~ChangeLog() { close(); }

std::string ChangeLog::PathFor(const std::string& dbfPath) {
  const size_t slash = dbfPath.find_last_of('/');
  const size_t dot = dbfPath.find_last_of('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExt ? dbfPath.substr(0, dot) : dbfPath;
  const std::string ext = hasExt ? dbfPath.substr(dot + 1) : std::string();
  const bool upper = !ext.empty() && std::all_of(ext.begin(), ext.end(), [](char c) { return c < 'a' || c > 'z'; });
  return stem + (upper ? ".CHG" : ".chg");
}

void ChangeLog::bind(const std::string& dbfPath) {
  close();
  path_ = PathFor(dbfPath);
}

void ChangeLog::close() {
  if (map_ != nullptr) ::munmap(map_, static_cast<size_t>(kFileSize));
  map_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  triedCreate_ = false;
}

bool ChangeLog::openFile(bool create) {
  if (fd_ >= 0) return true;
  if (path_.empty()) return false;
  fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0 && errno == EACCES) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0 && create && !triedCreate_) {
    triedCreate_ = true;
    // Made whole under a temporary name, so a reader never meets half a header.
    const std::string temp = path_ + "." + std::to_string(::getpid()) + ".new";
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      unsigned char header[kEntriesAt] = {};
      std::memcpy(header, kMagic, sizeof kMagic);
      header[8] = static_cast<unsigned char>(kCapacity & 0xFF);
      header[9] = static_cast<unsigned char>((kCapacity >> 8) & 0xFF);
      header[10] = static_cast<unsigned char>((kCapacity >> 16) & 0xFF);
      header[11] = static_cast<unsigned char>((kCapacity >> 24) & 0xFF);
      const bool ok = WriteExact(fd, header, sizeof header, 0) && ::ftruncate(fd, kFileSize) == 0;
      ::close(fd);
      // Another writer may have made it meanwhile: the first one stays.
      if (ok) (void)::link(temp.c_str(), path_.c_str());
      ::unlink(temp.c_str());
    }
    fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  }
  if (fd_ < 0) return false;
  char magic[sizeof kMagic];
  struct stat st {};
  if (!ReadExact(fd_, magic, sizeof magic, 0) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
      ::fstat(fd_, &st) != 0 || st.st_size < kFileSize) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  // Where a mapping shows every process's writes (a local file system), a
  // note is two stores under the lock rather than three system calls: it
  // lies on every record write's path. The ring never shrinks.
  if (cdx::TraitsOf(fd_).coherentMapping && (::fcntl(fd_, F_GETFL) & O_ACCMODE) == O_RDWR) {
    void* p = ::mmap(nullptr, static_cast<size_t>(kFileSize), PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (p != MAP_FAILED) map_ = static_cast<unsigned char*>(p);
  }
  return true;
}

void ChangeLog::note(uint32_t r) {
  if (!openFile(true)) return;
  if (!LockSequence(fd_, F_WRLCK)) return;
  if (map_ != nullptr) {
    const uint64_t seq = Load64(map_ + kSequenceAt);
    unsigned char* e = map_ + kEntriesAt + static_cast<off_t>(seq % kCapacity) * 4;
    for (int i = 0; i < 4; ++i) e[i] = static_cast<unsigned char>(r >> (8 * i));
    Store64(seq + 1, map_ + kSequenceAt);
    UnlockSequence(fd_);
    return;
  }
  unsigned char b[8];
  if (ReadExact(fd_, b, sizeof b, kSequenceAt)) {
    const uint64_t seq = Load64(b);
    unsigned char e[4] = {static_cast<unsigned char>(r), static_cast<unsigned char>(r >> 8),
                          static_cast<unsigned char>(r >> 16), static_cast<unsigned char>(r >> 24)};
    if (WriteExact(fd_, e, sizeof e, kEntriesAt + static_cast<off_t>(seq % kCapacity) * 4)) {
      Store64(seq + 1, b);
      (void)WriteExact(fd_, b, sizeof b, kSequenceAt);
    }
  }
  UnlockSequence(fd_);
}

bool ChangeLog::sequence(uint64_t* seq) {
  if (!openFile(false)) return false;
  if (!LockSequence(fd_, F_RDLCK)) return false;
  unsigned char b[8];
  const bool ok = ReadExact(fd_, b, sizeof b, kSequenceAt);
  UnlockSequence(fd_);
  if (ok) *seq = Load64(b);
  return ok;
}

bool ChangeLog::since(uint64_t from, uint64_t* to, std::vector<uint32_t>* rows) {
  rows->clear();
  if (!openFile(false)) return false;
  if (!LockSequence(fd_, F_RDLCK)) return false;
  unsigned char b[8];
  bool ok = ReadExact(fd_, b, sizeof b, kSequenceAt);
  const uint64_t seq = ok ? Load64(b) : 0;
  ok = ok && seq >= from && seq - from <= kCapacity;
  if (ok && seq > from) {
    const uint64_t n = seq - from;
    std::vector<unsigned char> raw(n * 4);
    const uint64_t first = from % kCapacity;
    const uint64_t head = std::min<uint64_t>(n, kCapacity - first);
    ok = ReadExact(fd_, raw.data(), head * 4, kEntriesAt + static_cast<off_t>(first) * 4) &&
         (head == n || ReadExact(fd_, raw.data() + head * 4, (n - head) * 4, kEntriesAt));
    if (ok) {
      rows->reserve(n);
      for (uint64_t i = 0; i < n; ++i) {
        const unsigned char* e = raw.data() + i * 4;
        rows->push_back(uint32_t{e[0]} | uint32_t{e[1]} << 8 | uint32_t{e[2]} << 16 | uint32_t{e[3]} << 24);
      }
    }
  }
  UnlockSequence(fd_);
  if (!ok) return false;
  std::sort(rows->begin(), rows->end());
  rows->erase(std::unique(rows->begin(), rows->end()), rows->end());
  *to = seq;
  return true;
}

}  // namespace xbase
