#include "platform/xbase/cdx_impl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>

#include "platform/xbase/file_lock.h"

namespace xbase::cdx {

namespace {

std::string TrimName(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return std::string(s);
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// True when the header bytes b parse to h but for its root, free list and
// counter: a tag another writer changed in place, not one rebuilt there.
bool SameTag(const uint8_t* b, const Header& h) {
  if (Le16(b + 12) != h.keyLength || b[14] != h.options || (Le16(b + 502) != 0) != h.descending) return false;
  auto same = [b](uint16_t pos, uint16_t len, const std::string& text) {
    if (pos > kPoolSize || len > kPoolSize - pos) return false;
    const char* s = reinterpret_cast<const char*>(b) + (kHeaderSize - kPoolSize) + pos;
    return std::string_view(s, strnlen(s, len)) == text;
  };
  return same(Le16(b + 504), Le16(b + 506), h.condition) && same(Le16(b + 508), Le16(b + 510), h.key);
}

}  // namespace

size_t Probe::FirstIn(const Node& n) const {
  const size_t kl = n.keyLength;
  size_t lo = 0, hi = n.count();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (Holds(n.keys.data() + mid * kl, n.recnos[mid]))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

bool Probe::Holds(const char* k, uint32_t r) const {
  int c = 0;
  if (key.size() == 8) {
    // A number's or a date's key: one word compared, not a call per entry
    // of a descent's binary searches.
    uint64_t a, b;
    std::memcpy(&a, k, 8);
    std::memcpy(&b, key.data(), 8);
    if constexpr (std::endian::native == std::endian::little) {
      a = __builtin_bswap64(a);
      b = __builtin_bswap64(b);
    }
    c = (a > b) - (a < b);
  } else if (!key.empty()) {
    c = std::memcmp(k, key.data(), key.size());
  }
  switch (kind) {
    case Kind::kLowerKey:
      return c >= 0;
    case Kind::kUpperKey:
      return c > 0;
    case Kind::kLowerEntry:
      return c > 0 || (c == 0 && r >= recno);
    case Kind::kUpperEntry:
      return c > 0 || (c == 0 && r > recno);
  }
  return true;
}

FileImpl::FileImpl(std::string path, int fd, const CdxOptions& options)
    : path_(std::move(path)),
      fd_(fd),
      options_(options),
      fs_(TraitsOf(fd)),
      cache_(options.cacheBytes),
      leaves_(options.cacheBytes / 2) {
  // Exclusive use is trusted only once the share mode proves it (a no-op
  // when the owner holds it on this descriptor already).
  exclusive_ = options_.exclusive && TryShareMode(fd_, true);
  dir_.where = Quoted(path_) + ", tag directory";
  mapWrites_ = !options_.readOnly && fs_.coherentMapping && fs_.inPlaceRewrite;
  direct_ = exclusive_ && mapWrites_;
  mapLater_ = mapWrites_ && !direct_;
  // Used directly, the mapping stands in for the page cache: a file no
  // larger than the cache and the mapping would hold together when pages
  // are copied keeps its pages mapped, so that seeks over its tags do not
  // fault them in again after every few megabytes.
  if (mapWrites_) map_.Reset(fd_, true, direct_ ? options_.cacheBytes + FileMap::kLetGoAfter : 0);
  watch_.Reset(fd_, fs_.coherentMapping);
}

FileImpl::~FileImpl() {
  watch_.Reset(-1);
  map_.Unmap();
  if (held_ != Held::kNone) UnlockRange(fd_, kIndexLockOffset, 1);
  close(fd_);
}

Status FileImpl::Corrupt(const std::string& what) const { return Status(Code::kCorrupt, Quoted(path_) + ": " + what); }

Status FileImpl::ReadAt(void* buf, size_t n, uint64_t offset) {
  size_t done = 0;
  while (done < n) {
    ssize_t got = pread(fd_, static_cast<char*>(buf) + done, n - done, off_t(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Status(Code::kIo, "cannot read " + Quoted(path_) + ": " + std::strerror(errno));
    if (got == 0) return Corrupt("the file ends inside " + PageName(uint32_t(offset)));
    done += size_t(got);
  }
  return Status::Ok();
}

Status FileImpl::WriteThrough(const void* buf, size_t n, uint64_t offset) {
  size_t done = 0;
  while (done < n) {
    ssize_t put = pwrite(fd_, static_cast<const char*>(buf) + done, n - done, off_t(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      writeFailed_ = true;
      return Status(Code::kIo, "cannot write " + Quoted(path_) + ": " + std::strerror(errno));
    }
    done += size_t(put);
  }
  return Status::Ok();
}

Status FileImpl::WritePage(uint32_t offset, const uint8_t* page) {
  leaves_.Erase(offset);
  if (MappedPage(offset)) {
    if (Status h = Hooked(); !h.ok()) return h;
    map_.Write(offset, page, kPageSize);
    return Status::Ok();
  }
  bool mapped = mapWrites_ && map_.Covers(offset, kPageSize);
  Status s = mapped ? WriteAt(page, kPageSize, offset) : WriteNew(page, offset, &mapped);
  if (s.ok()) mapped ? cache_.Update(offset, page) : void(cache_.Store(offset, page));
  return s;
}

Status FileImpl::WriteSpare(uint32_t offset) {
  leaves_.Erase(offset);
  if (MappedPage(offset)) {  // the spare stays the spare
    if (Status h = Hooked(); !h.ok()) return h;
    map_.Write(offset, cache_.Spare(), kPageSize);
    return Status::Ok();
  }
  bool mapped = mapWrites_ && map_.Covers(offset, kPageSize);
  Status s = mapped ? WriteAt(cache_.Spare(), kPageSize, offset) : WriteNew(cache_.Spare(), offset, &mapped);
  if (s.ok()) mapped ? cache_.UpdateSpare(offset) : void(cache_.StoreSpare(offset));
  return s;
}

Status FileImpl::WriteNew(const uint8_t* page, uint32_t offset, bool* mapped) {
  const bool known = sizeKnown_ && writeDepth_ > 0;
  const uint64_t at = offset, from = grownTo_;
  const uint64_t end = (std::max(from + kGrowBy, at + kPageSize) + kMemoryPage - 1) / kMemoryPage * kMemoryPage;
  // A writer that has taken few new pages (a portal's request, a short
  // edit) writes them plainly: zeros it closes without using stay in the
  // file until it is packed.
  if (known && at >= from && !endThisSession_) {
    endThisSession_ = true;
    ++endSessions_;
  }
  if (plainEnd_ || !known || !mapWrites_ || direct_ || grownGap_ || at < from || at - from > kGrowBy ||
      end > 0xFFFFFFFFull) {
    if (known && at > from) grownGap_ = true;  // a hole may lie below the page until the session ends
    Status s = WriteAt(page, kPageSize, offset);
    if (s.ok() && known) grownTo_ = std::max<uint64_t>(grownTo_, at + kPageSize);
    return s;
  }
  // From the file's end: zeros up to the page (pages allocated before it,
  // written later), the page, and zeros for the new pages that follow. Its
  // size is then a function of the file's end alone, whichever new page of
  // a change comes first.
  if (Status h = Hooked(); !h.ok()) return h;
  static const uint8_t zeros[kGrowBy + kMemoryPage] = {};
  iovec v[3] = {{const_cast<uint8_t*>(zeros), size_t(at - from)},
                {const_cast<uint8_t*>(page), kPageSize},
                {const_cast<uint8_t*>(zeros), size_t(end - at - kPageSize)}};
  uint64_t pos = from;
  for (size_t first = 0; first < 3;) {
    const ssize_t put = pwritev(fd_, v + first, int(3 - first), off_t(pos));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      writeFailed_ = true;
      return Status(Code::kIo, "cannot write " + Quoted(path_) + ": " + std::strerror(put < 0 ? errno : ENOSPC));
    }
    pos += uint64_t(put);
    for (size_t n = size_t(put); first < 3 && n > 0;) {
      const size_t take = std::min(n, v[first].iov_len);
      v[first].iov_base = static_cast<uint8_t*>(v[first].iov_base) + take;
      v[first].iov_len -= take;
      n -= take;
      if (v[first].iov_len == 0) ++first;
    }
    while (first < 3 && v[first].iov_len == 0) ++first;
  }
  grownTo_ = end;
  *mapped = map_.ExtendInPlace(end);
  zerosStart_ = zerosFrom_ = std::max<uint64_t>((fileSize_ + kPageSize - 1) / kPageSize * kPageSize, at + kPageSize);
  zerosEnd_ = std::max(zerosFrom_, end);
  return Status::Ok();
}

void FileImpl::setFileSize(uint64_t size) {
  // Pages given back that came from the zeros go back to them.
  if (size >= zerosStart_ && size < zerosFrom_) zerosFrom_ = (size + kPageSize - 1) / kPageSize * kPageSize;
  fileSize_ = size;
}

Status FileImpl::Allocate(uint32_t* offset) {
  Status known = KnowSize();
  if (!known.ok()) return known;
  if (zerosFrom_ < zerosEnd_) {
    *offset = uint32_t(zerosFrom_);
    zerosFrom_ += kPageSize;
    fileSize_ = std::max(fileSize_, zerosFrom_);
    return Status::Ok();
  }
  uint64_t at = (fileSize_ + kPageSize - 1) / kPageSize * kPageSize;
  if (at + kPageSize > 0xFFFFFFFFull)
    return Status(Code::kNotSupported, Quoted(path_) + ": the index file is full (4 GiB)");
  fileSize_ = at + kPageSize;
  *offset = uint32_t(at);
  return Status::Ok();
}

Status FileImpl::KnowSize() {
  if (sizeKnown_) return Status::Ok();
  uint64_t size = 0;
  if (!SizeOf(fd_, &size))
    return Status(Code::kIo, "cannot read the size of " + Quoted(path_) + ": " + std::strerror(errno));
  fileSize_ = std::max<uint64_t>(fileSize_, size);
  grownTo_ = size;
  sizeKnown_ = true;
  return Status::Ok();
}

Status FileImpl::AllocateReused(uint32_t* offset) {
  Status known = KnowSize();
  if (!known.ok()) return known;
  auto usable = [this](uint32_t page) {
    return page % kPageSize == 0 && page >= kHeaderSize && uint64_t(page) + kPageSize <= fileSize_;
  };
  if (freeHead_ != 0 && usable(freeHead_)) {
    uint8_t next[4];
    Status s = ReadAt(next, 4, freeHead_);
    if (!s.ok()) return s;
    const uint32_t taken = freeHead_;
    uint32_t after = Le32(next);
    if (after != 0 && (!usable(after) || after == taken)) after = 0;  // a broken list is dropped
    uint8_t b[4];
    PutLe32(b, after);
    s = WriteAt(b, 4, kFreeListOffset);  // off the list before it is used
    if (!s.ok()) return s;
    freeHead_ = after;
    *offset = taken;
    return Status::Ok();
  }
  return Allocate(offset);
}

Status FileImpl::SetPending(size_t slot, uint32_t recno) {
  uint8_t b[4];
  PutLe32(b, recno);
  Status s = WriteAt(b, 4, kPendingOffset + 4 * slot);
  if (s.ok()) {
    pending_[slot] = recno;
    PendingChanged();
  }
  return s;
}

Status FileImpl::ReloadPending() {
  Status s;
  if (NotesUnlocked()) {
    for (size_t i = 0; i < kPendingSlots; ++i) pending_[i] = map_.Load32(kPendingOffset + 4 * i);
  } else {
    uint8_t b[4 * kPendingSlots];
    s = ReadAt(b, sizeof b, kPendingOffset);
    if (s.ok())
      for (size_t i = 0; i < kPendingSlots; ++i) pending_[i] = Le32(b + 4 * i);
  }
  PendingChanged();
  return s;
}

bool FileImpl::AnyPendingNow() {
  if (map_.Covers(kPendingOffset, 4 * kPendingSlots)) {
    for (size_t i = 0; i < kPendingSlots; ++i)
      if (map_.Load32(kPendingOffset + 4 * i) != 0) return true;
    return false;
  }
  uint8_t b[4 * kPendingSlots];
  if (!ReadAt(b, sizeof b, kPendingOffset).ok()) return true;
  for (size_t i = 0; i < kPendingSlots; ++i)
    if (Le32(b + 4 * i) != 0) return true;
  return false;
}

bool FileImpl::RowPendingNow(uint32_t recno) {
  if (map_.Covers(kPendingOffset, 4 * kPendingSlots)) {
    for (size_t i = 0; i < kPendingSlots; ++i)
      if (map_.Load32(kPendingOffset + 4 * i) == recno) return true;
    return false;
  }
  uint8_t b[4 * kPendingSlots];
  if (!ReadAt(b, sizeof b, kPendingOffset).ok()) return true;
  for (size_t i = 0; i < kPendingSlots; ++i)
    if (Le32(b + 4 * i) == recno) return true;
  return false;
}

bool FileImpl::LeftoversNow() {
  constexpr size_t kBytes = kPendingOffset + 4 * kPendingSlots - kChangeMarkOffset;
  static_assert(kPendingOffset > kChangeMarkOffset);
  uint8_t b[kBytes];
  if (map_.Covers(kChangeMarkOffset, kBytes)) {
    map_.Read(kChangeMarkOffset, b, kBytes);
  } else if (!ReadAt(b, kBytes, kChangeMarkOffset).ok()) {
    return true;
  }
  if (std::memcmp(b, kChangeMark, 4) == 0) return true;
  for (size_t i = 0; i < kPendingSlots; ++i)
    if (Le32(b + (kPendingOffset - kChangeMarkOffset) + 4 * i) != 0) return true;
  return false;
}

void FileImpl::NotePendingUnlocked(uint32_t recno, size_t* slot) {
  *slot = kPendingSlots;
  sessionKnown_ = false;
  MapNow();
  if (!NotesUnlocked()) return;
  for (size_t i = 0; i < kPendingSlots; ++i) {
    if (map_.Load32(kPendingOffset + 4 * i) != 0) continue;
    map_.Store32(kPendingOffset + 4 * i, recno);
    unflushed_ = true;
    *slot = i;
    return;
  }
}

void FileImpl::ClearPendingUnlocked(size_t slot) {
  sessionKnown_ = false;
  if (slot < kPendingSlots && NotesUnlocked()) {
    map_.Store32(kPendingOffset + 4 * slot, 0);
    unflushed_ = true;
  }
}

Status FileImpl::FreePage(uint32_t offset) {
  uint8_t page[kPageSize] = {};
  PutLe32(page, freeHead_);
  Status s = WritePage(offset, page);
  if (!s.ok()) return s;
  uint8_t b[4];
  PutLe32(b, offset);
  s = WriteAt(b, 4, kFreeListOffset);
  if (s.ok()) freeHead_ = offset;
  return s;
}

void FileImpl::Invalidate() {
  sizeLeft_ = false;
  cache_.Clear();
  leaves_.Clear();
  ++epoch_;
  stale_ = true;
}

void FileImpl::ResetWatch() {
  watching_ = true;
  watch_.Reset(fd_, fs_.coherentMapping);
  watch_.Add(kVersionOffset);
  for (const TagState& t : tags_) watch_.Add(uint64_t(t.headerOffset) + kVersionOffset);
  SnapshotFromHeaders();
}

void FileImpl::SnapshotFromHeaders() {
  // As the watch loads them: the file's bytes as a native word.
  auto word = [](uint32_t version) {
    uint8_t b[4];
    PutLe32(b, version);
    uint32_t w;
    std::memcpy(&w, b, 4);
    return w;
  };
  snapshot_.resize(tags_.size() + 1);
  snapshot_[0] = word(dir_.header.version);
  for (size_t i = 0; i < tags_.size(); ++i) snapshot_[i + 1] = word(tags_[i].header.version);
}

Status FileImpl::Acquire(bool exclusive, bool wait) {
  std::chrono::steady_clock::time_point deadline;  // read from the clock only once the lock is found taken
  auto pause = std::chrono::microseconds(50);
  for (bool first = true;; first = false) {
    if (exclusive_ || TryLockRange(fd_, kIndexLockOffset, 1, exclusive)) {
      if (exclusive || held_ == Held::kNone) held_ = exclusive ? Held::kExclusive : Held::kShared;
      return Status::Ok();
    }
    if (errno != EAGAIN && errno != EACCES)
      return Status(Code::kIo, "cannot lock " + Quoted(path_) + ": " + std::strerror(errno));
    if (first) deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.lockWaitMs);
    if (!wait || std::chrono::steady_clock::now() >= deadline)
      return Status(Code::kLocked, Quoted(path_) + ": the index is locked by another user");
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(2000));
  }
}

void FileImpl::Settle() {
  Held want = writeDepth_ > 0 ? Held::kExclusive : (readDepth_ > 0 || opLock_) ? Held::kShared : Held::kNone;
  if (want == held_) return;
  if (exclusive_) {
    held_ = want;
    return;
  }
  if (want == Held::kNone) {
    UnlockRange(fd_, kIndexLockOffset, 1);
  } else if (want == Held::kShared) {
    TryLockRange(fd_, kIndexLockOffset, 1, false);  // a downgrade: nobody can conflict
  }
  held_ = want;
}

Status FileImpl::Begin(uint32_t descendsFrom) {
  if (writeDepth_ > 0) return Status::Ok();  // the session keeps the state current
  if (!fs_.coherentMapping && held_ == Held::kNone) {
    // A network share shows another machine's writes only to a lock holder.
    Status s = Acquire(false, true);
    if (!s.ok()) return s;
    opLock_ = true;
  }
  if (firstPagesKept_ != 0) {
    Status s = LockForFirstDescent(descendsFrom);
    if (!s.ok()) return s;
  }
  if (!stale_ && watch_.Changed(snapshot_)) Invalidate();
  if (!stale_) return Status::Ok();
  if (held_ == Held::kNone) {
    Status s = Acquire(false, true);
    if (!s.ok()) return s;
    opLock_ = true;
  }
  return Refresh();
}

Status FileImpl::LockForFirstDescent(uint32_t root) {
  if (cache_.size() != firstPagesKept_) {
    firstPagesKept_ = 0;  // pages came in since: the descents to come are not the first
    return Status::Ok();
  }
  if (held_ != Held::kNone || root == 0 || stale_) return Status::Ok();
  // The first descent after a refresh reads pages past those it kept
  // (unless its root is a leaf kept): the lock is taken now, and the
  // counters read once, under it, not also before it.
  const uint8_t* p = cache_.Find(root);
  if (p != nullptr && (Le16(p) & kAttrLeaf) != 0) return Status::Ok();
  Status s = Acquire(false, true);
  if (s.ok()) opLock_ = true;
  return s;
}

void FileImpl::End() {
  if (opLock_) {
    opLock_ = false;
    Settle();
  }
}

Status FileImpl::ReadPage(uint32_t offset, const uint8_t** out) {
  if (offset % kPageSize != 0 || offset < kHeaderSize)
    return Corrupt(PageName(offset) + ": a page pointer that is not a page of the file");
  if (uint64_t(offset) + kPageSize > fileSize_)
    return Corrupt(PageName(offset) + ": a page pointer past the end of the file");
  Status s = HoldLock();
  if (!s.ok()) return s;
  uint8_t buf[kPageSize];
  if (const uint8_t* held = first_ != nullptr && offset + kPageSize <= firstLength_ ? first_ + offset : nullptr) {
    std::memcpy(buf, held, kPageSize);  // read with the header, under this lock
  } else if (mapWrites_ && map_.Covers(offset, kPageSize)) {
    // Coherent with every writer's page writes (as the change mark is read):
    // a copy rather than a system call.
    std::memcpy(buf, map_.Touch(offset, kPageSize), kPageSize);
  } else {
    s = ReadAt(buf, kPageSize, offset);
    if (!s.ok()) return s;
    if (mapLater_ && ++readsUnmapped_ >= kReadsBeforeMapping) MapNow();
  }
  *out = cache_.Store(offset, buf);
  return Status::Ok();
}

Status FileImpl::HoldLock() {
  if (held_ != Held::kNone) return Status::Ok();
  Status s = Acquire(false, true);
  if (!s.ok()) return s;
  opLock_ = true;
  if (watch_.Changed(snapshot_)) {  // what is cached belongs to an older version
    Invalidate();
    restart_ = true;
    return Status(Code::kLocked, "the index changed");
  }
  return Status::Ok();
}

Status FileImpl::Load(const TagState& t, uint32_t offset, Node* out) {
  const uint8_t* p;
  Status s = Page(offset, &p);
  if (!s.ok()) return s;
  return DecodePage(p, offset, t.header.keyLength, t.pad, t.where, out);
}

Status FileImpl::Descend(const TagState& t, const Probe& probe, Node* leaf, size_t* index, std::vector<uint32_t>* path,
                         std::vector<size_t>* taken) {
  const uint16_t kl = t.header.keyLength;
  const size_t esz = size_t(kl) + 8;
  uint32_t off = t.header.root;
  auto fault = [&](uint32_t page, const char* what) {
    return Status(Code::kCorrupt, t.where + ": " + PageName(page) + ": " + what);
  };
  // A reader's descent checks that the tree holds together where it goes:
  // the branch entry that led to the page at hand is that page's last
  // entry, and the root alone is the root. A tree that does not would send
  // a seek to the wrong leaf, and the walk from there would end short.
  // (A writer's descents, the general one and the shortcuts alike, leave
  // what they cannot change to the change's own checks.)
  const bool reader = path == nullptr;
  char above[kMaxKeyLength];
  uint32_t aboveRecno = 0;
  for (int depth = 0;; ++depth) {
    if (depth > kMaxDepth) return Status(Code::kCorrupt, t.where + ": the tree loops (deeper than 32 levels)");
    // A writer's leaf kept decoded needs not even its raw page.
    const bool kept = path && leaves_.Take(off, leaf) && leaf->keyLength == kl;
    const uint8_t* p = nullptr;
    Status s = kept ? Status::Ok() : Page(off, &p);
    if (!s.ok()) return s;
    uint16_t attr = kept ? leaf->attr : Le16(p);
    size_t count = kept ? leaf->count() : Le16(p + 2);
    if (attr > 3) return fault(off, "unknown page attributes");
    if (reader && ((attr & kAttrRoot) != 0) != (depth == 0))
      return fault(off, depth == 0 ? "the root lacks the root attribute" : "a root attribute below the root");
    if (attr & kAttrLeaf) {
      if (!kept) s = DecodePage(p, off, kl, t.pad, t.where, leaf);
      if (!s.ok()) return s;
      if (!kept && path) AdoptLeafSizes(p, t.pad, leaf);  // a writer's leaf is measured next
      if (reader && depth > 0 &&
          (leaf->count() == 0 || leaf->recnos.back() != aboveRecno ||
           std::memcmp(leaf->lastKey().data(), above, kl) != 0))
        return fault(off, "a branch key that is not its child's last key");
      *index = probe.FirstIn(*leaf);
      // The entries either side of the result and the one after it may lie
      // on a sibling: they must stand in order there too.
      if (reader && leaf->count() > 0 &&
          ((*index == 0 && leaf->left != kNoPage) || (*index + 1 >= leaf->count() && leaf->right != kNoPage)))
        return CheckSiblings(t, probe, *leaf, *index);
      return Status::Ok();
    }
    if (count == 0 || count * esz > kBranchSpace) return fault(off, "a branch page with a bad key count");
    if (reader && depth > 0) {
      const uint8_t* last = p + 12 + (count - 1) * esz;
      if (Be32(last + kl) != aboveRecno || std::memcmp(last, above, kl) != 0)
        return fault(off, "a branch key that is not its child's last key");
    }
    size_t lo = 0, hi = count;
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      const uint8_t* e = p + 12 + mid * esz;
      if (probe.Holds(reinterpret_cast<const char*>(e), Be32(e + kl)))
        hi = mid;
      else
        lo = mid + 1;
    }
    if (lo == count) lo = count - 1;
    if (path) {
      path->push_back(off);
      taken->push_back(lo);
    }
    const uint8_t* e = p + 12 + lo * esz;
    std::memcpy(above, e, kl);
    aboveRecno = Be32(e + kl);
    off = Be32(e + kl + 4);
  }
}

Status FileImpl::CheckSiblings(const TagState& t, const Probe& probe, const Node& leaf, size_t index) {
  const uint16_t kl = t.header.keyLength;
  // A sibling's entry at one end: read straight from the page where it is
  // laid out as our encoder lays it out, else decoded. False: none (an
  // empty page, which the walk steps over).
  char key[kMaxKeyLength];
  uint32_t recno = 0;
  auto end = [&](uint32_t off, bool last, bool* any) {
    *any = false;
    const uint8_t* p;
    Status s = Page(off, &p);
    if (!s.ok()) return s;
    if (last ? LeafLastEntry(p, kl, t.pad, key, &recno) : LeafFirstEntry(p, kl, t.pad, key, &recno)) {
      *any = true;
      return s;
    }
    s = DecodePage(p, off, kl, t.pad, t.where, &sibling_);
    if (!s.ok()) return s;
    if (!sibling_.leaf())
      return Status(Code::kCorrupt, t.where + ": " + PageName(off) + ": the sibling of a leaf is not a leaf");
    if (sibling_.count() == 0) return s;
    const size_t at = last ? sibling_.count() - 1 : 0;
    std::memcpy(key, sibling_.key(at).data(), kl);
    recno = sibling_.recnos[at];
    *any = true;
    return s;
  };
  auto outOfOrder = [&] {
    return Status(Code::kCorrupt, t.where + ": " + PageName(leaf.offset) + ": sibling pages out of order");
  };
  bool any = false;
  if (index == 0 && leaf.left != kNoPage) {
    Status s = end(leaf.left, true, &any);
    if (!s.ok()) return s;
    if (any &&
        (probe.Holds(key, recno) || CompareEntry(std::string_view(key, kl), recno, leaf.key(0), leaf.recnos[0]) >= 0))
      return outOfOrder();
  }
  if (index + 1 >= leaf.count() && leaf.right != kNoPage) {
    Status s = end(leaf.right, false, &any);
    if (!s.ok()) return s;
    if (any && (!probe.Holds(key, recno) ||
                CompareEntry(std::string_view(key, kl), recno, leaf.lastKey(), leaf.recnos.back()) <= 0))
      return outOfOrder();
  }
  return Status::Ok();
}

Status FileImpl::LockWrite(bool wait, bool load) {
  if (options_.readOnly) return Status(Code::kReadOnly, Quoted(path_) + " is open read-only");
  if (writeDepth_ > 0) {
    ++writeDepth_;
    return Status::Ok();
  }
  Status s;
  if (exclusive_) {
    held_ = Held::kExclusive;  // nobody else has the file: no lock to take
  } else {
    s = Acquire(true, wait);
    if (!s.ok()) return s;
  }
  writeDepth_ = 1;
  map_.CountPages(true);
  writeFailed_ = false;
  grownGap_ = false;
  plainEnd_ = endSessions_ < kPlainEndSessions;
  endThisSession_ = false;
  dirBumped_ = false;
  dir_.bumped = false;
  for (TagState& t : tags_) t.bumped = false;
  sizeKnown_ = false;
  keepMark_ = false;
  // Nobody else writes the file: the mark, the free list and the pending
  // rows are as the last session left them (the mark it kept is found).
  if (load && sessionKnown_ && !stale_) {
    interrupted_ = marked_;
    sizeKnown_ = sizeLeft_;
    return Status::Ok();
  }
  sessionKnown_ = false;
  if (!stale_ && watch_.Changed(snapshot_)) Invalidate();
  if (!stale_ && load) sizeKnown_ = sizeLeft_;  // every writer bumps a counter before it writes
  if (stale_ && load) s = Refresh();
  MapNow();  // a writer rewrites pages and reads the pending rows in place
  marked_ = interrupted_ = false;
  freeHead_ = 0;
  std::memset(pending_, 0, sizeof pending_);
  anyPending_ = false;
  if (s.ok() && load) {
    // A mark nobody holds the lock for: a writer died (or failed) mid-change.
    constexpr size_t kBytes = kPendingOffset + 4 * kPendingSlots - kChangeMarkOffset;
    uint8_t mark[kBytes];
    if (mapWrites_ && map_.Covers(kChangeMarkOffset, kBytes)) {
      map_.Read(kChangeMarkOffset, mark, kBytes);  // coherent with every writer's page writes
    } else {
      s = ReadAt(mark, kBytes, kChangeMarkOffset);
    }
    if (s.ok()) {
      marked_ = interrupted_ = std::memcmp(mark, kChangeMark, 4) == 0;
      freeHead_ = Le32(mark + (kFreeListOffset - kChangeMarkOffset));
      for (size_t i = 0; i < kPendingSlots; ++i)
        pending_[i] = Le32(mark + (kPendingOffset - kChangeMarkOffset) + 4 * i);
      // Appenders note rows without this lock: each word read whole.
      if (NotesUnlocked() && !exclusive_)
        s = ReloadPending();
      else
        PendingChanged();
    }
    sessionKnown_ = s.ok() && exclusive_;
    // A dead writer's mark: what it grew the file to is not known.
    if (interrupted_) sizeKnown_ = false;
  }
  if (!s.ok()) {
    writeDepth_ = 0;
    map_.CountPages(false);
    Settle();
  }
  return s;
}

void FileImpl::ExtendMap() {
  if (mapLater_) return;
  const uint64_t before = map_.backed();
  map_.Extend(fileSize_);
  if (direct_ && map_.backed() < before) cache_.Clear();
}

Status FileImpl::MarkNow() {
  Status s = Write32(Le32(reinterpret_cast<const uint8_t*>(kChangeMark)), kChangeMarkOffset);
  if (s.ok()) marked_ = true;
  return s;
}

void FileImpl::UnlockWrite(const std::function<void()>& settled) {
  if (writeDepth_ == 0) return;
  if (--writeDepth_ == 0) {
    // Pages allocated in the session exist now: later rewrites may go through the mapping.
    if (sizeKnown_ && !writeFailed_) ExtendMap();
    sizeLeft_ = sizeKnown_ && !writeFailed_;
    if (marked_ && !writeFailed_ && !keepMark_ && !interrupted_) {
      if (Write32(0, kChangeMarkOffset).ok()) marked_ = false;
    }
    // A write that failed may have left any bytes: the next session reads the file.
    if (writeFailed_) sessionKnown_ = false;
    sizeKnown_ = false;
    map_.CountPages(false);
    if (settled) settled();
    Settle();
  }
}

Status FileImpl::LockRead(bool wait) {
  if (writeDepth_ > 0 || readDepth_ > 0) {
    ++readDepth_;
    return Status::Ok();
  }
  if (held_ == Held::kNone) {
    Status s = Acquire(false, wait);
    if (!s.ok()) return s;
  }
  ++readDepth_;
  if (!stale_ && watch_.Changed(snapshot_)) Invalidate();
  Status s = stale_ ? Refresh() : Status::Ok();
  if (!s.ok()) {
    --readDepth_;
    Settle();
  }
  return s;
}

void FileImpl::UnlockRead() {
  if (readDepth_ == 0) return;
  --readDepth_;
  Settle();
}

Status FileImpl::Write32(uint32_t value, uint64_t offset) {
  if (mapWrites_ && map_.Covers(offset, 4)) {
    if (Status h = Hooked(); !h.ok()) return h;
    map_.Put32(offset, value);
    return Status::Ok();
  }
  uint8_t b[4];
  PutLe32(b, value);
  return WriteAt(b, 4, offset);
}

Status FileImpl::PutDirectoryRoot(uint32_t root) {
  if (mapWrites_ && map_.Covers(0, 4)) {
    if (Status h = Hooked(); !h.ok()) return h;
    map_.Store32(0, root);
    return Status::Ok();
  }
  uint8_t b[4];
  PutLe32(b, root);
  return WriteAt(b, 4, 0);  // a pwrite of 4 bytes inside one page lands whole
}

void FileImpl::TakeOver(const FileImpl& old) {
  writeDepth_ = old.writeDepth_;
  if (writeDepth_ > 0) MapNow();  // a write session goes on here, as LockWrite would have mapped it
  map_.CountPages(writeDepth_ > 0);
  readDepth_ = old.readDepth_;
  epoch_ = std::max(epoch_, old.epoch_) + 1;
  unflushed_ = true;
  Settle();
}

Status FileImpl::BumpFirst(TagState& t) {
  // Under the write lock the watched values are the file's.
  auto bump = [this](size_t counter, uint64_t at) {
    uint8_t b[4];
    std::memcpy(b, &snapshot_[counter], 4);
    const uint32_t next = Le32(b) + 1;
    Status s = Write32(next, at);
    if (s.ok()) {
      PutLe32(b, next);
      std::memcpy(&snapshot_[counter], b, 4);
    }
    return s;
  };
  if (snapshot_.size() != tags_.size() + 1) return Corrupt("version counters out of step");
  Status marked = Mark();
  if (!marked.ok()) return marked;
  if (!dirBumped_) {
    Status s = bump(0, kVersionOffset);
    if (!s.ok()) return s;
    dirBumped_ = true;
  }
  if (&t != &dir_ && !t.bumped) {
    size_t counter = size_t(&t - tags_.data()) + 1;
    Status s = bump(counter, uint64_t(t.headerOffset) + kVersionOffset);
    if (!s.ok()) return s;
    t.bumped = true;
  }
  return Status::Ok();
}

Status FileImpl::Format(bool structural, uint32_t version) {
  watching_ = false;
  watch_.Reset(fd_, fs_.coherentMapping);  // no mapping may outlive the cut
  map_.Unmap();
  Header h;
  h.root = kHeaderSize;
  h.keyLength = kTagNameLength;
  h.options = kOptCompact | kOptCompound | (structural ? kOptStructural : 0);
  h.version = version;
  uint8_t buf[kHeaderSize];
  FormatHeader(h, buf);
  Node root;
  root.attr = kAttrRoot | kAttrLeaf;
  root.keyLength = kTagNameLength;
  uint8_t page[kPageSize];
  EncodePage(root, ' ', page);
  Status s = WriteAt(buf, kHeaderSize, 0);
  if (s.ok()) s = WriteAt(page, kPageSize, kHeaderSize);
  if (!s.ok()) return s;
  if (ftruncate(fd_, kHeaderSize + kPageSize) != 0)
    return Status(Code::kIo, "cannot truncate " + Quoted(path_) + ": " + std::strerror(errno));
  cache_.Clear();
  leaves_.Clear();
  ++epoch_;
  zerosStart_ = zerosFrom_ = zerosEnd_ = 0;
  tags_.clear();
  dirBumped_ = true;
  marked_ = false;  // the new header has no mark: the next write sets it
  freeHead_ = 0;
  std::memset(pending_, 0, sizeof pending_);
  anyPending_ = false;
  return Refresh();
}

void FileImpl::FirstBytes::KeepPages() {
  // Each 512-byte page of them that no header holds may be a tag's page:
  // read under the lock with the counters the snapshot holds, it is as
  // current as a page read now, and a seek's first pages need no read.
  f_.firstPagesKept_ = 0;
  if (f_.direct_ || bytes_ == nullptr) return;
  for (uint32_t off = kHeaderSize; off + kPageSize <= length_; off += kPageSize) {
    bool header = false;
    for (const TagState& t : f_.tags_) header = header || (off >= t.headerOffset && off < t.headerOffset + kHeaderSize);
    if (!header && f_.cache_.Find(off) == nullptr) f_.cache_.Store(off, bytes_ + off);
  }
  if (f_.fileSize_ > length_) f_.firstPagesKept_ = f_.cache_.size();
}

Status FileImpl::Refresh() {
  uint64_t size = 0;
  // The first query takes the file's identity too: it never changes.
  if (!(identity_[1] == 0 ? SizeOf(fd_, &size, identity_) : SizeOf(fd_, &size)))
    return Status(Code::kIo, "cannot read the size of " + Quoted(path_) + ": " + std::strerror(errno));
  fileSize_ = size;
  grownTo_ = size;
  sizeKnown_ = true;
  if (size < zerosEnd_) zerosStart_ = zerosFrom_ = zerosEnd_ = 0;
  if (mapWrites_) ExtendMap();
  if (fileSize_ < kHeaderSize + kPageSize)
    return Corrupt("too short for a compound index (" + std::to_string(fileSize_) + " bytes)");
  uint8_t buf[kHeaderSize];
  const uint8_t* head = watching_ ? watch_.Mapped(0, kHeaderSize, buf) : nullptr;
  // Unmapped, a reader takes the file's first bytes in one read: the
  // header, the directory and the tag headers that follow it, and the first
  // pages of the tags, all under the one lock (see FirstBytes).
  uint8_t firstBytes[kFirstBytes];
  FirstBytes window(*this);
  Status s = Status::Ok();
  if (head == nullptr && writeDepth_ == 0) {
    const size_t n = size_t(std::min<uint64_t>(fileSize_, kFirstBytes));
    s = ReadAt(firstBytes, n, 0);
    if (s.ok()) window.Hold(firstBytes, n);
    head = firstBytes;
  } else if (head == nullptr) {
    s = ReadAt(buf, kHeaderSize, 0);
    head = buf;
  }
  if (s.ok()) s = ParseHeader(head, dir_.where, &dir_.header);
  if (!s.ok()) return s;
  dir_.pad = ' ';
  dir_.info.keyLength = dir_.header.keyLength;

  // The directory's entries: tag names and header offsets, in name order.
  std::vector<std::pair<std::string, uint32_t>> found;
  std::vector<std::string> rawNames;
  Node leaf;
  size_t idx;
  Probe first{Probe::Kind::kLowerKey, std::string_view(), 0};
  s = Descend(dir_, first, &leaf, &idx);
  for (uint64_t pages = 0; s.ok(); ++pages) {
    if (!leaf.leaf()) return Status(Code::kCorrupt, dir_.where + ": the sibling of a leaf is not a leaf");
    if (pages > pageLimit()) return Status(Code::kCorrupt, dir_.where + ": the leaf pages loop");
    for (size_t i = 0; i < leaf.count(); ++i) {
      if (!rawNames.empty() && std::string_view(rawNames.back()) >= leaf.key(i))
        return Status(Code::kCorrupt, dir_.where + ": tag names out of order");
      rawNames.emplace_back(leaf.key(i));
      found.emplace_back(TrimName(leaf.key(i)), leaf.recnos[i]);
    }
    if (leaf.right == kNoPage) break;
    s = Load(dir_, leaf.right, &leaf);
  }
  if (!s.ok()) return s;

  std::vector<TagState> tags;
  // A tag found where it was, its header the same but for its root and
  // counters, is kept as it stands: only those are taken from the file.
  // Its header is read where the counters' mapping holds it.
  struct Kept {
    size_t at;  // in tags_
    uint32_t root, freeList, version;
  };
  std::vector<Kept> kept;
  for (size_t i = 0; i < found.size(); ++i) {
    const auto& [name, off] = found[i];
    if (off % kPageSize != 0 || off < kHeaderSize || uint64_t(off) + kHeaderSize > fileSize_)
      return Status(Code::kCorrupt,
                    Quoted(path_) + ", tag " + name + ": header offset " + PageName(off).substr(5) + " out of range");
    const uint8_t* b = watching_ ? watch_.Mapped(off, kHeaderSize, buf) : nullptr;
    if (b == nullptr) b = window.At(off, kHeaderSize);
    if (b == nullptr) {
      s = ReadAt(buf, kHeaderSize, off);
      if (!s.ok()) return s;
      b = buf;
    }
    size_t at = 0;
    while (at < tags_.size() && (tags_[at].headerOffset != off || tags_[at].dirKey != rawNames[i])) ++at;
    if (at < tags_.size() && SameTag(b, tags_[at].header)) {
      kept.push_back({at, Le32(b), Le32(b + 4), Le32(b + 8)});
      continue;
    }
    TagState t;
    t.where = Quoted(path_) + ", tag " + name;
    s = ParseHeader(b, t.where, &t.header);
    if (!s.ok()) return s;
    t.headerOffset = off;
    t.info.name = name;
    t.info.key = t.header.key;
    t.info.condition = t.header.condition;
    t.info.keyLength = t.header.keyLength;
    t.info.unique = (t.header.options & kOptUnique) != 0;
    t.info.descending = t.header.descending;
    // A tag another writer rebuilt (a new header, the same name) keeps the
    // key kind its owner set.
    for (const TagState& old : tags_)
      if (old.info.name == name && old.info.key == t.info.key) t.info.kind = old.info.kind;
    t.pad = CdxPadByte(t.info.kind);
    t.dirKey = rawNames[i];
    tags.push_back(std::move(t));
  }
  auto take = [](TagState& t, const Kept& k) {
    t.header.root = k.root;
    t.header.freeList = k.freeList;
    t.header.version = k.version;
  };
  if (tags.empty() && kept.size() == tags_.size()) {
    // Every tag kept (each found once): the list stands, the counters too.
    for (const Kept& k : kept) take(tags_[k.at], k);
    if (watching_ && snapshot_.size() == tags_.size() + 1) {
      SnapshotFromHeaders();
    } else {
      ResetWatch();
    }
    window.KeepPages();
    stale_ = false;
    return Status::Ok();
  }
  tags.reserve(tags.size() + kept.size());
  for (const Kept& k : kept) take(tags.emplace_back(std::move(tags_[k.at])), k);
  std::sort(tags.begin(), tags.end(),
            [](const TagState& a, const TagState& b) { return a.headerOffset < b.headerOffset; });
  // Tags where they were (another writer changed their pages, not the
  // list): the counters watched lie where they did, and only their values
  // are read again, without mapping them anew.
  bool sameCounters = watching_ && tags.size() == tags_.size() && snapshot_.size() == tags.size() + 1;
  for (size_t i = 0; sameCounters && i < tags.size(); ++i) sameCounters = tags[i].headerOffset == tags_[i].headerOffset;
  tags_ = std::move(tags);
  if (sameCounters) {
    SnapshotFromHeaders();
  } else {
    ResetWatch();
  }
  window.KeepPages();
  stale_ = false;
  return Status::Ok();
}

}  // namespace xbase::cdx
