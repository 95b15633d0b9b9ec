#include "platform/xbase/dbf_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/xbase/cdx_map.h"
#include "platform/xbase/change_log.h"
#include "platform/xbase/file_io.h"
#include "platform/xbase/file_lock.h"
#include "platform/xbase/write_hook.h"

namespace xbase {

namespace {

void PutLe32(char* p, uint32_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  std::memcpy(p, &v, 4);
}
uint32_t Le32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

// Bytes 1..7 of the header: the date of the last update and the count.
void StampCount(char* out7, uint32_t n) {
  // The date, worked out again only when the second changes (appends stamp it each time).
  thread_local std::time_t last = -1;
  thread_local std::tm tm{};
  const std::time_t now = std::time(nullptr);
  if (now != last) {
    localtime_r(&now, &tm);
    last = now;
  }
  out7[0] = static_cast<char>(tm.tm_year % 256);
  out7[1] = static_cast<char>(tm.tm_mon + 1);
  out7[2] = static_cast<char>(tm.tm_mday);
  PutLe32(out7 + 3, n);
}

constexpr size_t kMaxHeader = 65535;
constexpr size_t kHeadMapLength = 4096;  // one page: every byte read or written through it is inside the header

}  // namespace

// In the log's turn from just before the first byte moves to just after the
// last: two writers of ours never stand between each other's marks, so the
// log follows every write of ours and no other.
class DbfFile::WriteSpan {
 public:
  explicit WriteSpan(DbfFile& f) : f_(f) {
    if (f_.watch_ == nullptr || f_.spans_++ > 0) return;
    if (f_.exclusive_) {
      // A table no shared opening gave a log has no marks to move on.
      if (!f_.aloneWrote_) f_.aloneLogged_ = f_.watch_->keepsRows();
      if (!f_.aloneLogged_) {
        f_.aloneWrote_ = true;
        return;
      }
      outer_ = true;
      // Each write of ours starts where our last one left the file: a file
      // standing elsewhere was written by another program in between.
      const uint64_t now = f_.writtenMark();
      if (!f_.aloneWrote_)
        f_.aloneFrom_ = now;
      else if (now != f_.aloneAt_)
        f_.aloneCrossed_ = true;
      f_.aloneWrote_ = true;
      return;
    }
    outer_ = true;
    turn_ = f_.watch_->beginRows();
    if (turn_ != ChangeLog::kNoTurn) before_ = f_.writtenMark();
  }
  WriteSpan(const WriteSpan&) = delete;
  WriteSpan& operator=(const WriteSpan&) = delete;
  ~WriteSpan() {
    if (f_.watch_ == nullptr) return;
    --f_.spans_;
    if (!outer_) return;
    if (f_.exclusive_)
      f_.aloneAt_ = f_.writtenMark();
    else if (turn_ != ChangeLog::kNoTurn)
      f_.watch_->endRows(turn_, before_, f_.writtenMark());
  }

 private:
  DbfFile& f_;
  bool outer_ = false;
  int turn_ = ChangeLog::kNoTurn;
  uint64_t before_ = 0;
};

void DbfFile::holdAloneWrites() {
  if (exclusive_ && aloneSpan_ == nullptr) aloneSpan_ = new WriteSpan(*this);
}

void DbfFile::letGoAloneWrites() {
  delete aloneSpan_;
  aloneSpan_ = nullptr;
}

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
  exclusive_ = exclusive;
  path_ = path;
  Status s = readHeader();
  if (!s.ok()) {
    close();
    return s;
  }
  return s;
}

// Appends and count reads cost a system call less each through the mapping.
// Only bytes 1..7 are touched, inside every header (33 bytes at least), so
// no access can fault while the file keeps its header. Made at the first
// write of the count or once it has been read a few times: an opening for a
// command's few reads costs the mapping more than the reads it would save.
void DbfFile::mapHead() {
  headTried_ = true;
  const cdx::FileSystemTraits fs = cdx::TraitsOf(fd_);
  if (!fs.coherentMapping) return;
  headWritable_ = !readOnly_ && fs.inPlaceRewrite;
  void* p = mmap(nullptr, kHeadMapLength, PROT_READ | (headWritable_ ? PROT_WRITE : 0), MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) {
    headWritable_ = false;
    return;
  }
  head_ = static_cast<uint8_t*>(p);
  if (headWritable_) records_.Reset(fd_, true);
  view_.Reset(fd_, false);
  inPlace_ = inPlaceAllowed_;
}

