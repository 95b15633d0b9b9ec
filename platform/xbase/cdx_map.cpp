/*
 * Wraps the Linux calls the CDX code needs around an open file: judging its file system, asking
 * for its size, link count, identity and change mark, and reading or writing it through a shared
 * mapping. The queries go through statx, and SizeOf and LinkCountOf can fall back on fstat.
 * FileMap needs Reset and then Extend before any access, since nothing is mapped until Extend has
 * succeeded. Each counted touch adds to a tally that ends in LetGo, which drops the resident pages
 * but keeps the mapping.
 */
#include "platform/xbase/cdx_map.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "platform/xbase/fnv_hash.h"

namespace xbase::cdx {

namespace {
constexpr uint64_t kChunk = uint64_t(64) << 20;  // mappings grow by 64 MiB of address space

// statfs f_type values.
constexpr long kExt4 = 0xEF53, kXfs = 0x58465342, kTmpfs = 0x01021994, kOverlay = 0x794C7630;
constexpr long kNfs = 0x6969, kSmb = 0x517B, kCifs = 0xFF534D42, kSmb2 = 0xFE534D42, kFuse = 0x65735546,
               kCeph = 0x00C36400, k9p = 0x01021997, kAfs = 0x5346414F, kCoda = 0x73757245, kNcp = 0x564C;
}  // namespace

// Out of line and out of inter-procedural analysis; clang knows no noipa,
// noinline is its nearest.
#if defined(__clang__)
[[gnu::noinline]]
#else
[[gnu::noipa]]
#endif
void CopyBytes(void* to, const void* from, size_t n) {
  std::memcpy(to, from, n);
}

FileSystemTraits TraitsOf(int fd) {
  struct statfs fs;
  FileSystemTraits t;
  // Both traits stay false when the file system cannot be told, just as for the network types
  // below.
  if (fstatfs(fd, &fs) != 0) return t;
  const long type = long(fs.f_type);
  for (long remote : {kNfs, kSmb, kCifs, kSmb2, kFuse, kCeph, k9p, kAfs, kCoda, kNcp})
    if (type == remote) return t;
  t.coherentMapping = true;
  // A local type not named here, such as btrfs, counts as coherent but not as rewriting in place.
  t.inPlaceRewrite = type == kExt4 || type == kXfs || type == kTmpfs || type == kOverlay;
  return t;
}

namespace {
// statx with only the fields asked for; fstat where statx is missing.
bool StatField(int fd, unsigned mask, uint64_t* out) {
  struct statx sx;
  const int rc = statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, mask, &sx);
  if (rc == 0 && (sx.stx_mask & mask) == mask) {
    *out = mask == STATX_SIZE ? uint64_t(sx.stx_size) : uint64_t(sx.stx_nlink);
    return true;
  }
  // Only a statx that is absent, barred or refused, or one that left the field out, goes on to
  // fstat; other errors return with errno as statx set it.
  if (rc != 0 && errno != ENOSYS && errno != EPERM && errno != EINVAL) return false;
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  *out = mask == STATX_SIZE ? uint64_t(st.st_size) : uint64_t(st.st_nlink);
  return true;
}
}  // namespace

bool SizeOf(int fd, uint64_t* size) { return StatField(fd, STATX_SIZE, size); }

namespace {
void TakeIdentity(const struct statx& x, uint64_t* identity) {
  identity[0] = (uint64_t{x.stx_dev_major} << 32) | x.stx_dev_minor;
  identity[1] = x.stx_ino;
  identity[2] = (x.stx_mask & STATX_BTIME) != 0
                    ? static_cast<uint64_t>(x.stx_btime.tv_sec) * 1'000'000'000u + x.stx_btime.tv_nsec
                    : 0;
}
}  // namespace

bool SizeOf(int fd, uint64_t* size, uint64_t identity[3]) {
  identity[0] = identity[1] = identity[2] = 0;
  struct statx sx;
  const unsigned mask = STATX_SIZE | STATX_INO | STATX_BTIME;
  const int rc = statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, mask, &sx);
  if (rc == 0 && (sx.stx_mask & STATX_SIZE) != 0) {
    *size = uint64_t(sx.stx_size);
    if ((sx.stx_mask & STATX_INO) != 0) TakeIdentity(sx, identity);
    return true;
  }
  // The fallback yields a size only, so identity stays all zero.
  return SizeOf(fd, size);
}

bool IdentityOf(int fd, uint64_t identity[3]) {
  struct statx x {};
  // On failure identity keeps what the caller had in it, unlike in SizeOf, which zeroes it first.
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &x) != 0) return false;
  TakeIdentity(x, identity);
  return true;
}
bool LinkCountOf(int fd, uint64_t* links) { return StatField(fd, STATX_NLINK, links); }

