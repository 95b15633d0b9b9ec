#include "platform/xbase/fpt_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/xbase/cdx_map.h"
#include "platform/xbase/file_io.h"
#include "platform/xbase/file_lock.h"
#include "platform/xbase/write_hook.h"

namespace xbase {

namespace {

constexpr uint32_t kFptHeaderSize = 512;
constexpr uint32_t kDbtBlockSize = 512;
constexpr uint32_t kFptTextType = 1;
constexpr size_t kFptHeadBytes = 8;  // the next free block and the block size
// The allocation lock: the first byte of the file, where the other FoxPro
// engines take it; a lock elsewhere would not exclude them.
constexpr uint64_t kAllocLockOffset = 0;
// Memos larger than this are taken for damage rather than data.
constexpr uint64_t kMaxMemo = 1ull << 31;
constexpr size_t kHeadMapLength = 4096;  // one page: only its first 4 bytes are read or written through it

uint32_t Be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
void PutBe32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}
uint32_t Le32(const unsigned char* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
void PutLe32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

Status Corrupt(const std::string& file, const std::string& what) {
  return Status(Code::kCorrupt, "\"" + file + "\": " + what);
}

}  // namespace

Status MemoFile::Create(const std::string& path, Kind kind, uint16_t blockSize, bool overwrite) {
  int flags = O_RDWR | O_CREAT | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL);
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return Status(Code::kExists, "\"" + path + "\" exists already");
    return IoError("Cannot create", path);
  }
  std::vector<unsigned char> h;
  if (kind == Kind::kFpt) {
    if (blockSize == 0) blockSize = 64;
    h.assign(kFptHeaderSize, 0);
    const uint32_t first = (kFptHeaderSize + blockSize - 1) / blockSize;
    PutBe32(h.data(), first);
    h[6] = static_cast<unsigned char>(blockSize >> 8);
    h[7] = static_cast<unsigned char>(blockSize & 0xFF);
    h.resize(static_cast<size_t>(first) * blockSize, 0);
  } else {
    h.assign(kDbtBlockSize, 0);
    PutLe32(h.data(), 1);
  }
  Status s = PwriteAll(fd, h.data(), h.size(), 0, path);
  if (s.ok()) s = Truncate(fd, h.size(), path);
  ::close(fd);
  return s;
}

Status MemoFile::open(const std::string& path, Kind kind, bool readOnly, bool exclusive) {
  close();
  int fd = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) {
    const bool absent = errno == ENOENT;
    Status s = IoError("Cannot open", path);
    return absent ? Status(Code::kNotFound, s.message()) : s;
  }
  if (!TryShareMode(fd, exclusive)) {
    ::close(fd);
    return Status(Code::kLocked, "\"" + path + "\" is in use by another user");
  }
  fd_ = fd;
  kind_ = kind;
  readOnly_ = readOnly;
  exclusive_ = exclusive;
  path_ = path;
  Status s = refreshSize();
  if (!s.ok()) {
    close();
    return s;
  }
  // The block size is read at the first memo asked for: an opening that
  // reads none asks the file for its size only.
  blockSize_ = kind == Kind::kFpt ? 0 : kDbtBlockSize;
  if (kind == Kind::kFpt && size_ < kFptHeadBytes) {
    close();
    return Corrupt(path, "memo file header missing");
  }
  return Status::Ok();
}

Status MemoFile::knowBlockSize() {
  if (blockSize_ != 0) return Status::Ok();
  if (fd_ < 0) return Status(Code::kNotOpen, "memo file not open");
  unsigned char h[kFptHeadBytes];
  if (!PreadExact(fd_, h, sizeof h, 0, path_).ok()) return Corrupt(path_, "memo file header missing");
  const uint32_t size = (uint32_t{h[6]} << 8) | h[7];
  // Some writers store 0 for the old fixed size of 512... and a few use block size 1.
  blockSize_ = size == 0 ? 512 : size;
  return Status::Ok();
}