void DbfFile::allowInPlaceReads(bool allowed) {
  inPlaceAllowed_ = allowed;
  inPlace_ = allowed && head_ != nullptr;
}

const char* DbfFile::recordInPlace(uint32_t recno, bool anywhere) {
  if (!inPlace_ && inPlaceAllowed_) lookedAtHead();
  if (!inPlace_ || recno == 0 || recno > count_) return nullptr;
  const uint32_t len = header_.recordLength;
  const uint64_t at = header_.headerLength + uint64_t{recno - 1} * len;
  constexpr uint64_t kPage = 4096;
  const uint64_t page = (at + len - 1) / kPage;
  const uint64_t last = viewPage_;
  viewPage_ = page;
  if (!anywhere && !fitsInPlace() && page != last && page != last + 1 && page + 1 != last) return nullptr;
  // A cut lowers the header's count first (a pack's, a zap's): a record it
  // no longer counts is left to a read, which cannot fault.
  uint32_t stored = 0;
  if (!readStoredCount(&stored).ok() || recno > stored) return nullptr;
  if (!view_.Covers(at, len)) {
    // Only what the file was measured to hold.
    view_.Extend(header_.headerLength + std::min<uint64_t>(count_, held_) * len);
    if (!view_.Covers(at, len)) return nullptr;
  }
  // Pages are counted as they are entered, so that a walk in any order lets
  // go of the pages it holds every few megabytes; where the whole file
  // fits, it holds no more than the file, and the bytes read are counted.
  if (fitsInPlace()) return reinterpret_cast<const char*>(view_.Touch(at, len));
  if (page == last) return reinterpret_cast<const char*>(view_.At(at));
  return reinterpret_cast<const char*>(view_.Touch(at, kPage));
}

void DbfFile::prefetchRecord(uint32_t recno) const {
  const uint32_t len = header_.recordLength;
  if (!inPlace_ || recno == 0 || recno > count_ || len == 0) return;
  const uint64_t at = header_.headerLength + uint64_t{recno - 1} * len;
  constexpr uint64_t kPage = 4096;
  const uint64_t page = (at + len - 1) / kPage;
  const uint64_t last = viewPage_;
  // Where recordInPlace would leave it to pread, its page is not worth
  // touching, unless a seek's check takes it from the mapping.
  if (!fitsInPlace() && page != last && page != last + 1 && page + 1 != last && !soughtAgain(at / kPage)) return;
  if (!view_.Covers(at, len)) return;
  // Both ends: a record may straddle two cache lines (or pages).
  __builtin_prefetch(view_.At(at));
  __builtin_prefetch(view_.At(at + len - 1));
}

bool DbfFile::soughtAgain(uint64_t page) const {
  const size_t word = size_t(page / 64);
  return seeksAsked_ >= kSeeksRead && word < sought_.size() && (sought_[word] >> (page % 64)) & 1 &&
         (page + kNearSought < soughtPage_ || page > soughtPage_ + kNearSought);
}

const char* DbfFile::scatteredRecordInPlace(uint32_t recno) {
  if (!inPlace_ && inPlaceAllowed_) lookedAtHead();
  if (!inPlace_ || recno == 0 || recno > count_) return nullptr;
  const uint64_t page = (header_.headerLength + uint64_t{recno - 1} * header_.recordLength) / 4096;
  const size_t word = size_t(page / 64);
  const uint64_t bit = uint64_t{1} << (page % 64);
  if (word >= sought_.size()) sought_.resize(std::max<size_t>(word + 1, sought_.size() * 2), 0);
  // A run through the table in key order steps back and forth among
  // neighbouring pages: only a page come to again from further off is one
  // the table is sought for again and again.
  const bool again =
      (sought_[word] & bit) != 0 && (page + kNearSought < soughtPage_ || page > soughtPage_ + kNearSought);
  sought_[word] |= bit;
  soughtPage_ = page;
  if (seeksAsked_ < kSeeksRead) {
    ++seeksAsked_;
    return nullptr;
  }
  return again ? lockedRecordInPlace(recno) : nullptr;
}

