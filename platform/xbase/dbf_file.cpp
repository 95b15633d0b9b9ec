#include "platform/xbase/dbf_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "platform/xbase/file_io.h"
#include "platform/xbase/file_lock.h"

namespace xbase {

namespace {

void PutLe32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
uint32_t Le32(const char* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[i]);
  return v;
}

// Bytes 1..7 of the header: the date of the last update and the count.
void StampCount(char* out7, uint32_t n) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  out7[0] = static_cast<char>(tm.tm_year % 256);
  out7[1] = static_cast<char>(tm.tm_mon + 1);
  out7[2] = static_cast<char>(tm.tm_mday);
  PutLe32(out7 + 3, n);
}

constexpr size_t kMaxHeader = 65535;

}  // namespace

Status DbfFile::Create(const std::string& path, const DbfHeader& header, bool overwrite) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL), 0666);
  if (fd < 0) {
    if (errno == EEXIST) return Status(Code::kExists, "\"" + path + "\" exists already");
    return IoError("Cannot create", path);
  }
  std::string bytes = BuildDbfHeader(header);
  bytes.push_back(kEofByte);
  Status s = PwriteAll(fd, bytes.data(), bytes.size(), 0, path);
  if (s.ok()) s = Truncate(fd, bytes.size(), path);
  ::close(fd);
  return s;
}

Status DbfFile::open(const std::string& path, bool readOnly, bool exclusive) {
  close();
  int fd = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Status(Code::kNotFound, "\"" + path + "\" does not exist");
    return IoError("Cannot open", path);
  }
  if (!TryShareMode(fd, exclusive)) {
    ::close(fd);
    return Status(Code::kLocked, "\"" + path + "\" is in use by another user");
  }
  fd_ = fd;
  readOnly_ = readOnly;
  path_ = path;
  Status s = readHeader();
  if (!s.ok()) close();
  return s;
}

void DbfFile::close() {
  if (fd_ >= 0) ::close(fd_);  // drops the share mode and every byte lock of this descriptor
  fd_ = -1;
  path_.clear();
  count_ = 0;
}

Status DbfFile::readHeader() {
  uint64_t size = 0;
  Status s = FileSize(fd_, &size, path_);
  if (!s.ok()) return s;
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(size, 32)), '\0');
  size_t got = 0;
  s = PreadSome(fd_, bytes.data(), bytes.size(), 0, &got, path_);
  if (!s.ok()) return s;
  bytes.resize(got);
  size_t needed = 0;
  DbfHeader h;
  s = ParseDbfHeader(bytes, size, path_, &h, &needed);
  if (!s.ok()) return s;
  if (needed > bytes.size()) {
    if (needed > kMaxHeader) return Status(Code::kCorrupt, "\"" + path_ + "\": header too long");
    bytes.resize(needed);
    s = PreadExact(fd_, bytes.data(), needed, 0, path_);
    if (!s.ok()) return s;
    s = ParseDbfHeader(bytes, size, path_, &h, &needed);
    if (!s.ok()) return s;
  }
  header_ = std::move(h);
  held_ = (size - header_.headerLength) / header_.recordLength;
  count_ = static_cast<uint32_t>(std::min<uint64_t>(header_.recordCount, held_));
  return Status::Ok();
}

Status DbfFile::heldAtLeast(uint32_t n, uint64_t* held) {
  if (n > held_) {
    uint64_t size = 0;
    Status s = FileSize(fd_, &size, path_);
    if (!s.ok()) return s;
    held_ = size > header_.headerLength ? (size - header_.headerLength) / header_.recordLength : 0;
  }
  *held = held_;
  return Status::Ok();
}

Status DbfFile::refreshCount() {
  if (fd_ < 0) return Status(Code::kNotOpen, "table not open");
  char b[4];
  Status s = PreadExact(fd_, b, 4, 4, path_);
  if (!s.ok()) return s;
  const uint32_t n = Le32(b);
  if (n == count_) return Status::Ok();
  uint64_t held = 0;
  s = heldAtLeast(n, &held);
  if (!s.ok()) return s;
  count_ = static_cast<uint32_t>(std::min<uint64_t>(n, held));
  header_.recordCount = n;
  return Status::Ok();
}

Status DbfFile::readRecord(uint32_t recno, char* buf) const {
  const uint64_t at = header_.headerLength + uint64_t{recno - 1} * header_.recordLength;
  return PreadExact(fd_, buf, header_.recordLength, at, path_);
}