uint64_t WrittenMarkOf(int fd) {
  struct statx x {};
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_CTIME | STATX_SIZE, &x) != 0) return 0;
  const int64_t parts[3] = {static_cast<int64_t>(x.stx_ctime.tv_sec), static_cast<int64_t>(x.stx_ctime.tv_nsec),
                            static_cast<int64_t>(x.stx_size)};
  const uint64_t mark = Fnv1a64(std::string_view(reinterpret_cast<const char*>(parts), sizeof parts));
  // 0 is kept for failure, so a hash that comes out as 0 is moved to 1.
  return mark == 0 ? 1 : mark;
}

void WriteBackNow(int fd) {
  // A page is out of every mapping's writable reach once its write-out is
  // started: those under way are waited for (one may be dirty again), the
  // rest started, none waited for.
  if (fd >= 0) (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE);
}

void FileMap::Reset(int fd, bool writable, uint64_t holdWhole) {
  Unmap();
  fd_ = fd;
  writable_ = writable;
  holdWhole_ = holdWhole;
}

// The address range stays mapped, so pointers from At and Touch remain valid and the next access
// faults its page in again.
void FileMap::LetGo() {
  // The data stay in the page cache; only this process's hold on them goes.
  madvise(base_, size_t(backed_), MADV_DONTNEED);
  touched_ = 0;
  std::fill(held_.begin(), held_.end(), 0);
  pagesHeld_ = 0;
}

void FileMap::CountByPage(uint64_t offset, size_t n) {
  // A range may straddle pages: offset 4000 with n 200 counts pages 0 and 1. Testing n first
  // matters, as offset + n - 1 wraps around when both are 0.
  for (uint64_t page = offset / kPage, last = (offset + n - 1) / kPage; n > 0 && page <= last; ++page) {
    const size_t word = size_t(page / 64);
    const uint64_t bit = uint64_t(1) << (page % 64);
    if (word >= held_.size()) held_.resize(std::max<size_t>(word + 1, held_.size() * 2), 0);
    if (held_[word] & bit) continue;
    held_[word] |= bit;
    // The limit is 8 MiB / 512 = 16384 pages, or 64 MiB resident.
    if (++pagesHeld_ >= kPagesLetGoAfter && backed_ > holdWhole_) {
      LetGo();
      return;
    }
  }
}

void FileMap::Read(uint64_t offset, void* out, size_t n) const { std::memcpy(out, base_ + offset, n); }

void FileMap::Store32(uint64_t offset, uint32_t value) {
  // The bytes are laid out in file order first, so the single atomic store below writes 0x01020304
  // as 04 03 02 01 on any host.
  const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  uint32_t v;
  std::memcpy(&v, b, 4);
  __atomic_store_n(reinterpret_cast<uint32_t*>(base_ + offset), v, __ATOMIC_SEQ_CST);
  touched_ += 4;
}

void FileMap::Store8(uint64_t offset, uint8_t value) {
  __atomic_store_n(base_ + offset, value, __ATOMIC_RELEASE);
  ++touched_;
}

void FileMap::Unmap() {
  if (base_) munmap(base_, length_);
  base_ = nullptr;
  length_ = 0;
  backed_ = 0;
  std::fill(held_.begin(), held_.end(), 0);
  pagesHeld_ = 0;
}

void FileMap::Extend(uint64_t size) {
  if (fd_ < 0 || size <= backed_) return;
  if (size > length_) {
    // Mapping anew may move base_, so pointers taken earlier are dead after this.
    if (base_) munmap(base_, length_);
    base_ = nullptr;
    backed_ = 0;
    std::fill(held_.begin(), held_.end(), 0);
    pagesHeld_ = 0;
    // Always leaves room past size: 10 MiB maps 64 MiB, and exactly 64 MiB maps 128 MiB. Touching
    // pages beyond the file's end would raise SIGBUS, which is why Covers tests backed_ and not
    // length_.
    size_t length = size_t((size / kChunk + 1) * kChunk);
    void* p = mmap(nullptr, length, writable_ ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd_, 0);
    if (p == MAP_FAILED) {
      // With base_ null and backed_ 0, Covers is false everywhere, and the next Extend tries to
      // map again.
      length_ = 0;
      return;  // pread and pwrite do the work
    }
    base_ = static_cast<uint8_t*>(p);
    length_ = length;
  }
  backed_ = size;
}

}  // namespace xbase::cdx