const char* DbfFile::lockedRecordInPlace(uint32_t recno) {
  if (!inPlace_ && inPlaceAllowed_) lookedAtHead();
  if (!inPlace_ || recno == 0 || recno > count_) return nullptr;
  const uint32_t len = header_.recordLength;
  const uint64_t at = header_.headerLength + uint64_t{recno - 1} * len;
  // As recordInPlace: a record the header no longer counts is left to a read.
  uint32_t stored = 0;
  if (!readStoredCount(&stored).ok() || recno > stored) return nullptr;
  if (!view_.Covers(at, len)) {
    view_.Extend(header_.headerLength + std::min<uint64_t>(count_, held_) * len);
    if (!view_.Covers(at, len)) return nullptr;
  }
  view_.CountPages(true);
  const uint8_t* p = view_.Touch(at, len);
  view_.CountPages(false);
  return reinterpret_cast<const char*>(p);
}

bool DbfFile::fitsInPlace() const { return uint64_t{count_} * header_.recordLength <= cdx::FileMap::letGoAfter(); }

Status DbfFile::readStoredCount(uint32_t* n) {
  if (!head_) lookedAtHead();
  if (head_) {
    // One aligned load: a writer stores the count the same way.
    const uint32_t v = *reinterpret_cast<const volatile uint32_t*>(head_ + 4);
    *n = Le32(reinterpret_cast<const char*>(&v));
    return Status::Ok();
  }
  char b[4];
  Status s = PreadExact(fd_, b, 4, 4, path_);
  if (s.ok()) *n = Le32(b);
  return s;
}

Status DbfFile::writeStamp(uint32_t n) {
  WriteSpan span(*this);
  char stamp[7];
  StampCount(stamp, n);
  if (!headTried_) mapHead();
  if (!headWritable_) return PwriteAll(fd_, stamp, sizeof stamp, 1, path_);
  std::memcpy(head_ + 1, stamp, 3);
  uint32_t v;
  std::memcpy(&v, stamp + 3, 4);
  *reinterpret_cast<volatile uint32_t*>(head_ + 4) = v;
  return Status::Ok();
}

void DbfFile::close() {
  letGoAloneWrites();
  // Told only when every write since the first was ours and the file still
  // stands where the last one left it.
  if (watch_ != nullptr && aloneWrote_ && aloneLogged_ && !aloneCrossed_ && fd_ >= 0 && writtenMark() == aloneAt_)
    watch_->endRows(ChangeLog::kAlone, aloneFrom_, aloneAt_);
  watch_ = nullptr;
  aloneWrote_ = aloneLogged_ = aloneCrossed_ = false;
  mappedRecord_ = unwritten_ = 0;
  sought_.clear();
  soughtPage_ = UINT64_MAX;
  records_.Reset(-1, false);
  view_.Reset(-1, false);
  inPlace_ = inPlaceAllowed_ = false;
  viewPage_ = UINT64_MAX;
  if (head_) munmap(head_, kHeadMapLength);
  head_ = nullptr;
  headWritable_ = false;
  headTried_ = false;
  headLooks_ = 0;
  if (fd_ >= 0) ::close(fd_);  // drops the share mode and every byte lock of this descriptor
  fd_ = -1;
  path_.clear();
  count_ = 0;
  identity_[0] = identity_[1] = identity_[2] = 0;
}

namespace {
constexpr uint64_t kFirstHeaderRead = 2048;
}  // namespace

Status DbfFile::readHeader() {
  uint64_t size = 0;
  if (!cdx::SizeOf(fd_, &size, identity_)) return IoError("Cannot examine", path_);
  // Enough for the headers of most tables in one read.
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(size, kFirstHeaderRead)), '\0');
  size_t got = 0;
  Status s = PreadSome(fd_, bytes.data(), bytes.size(), 0, &got, path_);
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
  uint32_t n = 0;
  Status s = readStoredCount(&n);
  if (!s.ok()) return s;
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

bool DbfFile::readRecordCached(uint32_t recno, char* buf) const {
  const uint64_t at = header_.headerLength + uint64_t{recno - 1} * header_.recordLength;
  iovec v{buf, header_.recordLength};
  ssize_t got = 0;
  do {
    got = ::preadv2(fd_, &v, 1, static_cast<off_t>(at), RWF_NOWAIT);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(header_.recordLength)) return true;
  (void)::posix_fadvise(fd_, static_cast<off_t>(at), header_.recordLength, POSIX_FADV_WILLNEED);
  return false;
}

Status DbfFile::readRecords(uint32_t first, uint32_t n, char* buf) const {
  const uint64_t at = header_.headerLength + uint64_t{first - 1} * header_.recordLength;
  return PreadExact(fd_, buf, uint64_t{n} * header_.recordLength, at, path_);
}