Status DbfFile::writeRecord(uint32_t recno, const char* buf) {
  if (readOnly_) return Status(Code::kReadOnly, "\"" + path_ + "\" is open read-only");
  const uint64_t at = header_.headerLength + uint64_t{recno - 1} * header_.recordLength;
  return PwriteAll(fd_, buf, header_.recordLength, at, path_);
}

Status DbfFile::append(const char* buf, bool lockNew, uint32_t* recno) {
  if (readOnly_) return Status(Code::kReadOnly, "\"" + path_ + "\" is open read-only");
  if (!TryLockRange(fd_, kHeaderLockOffset, 1, true))
    return Status(Code::kLocked, "\"" + path_ + "\": another user is appending");
  Status s;
  char b[4];
  s = PreadExact(fd_, b, 4, 4, path_);
  uint32_t n = s.ok() ? Le32(b) : 0;
  if (s.ok()) {
    // A header count beyond the file (a damaged header) must not leave a gap.
    uint64_t held = 0;
    s = heldAtLeast(n, &held);
    if (s.ok() && n > held) n = static_cast<uint32_t>(held);
  }
  if (s.ok() && n == 0xFFFFFFFEu) s = Status(Code::kOverflow, "\"" + path_ + "\" is full");
  const uint32_t fresh = n + 1;
  bool locked = false;
  if (s.ok() && lockNew) {
    locked = tryLockRecord(fresh);
    if (!locked) s = Status(Code::kLocked, "\"" + path_ + "\": the new record is locked by another user");
  }
  if (s.ok()) {
    std::string bytes(buf, header_.recordLength);
    bytes.push_back(kEofByte);
    s = PwriteAll(fd_, bytes.data(), bytes.size(), header_.headerLength + uint64_t{n} * header_.recordLength, path_);
  }
  if (s.ok()) {
    char stamp[7];
    StampCount(stamp, fresh);
    s = PwriteAll(fd_, stamp, sizeof stamp, 1, path_);
  }
  UnlockRange(fd_, kHeaderLockOffset, 1);
  if (!s.ok()) {
    if (locked) unlockRecord(fresh);
    return s;
  }
  held_ = std::max<uint64_t>(held_, fresh);
  header_.recordCount = fresh;
  count_ = fresh;
  *recno = fresh;
  return Status::Ok();
}

Status DbfFile::writeCount(uint32_t n) {
  if (readOnly_) return Status(Code::kReadOnly, "\"" + path_ + "\" is open read-only");
  char stamp[7];
  StampCount(stamp, n);
  Status s = PwriteAll(fd_, stamp, sizeof stamp, 1, path_);
  if (s.ok()) {
    header_.recordCount = n;
    count_ = n;
  }
  return s;
}

Status DbfFile::setFlags(uint8_t flags) {
  if (readOnly_) return Status(Code::kReadOnly, "\"" + path_ + "\" is open read-only");
  char b = static_cast<char>(flags);
  Status s = PwriteAll(fd_, &b, 1, 28, path_);
  if (s.ok()) header_.flags = flags;
  return s;
}

Status DbfFile::truncateTo(uint32_t n) {
  if (readOnly_) return Status(Code::kReadOnly, "\"" + path_ + "\" is open read-only");
  const uint64_t end = header_.headerLength + uint64_t{n} * header_.recordLength;
  Status s = writeCount(n);
  if (s.ok()) s = PwriteAll(fd_, &kEofByte, 1, end, path_);
  if (s.ok()) s = Truncate(fd_, end + 1, path_);
  held_ = n;
  return s;
}

bool DbfFile::tryLockRecord(uint32_t recno) {
  return fd_ >= 0 && !readOnly_ && TryLockRange(fd_, RecordLockOffset(recno), 1, true);
}
void DbfFile::unlockRecord(uint32_t recno) {
  if (fd_ >= 0) UnlockRange(fd_, RecordLockOffset(recno), 1);
}
bool DbfFile::tryLockFile() { return fd_ >= 0 && !readOnly_ && TryLockRange(fd_, kFileLockStart, kFileLockLength, true); }
void DbfFile::unlockFile() {
  if (fd_ >= 0) UnlockRange(fd_, kFileLockStart, kFileLockLength);
}

}  // namespace xbase