// A memo written costs two system calls less through the mapping, made at
// the first look at the pointer: an opening that writes no memo maps nothing.
void MemoFile::mapHead() {
  headTried_ = true;
  if (readOnly_ || size_ < 4) return;
  const cdx::FileSystemTraits fs = cdx::TraitsOf(fd_);
  if (!fs.coherentMapping || !fs.inPlaceRewrite) return;
  void* p = mmap(nullptr, kHeadMapLength, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (p != MAP_FAILED) head_ = static_cast<unsigned char*>(p);
}

Status MemoFile::checkEnd() {
  if (fd_ < 0) return Status(Code::kNotOpen, "memo file not open");
  if (Status k = knowBlockSize(); !k.ok()) return k;
  unsigned char h[4];
  Status s = readNext(h);
  uint64_t size = 0;
  if (s.ok()) s = FileSize(fd_, &size, path_);
  if (!s.ok()) return s;
  const uint64_t next = kind_ == Kind::kFpt ? Be32(h) : Le32(h);
  const uint64_t atEnd = (size + blockSize_ - 1) / blockSize_;
  if (next > atEnd)
    return Corrupt(path_, "cut short: its header gives the next free memo block as " + std::to_string(next) +
                              " where the file ends at block " + std::to_string(atEnd));
  return Status::Ok();
}

Status MemoFile::endAtFile(bool* mended) {
  *mended = false;
  if (fd_ < 0) return Status(Code::kNotOpen, "memo file not open");
  if (readOnly_) return Status(Code::kReadOnly, "\"" + path_ + "\" is open read-only");
  if (Status k = knowBlockSize(); !k.ok()) return k;
  unsigned char h[4];
  Status s = readNext(h);
  uint64_t size = 0;
  if (s.ok()) s = FileSize(fd_, &size, path_);
  if (!s.ok()) return s;
  const uint64_t next = kind_ == Kind::kFpt ? Be32(h) : Le32(h);
  const uint64_t atEnd = (size + blockSize_ - 1) / blockSize_;
  if (next <= atEnd) return Status::Ok();
  if (kind_ == Kind::kFpt) {
    PutBe32(h, static_cast<uint32_t>(atEnd));
  } else {
    PutLe32(h, static_cast<uint32_t>(atEnd));
  }
  s = writeNext(h);
  if (!s.ok()) return s;
  knownNext_ = 0;
  size_ = size;
  written_ = true;
  *mended = true;
  return Status::Ok();
}

Status MemoFile::readNext(unsigned char out[4]) {
  if (!headTried_) mapHead();
  if (!head_) return PreadExact(fd_, out, 4, 0, path_);
  // One aligned load: other writers of the mapping store the pointer whole.
  const uint32_t v = __atomic_load_n(reinterpret_cast<const uint32_t*>(head_), __ATOMIC_ACQUIRE);
  std::memcpy(out, &v, 4);
  return Status::Ok();
}

Status MemoFile::writeNext(const unsigned char in[4]) {
  if (!headTried_) mapHead();
  if (!head_) return PwriteAll(fd_, in, 4, 0, path_);
  uint32_t v;
  std::memcpy(&v, in, 4);
  __atomic_store_n(reinterpret_cast<uint32_t*>(head_), v, __ATOMIC_RELEASE);
  return Status::Ok();
}

void MemoFile::close() {
  if (head_) munmap(head_, kHeadMapLength);
  head_ = nullptr;
  headTried_ = false;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
  size_ = 0;
  knownNext_ = 0;
}

Status MemoFile::refreshSize() { return FileSize(fd_, &size_, path_); }

Status MemoFile::read(uint32_t block, std::string* out) {
  out->clear();
  if (block == 0) return Status::Ok();
  if (fd_ < 0) return Status(Code::kNotOpen, "memo file not open");
  if (Status k = knowBlockSize(); !k.ok()) return k;
  const uint64_t at = uint64_t{block} * blockSize_;
  if (at >= size_) {
    Status s = refreshSize();
    if (!s.ok()) return s;
    if (at >= size_) return Corrupt(path_, "memo block " + std::to_string(block) + " past the end of the file");
  }
  if (kind_ == Kind::kFpt) {
    unsigned char h[8];
    if (at + 8 > size_) return Corrupt(path_, "memo block " + std::to_string(block) + " cut short");
    Status s = PreadExact(fd_, h, 8, at, path_);
    if (!s.ok()) return s;
    const uint64_t len = Be32(h + 4);
    if (len > kMaxMemo)
      return Corrupt(path_, "memo at block " + std::to_string(block) + " claims " + std::to_string(len) + " bytes");
    if (at + 8 + len > size_) {
      s = refreshSize();
      if (!s.ok()) return s;
      if (at + 8 + len > size_)
        return Corrupt(path_, "memo at block " + std::to_string(block) + " runs past the end of the file");
    }
    out->resize(len);
    return len ? PreadExact(fd_, out->data(), len, at + 8, path_) : Status::Ok();
  }
  // DBT: the text runs to the first 0x1A.
  std::string chunk(kDbtBlockSize, '\0');
  uint64_t pos = at;
  while (pos < size_) {
    size_t got = 0;
    Status s = PreadSome(fd_, chunk.data(), chunk.size(), pos, &got, path_);
    if (!s.ok()) return s;
    if (got == 0) break;
    auto end = std::find(chunk.begin(), chunk.begin() + static_cast<long>(got), '\x1A');
    out->append(chunk.begin(), end);
    if (end != chunk.begin() + static_cast<long>(got)) return Status::Ok();
    pos += got;
    if (out->size() > kMaxMemo) return Corrupt(path_, "memo at block " + std::to_string(block) + " has no end mark");
  }
  return Status::Ok();
}

Status MemoFile::allocate(uint32_t blocks, uint32_t* first, std::string_view data) {
  written_ = true;
  Status s = exclusive_ ? Status::Ok() : LockBriefly(fd_, kAllocLockOffset, path_);
  if (!s.ok()) return s;
  unsigned char h[4];
  // With exclusive use the header and the size are those this object wrote last.
  const bool known = exclusive_ && knownNext_ != 0;
  if (!known) s = readNext(h);
  if (s.ok()) {
    uint32_t next = known ? knownNext_ : kind_ == Kind::kFpt ? Be32(h) : Le32(h);
    // A header that lags behind the file (a writer killed between the data
    // and the header) must not hand out blocks that hold data.
    uint64_t size = size_;
    if (!known) s = FileSize(fd_, &size, path_);
    const uint64_t atEnd = (size + blockSize_ - 1) / blockSize_;
    // A pointer past the end is damage: trusting it would grow the file to
    // wherever it points.
    if (s.ok() && next > atEnd)
      s = Corrupt(path_, "the next free memo block (" + std::to_string(next) + ") lies past the end of the file (" +
                             std::to_string(atEnd) + " blocks)");
    if (s.ok()) {
      if (next < atEnd) next = static_cast<uint32_t>(atEnd);
      if (next == 0) next = 1;
      const uint64_t after = uint64_t{next} + blocks;
      if (after > 0xFFFFFFFFull / blockSize_) {
        s = Status(Code::kOverflow, "\"" + path_ + "\" is full");
      } else {
        if (kind_ == Kind::kFpt) {
          PutBe32(h, static_cast<uint32_t>(after));
        } else {
          PutLe32(h, static_cast<uint32_t>(after));
        }
        // The blocks first (they extend the file), so the header never
        // points past its end.
        s = BeforeWrite(WriteKind::kMemo, path_);
        if (s.ok())
          s = data.empty() ? Truncate(fd_, after * blockSize_, path_)
                           : PwriteAll(fd_, data.data(), data.size(), uint64_t{next} * blockSize_, path_);
        if (s.ok()) s = writeNext(h);
        if (s.ok()) {
          *first = next;
          size_ = after * blockSize_;
        }
        knownNext_ = s.ok() ? static_cast<uint32_t>(after) : 0;  // after a failure, what the file holds is unknown
      }
    }
  }
  if (!exclusive_) UnlockRange(fd_, kAllocLockOffset, 1);
  return s;
}

Status MemoFile::write(uint32_t oldBlock, std::string_view data, uint32_t* block) {
  if (fd_ < 0) return Status(Code::kNotOpen, "memo file not open");
  if (readOnly_) return Status(Code::kReadOnly, "\"" + path_ + "\" is open read-only");
  if (data.empty()) {
    *block = 0;
    return Status::Ok();
  }
  if (Status k = knowBlockSize(); !k.ok()) return k;
  if (data.size() > kMaxMemo)
    return Status(Code::kOverflow, "memo of " + std::to_string(data.size()) + " bytes too long");
  std::string bytes;
  if (kind_ == Kind::kFpt) {
    bytes.resize(8);
    auto* h = reinterpret_cast<unsigned char*>(bytes.data());
    PutBe32(h, kFptTextType);
    PutBe32(h + 4, static_cast<uint32_t>(data.size()));
    bytes.append(data);
  } else {
    bytes.assign(data);
    bytes.append("\x1A\x1A");
  }
  const uint32_t blocks = static_cast<uint32_t>((bytes.size() + blockSize_ - 1) / blockSize_);
  Status s;
  if (oldBlock != 0) {  // read measures the file again when the block lies past what it knew
    // The same text again (a form saving every field) keeps its blocks.
    std::string old;
    if (read(oldBlock, &old).ok() && old == data) {
      *block = oldBlock;
      return Status::Ok();
    }
  }
  // A changed memo always goes to new blocks: the committed record points
  // at the old ones until it is written, so a writer killed in between
  // leaves the committed memo whole.
  bytes.resize(uint64_t{blocks} * blockSize_, '\0');
  uint32_t target = 0;
  s = allocate(blocks, &target, bytes);
  if (!s.ok()) return s;
  *block = target;
  return Status::Ok();
}

Status MemoFile::clear() {
  if (fd_ < 0) return Status(Code::kNotOpen, "memo file not open");
  if (Status k = knowBlockSize(); !k.ok()) return k;
  written_ = true;
  knownNext_ = 0;
  if (kind_ == Kind::kFpt) {
    // Keep the header as it stands (other writers keep their own data in
    // it), with the first free block just after it.
    const uint32_t first = (kFptHeaderSize + blockSize_ - 1) / blockSize_;
    Status s = Truncate(fd_, uint64_t{first} * blockSize_, path_);
    if (!s.ok()) return s;
    unsigned char h[4];
    PutBe32(h, first);
    s = PwriteAll(fd_, h, 4, 0, path_);
    if (!s.ok()) return s;
    size_ = uint64_t{first} * blockSize_;
    return Status::Ok();
  }
  Status s = Truncate(fd_, kDbtBlockSize, path_);
  if (!s.ok()) return s;
  unsigned char h[4];
  PutLe32(h, 1);
  s = PwriteAll(fd_, h, 4, 0, path_);
  size_ = kDbtBlockSize;
  return s;
}

}  // namespace xbase