Status DbfFile::writeRecord(uint32_t recno, const char* buf) {
  if (readOnly_) return Status(Code::kReadOnly, "\"" + path_ + "\" is open read-only");
  if (Status h = BeforeWrite(WriteKind::kRecord, path_); !h.ok()) return h;
  WriteSpan span(*this);
  const uint32_t len = header_.recordLength;
  const uint64_t at = header_.headerLength + uint64_t{recno - 1} * len;
  const bool first = recno == unwritten_;
  if (first) unwritten_ = 0;
  if (recno == mappedRecord_ && records_.Covers(at, len)) {
    // A live row is rewritten by one system call: a process killed in the
    // middle of a copy into the mapping would leave it half old, half new.
    if (!first) return PwriteAll(fd_, buf, len, at, path_);
    // The first write keeps the row deleted until all of it is there.
    records_.Write(at + 1, buf + 1, len - 1);
    records_.Store8(at, static_cast<uint8_t>(buf[0]));
    return Status::Ok();
  }
  if (!first) return PwriteAll(fd_, buf, len, at, path_);
  Status s = PwriteAll(fd_, buf + 1, len - 1, at + 1, path_);
  return s.ok() ? PwriteAll(fd_, buf, 1, at, path_) : s;
}

Status DbfFile::lockHeader() {
  if (readOnly_) return Status(Code::kReadOnly, "\"" + path_ + "\" is open read-only");
  return exclusive_ ? Status::Ok() : LockBriefly(fd_, kHeaderLockOffset, path_);
}

void DbfFile::unlockHeader() {
  if (!exclusive_ && fd_ >= 0) UnlockRange(fd_, kHeaderLockOffset, 1);
}

Status DbfFile::append(const char* buf, bool lockNew, uint32_t* recno,
                       const std::function<Status(uint32_t recno)>& beforeWrite) {
  if (readOnly_) return Status(Code::kReadOnly, "\"" + path_ + "\" is open read-only");
  // Other appenders hold it only while they append: worth a short wait.
  if (!exclusive_ && !TryLockRange(fd_, kHeaderLockOffset, 1, true) && !LockBriefly(fd_, kHeaderLockOffset, path_).ok())
    return Status(Code::kLocked, "\"" + path_ + "\": another user is appending");
  uint32_t n = 0;
  Status s = readStoredCount(&n);
  if (s.ok()) {
    // A header count beyond the file (a damaged header) must not leave a gap.
    uint64_t held = 0;
    s = heldAtLeast(n, &held);
    if (s.ok() && n > held) n = static_cast<uint32_t>(held);
  }
  if (s.ok() && held_ > n) {
    // Rows past the count, or a measure from before another writer cut
    // the file: measured again.
    uint64_t size = 0;
    s = FileSize(fd_, &size, path_);
    if (s.ok()) held_ = size > header_.headerLength ? (size - header_.headerLength) / header_.recordLength : 0;
    if (s.ok() && held_ > n) s = hiddenRowsRefusal(buf, n, held_);
  }
  if (s.ok() && n == 0xFFFFFFFEu) s = Status(Code::kOverflow, "\"" + path_ + "\" is full");
  const uint32_t fresh = n + 1;
  bool locked = false;
  if (s.ok() && lockNew) {
    locked = tryLockRecord(fresh);
    if (!locked) s = Status(Code::kLocked, "\"" + path_ + "\": the new record is locked by another user");
  }
  if (s.ok() && beforeWrite) s = beforeWrite(fresh);
  // The placeholder is stored deleted: a crash leaves it naming nothing.
  const bool placeholder = buf[0] == '*';
  if (s.ok())
    s = placeholder ? BeforeWriteOfNothing(WriteKind::kRecord, path_) : BeforeWrite(WriteKind::kRecord, path_);
  if (s.ok()) {
    WriteSpan span(*this);
    appendBytes_.assign(buf, header_.recordLength);
    appendBytes_.push_back(kEofByte);
    s = PwriteAll(fd_, appendBytes_.data(), appendBytes_.size(),
                  header_.headerLength + uint64_t{n} * header_.recordLength, path_);
    if (s.ok()) s = writeStamp(fresh);
  }
  if (!exclusive_) UnlockRange(fd_, kHeaderLockOffset, 1);
  if (!s.ok()) {
    if (locked) unlockRecord(fresh);
    return s;
  }
  held_ = std::max<uint64_t>(held_, fresh);
  // Written by the pwrite above, so the mapping may cover it.
  records_.Extend(header_.headerLength + uint64_t{fresh} * header_.recordLength);
  mappedRecord_ = fresh;
  unwritten_ = fresh;
  header_.recordCount = fresh;
  count_ = fresh;
  *recno = fresh;
  return Status::Ok();
}

Status DbfFile::hiddenRowsRefusal(const char* placeholder, uint32_t n, uint64_t held) {
  const uint32_t len = header_.recordLength;
  std::string rec(len, '\0');
  for (uint64_t r = n + 1; r <= held; ++r) {
    Status s = readRecord(static_cast<uint32_t>(r), rec.data());
    if (!s.ok()) return s;
    // The end byte of the append after it may lie over its flag.
    const bool ours = placeholder[0] == kRecordDeleted && (rec[0] == kRecordDeleted || rec[0] == kEofByte) &&
                      std::memcmp(rec.data() + 1, placeholder + 1, len - 1) == 0;
    if (!ours)
      return Status(Code::kCorrupt, "\"" + path_ + "\" holds " + std::to_string(held - n) + " records past the " +
                                        std::to_string(n) + " its header counts (records " + std::to_string(n + 1) +
                                        " to " + std::to_string(held) +
                                        "): nothing is written over them until the table is repaired");
  }
  return Status::Ok();
}

Status DbfFile::refuseHiddenRows(const std::string& placeholder) {
  if (fd_ < 0) return Status(Code::kNotOpen, "table not open");
  uint32_t n = 0;
  Status s = readStoredCount(&n);
  uint64_t size = 0;
  if (s.ok()) s = FileSize(fd_, &size, path_);
  if (!s.ok()) return s;
  held_ = size > header_.headerLength ? (size - header_.headerLength) / header_.recordLength : 0;
  return held_ > n ? hiddenRowsRefusal(placeholder.data(), n, held_) : Status::Ok();
}

Status DbfFile::takeBackHiddenRows(const std::string& placeholder, uint32_t* taken) {
  *taken = 0;
  if (readOnly_) return Status(Code::kReadOnly, "\"" + path_ + "\" is open read-only");
  WriteSpan span(*this);
  uint32_t n = 0;
  Status s = readStoredCount(&n);
  uint64_t size = 0;
  if (s.ok()) s = FileSize(fd_, &size, path_);
  if (!s.ok()) return s;
  const uint32_t len = header_.recordLength;
  const uint64_t held = size > header_.headerLength ? (size - header_.headerLength) / len : 0;
  std::string rec(len, '\0');
  uint32_t last = n;
  while (s.ok() && last < held && last < 0xFFFFFFFEu) {
    s = readRecord(last + 1, rec.data());
    if (!s.ok()) break;
    if (rec[0] == kEofByte && std::memcmp(rec.data() + 1, placeholder.data() + 1, len - 1) == 0) {
      s = BeforeWrite(WriteKind::kRecord, path_);
      if (s.ok()) s = PwriteAll(fd_, &kRecordDeleted, 1, header_.headerLength + uint64_t{last} * len, path_);
    } else if (rec[0] != kRecordLive && rec[0] != kRecordDeleted) {
      break;
    }
    if (s.ok()) ++last;
  }
  if (s.ok() && last > n) s = BeforeWrite(WriteKind::kRecord, path_);
  if (s.ok() && last > n) s = writeStamp(last);
  if (!s.ok()) return s;
  held_ = held;
  header_.recordCount = last;
  count_ = last;
  *taken = last - n;
  return Status::Ok();
}

bool DbfFile::heldPastCount() {
  uint32_t n = 0;
  uint64_t size = 0;
  if (fd_ < 0 || !readStoredCount(&n).ok() || !FileSize(fd_, &size, path_).ok()) return false;
  return size > header_.headerLength && (size - header_.headerLength) / header_.recordLength > n;
}

Status DbfFile::writeCount(uint32_t n) {
  if (readOnly_) return Status(Code::kReadOnly, "\"" + path_ + "\" is open read-only");
  WriteSpan span(*this);
  Status s = writeStamp(n);
  if (s.ok()) {
    header_.recordCount = n;
    count_ = n;
  }
  return s;
}

Status DbfFile::setFlags(uint8_t flags) {
  if (readOnly_) return Status(Code::kReadOnly, "\"" + path_ + "\" is open read-only");
  WriteSpan span(*this);
  char b = static_cast<char>(flags);
  Status s = PwriteAll(fd_, &b, 1, 28, path_);
  if (s.ok()) header_.flags = flags;
  return s;
}

Status DbfFile::truncateTo(uint32_t n) {
  if (readOnly_) return Status(Code::kReadOnly, "\"" + path_ + "\" is open read-only");
  WriteSpan span(*this);
  const uint64_t end = header_.headerLength + uint64_t{n} * header_.recordLength;
  mappedRecord_ = unwritten_ = 0;
  records_.Reset(headWritable_ ? fd_ : -1, true);  // no mapping may outlive the cut
  view_.Reset(head_ ? fd_ : -1, false);
  viewPage_ = UINT64_MAX;
  Status s = writeCount(n);
  if (s.ok()) s = PwriteAll(fd_, &kEofByte, 1, end, path_);
  if (s.ok()) s = Truncate(fd_, end + 1, path_);
  held_ = n;
  return s;
}

namespace {
constexpr uint64_t kCutPage = 4096;  // the smallest page: a cut safe for it is safe for larger ones
}  // namespace

bool DbfFile::mayCutBelow(uint32_t r) const {
  const uint64_t at = header_.headerLength + uint64_t{r - 1} * header_.recordLength;
  return r > 0 && (at + header_.recordLength - 1) % kCutPage != 0;
}

Status DbfFile::cutBelow(uint32_t r) {
  if (readOnly_) return Status(Code::kReadOnly, "\"" + path_ + "\" is open read-only");
  if (!mayCutBelow(r))
    return Status(Code::kInvalidArgument, "\"" + path_ + "\": record " + std::to_string(r) + " cannot be cut");
  if (Status h = BeforeWrite(WriteKind::kRecord, path_); !h.ok()) return h;
  const uint64_t at = header_.headerLength + uint64_t{r - 1} * header_.recordLength;
  WriteSpan span(*this);
  const uint64_t end = std::max(at + 1, (at + header_.recordLength - 1) / kCutPage * kCutPage + 1);
  mappedRecord_ = unwritten_ = 0;
  records_.Reset(headWritable_ ? fd_ : -1, true);  // no mapping of ours may outlive the cut
  view_.Reset(head_ ? fd_ : -1, false);
  viewPage_ = UINT64_MAX;
  Status s = Truncate(fd_, end, path_);
  if (s.ok()) held_ = r - 1;
  return s;
}

Status DbfFile::remeasure() {
  if (fd_ < 0) return Status(Code::kNotOpen, "table not open");
  uint32_t n = 0;
  uint64_t size = 0;
  Status s = readStoredCount(&n);
  if (s.ok()) s = FileSize(fd_, &size, path_);
  if (!s.ok()) return s;
  held_ = size > header_.headerLength ? (size - header_.headerLength) / header_.recordLength : 0;
  header_.recordCount = n;
  count_ = static_cast<uint32_t>(std::min<uint64_t>(n, held_));
  return Status::Ok();
}

bool DbfFile::tryLockRecord(uint32_t recno) {
  return fd_ >= 0 && !readOnly_ && TryLockRange(fd_, RecordLockOffset(recno), 1, true);
}
bool DbfFile::waitLockRecord(uint32_t recno, std::chrono::steady_clock::time_point until) {
  if (fd_ < 0 || readOnly_) return false;
  // The record's queue: a waiter holds the gate while it waits for the
  // record, so one who lets the record go and wants it again queues behind
  // it instead of taking it first as it frees.
  if (!WaitLockRange(fd_, RecordGateOffset(recno), 1, true, until)) return false;
  const bool got = WaitLockRange(fd_, RecordLockOffset(recno), 1, true, until);
  UnlockRange(fd_, RecordGateOffset(recno), 1);
  return got;
}
void DbfFile::unlockRecord(uint32_t recno) {
  if (recno == mappedRecord_) mappedRecord_ = 0;
  if (fd_ >= 0) UnlockRange(fd_, RecordLockOffset(recno), 1);
}
bool DbfFile::tryLockFile() {
  return fd_ >= 0 && !readOnly_ && TryLockRange(fd_, kFileLockStart, kFileLockLength, true);
}
bool DbfFile::recordLockedElsewhere(uint32_t recno) const {
  return fd_ >= 0 && RangeHeldElsewhere(fd_, RecordLockOffset(recno), 1);
}
void DbfFile::unlockFile() {
  mappedRecord_ = 0;
  if (fd_ >= 0) UnlockRange(fd_, kFileLockStart, kFileLockLength);
}

}  // namespace xbase
