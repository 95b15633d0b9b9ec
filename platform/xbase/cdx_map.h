#pragma once
// A shared mapping of a whole CDX file, for the cdx_* files: pages are read
// and rewritten with memory copies instead of a system call each. Only
// pages that exist in the file when they are marked (Extend) are touched
// through it; new pages are written with pwrite (or zeros are, ahead of
// them), which allocates their blocks and reports a full disk as an error.
//
// Used only where a mapping is coherent with other processes' reads and
// writes and rewrites blocks in place (local ext4, xfs, tmpfs, overlay);
// elsewhere (network shares) every access goes through pread and pwrite.
// The file must not shrink below what is marked while it is mapped. Pages
// written (or read in place) through the mapping count in the process's
// memory until they are let go, which happens after every few megabytes
// (a writer's: once its pages would hold as much as the most a reader's
// spread-out touches can, see CountPages), unless the whole file is no
// larger than the owner lets it hold.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace xbase::cdx {

// memcpy through a call: a copy of a page whose size the compiler knows
// becomes a string instruction, slower to start than the library's copy.
void CopyBytes(void* to, const void* from, size_t n);

// What the file system of fd allows.
struct FileSystemTraits {
  bool coherentMapping = false;  // local: mapped pages show every process's writes
  bool inPlaceRewrite = false;   // rewriting a written block needs no new space
};
FileSystemTraits TraitsOf(int fd);

// The size and the link count of fd's file, false (errno set) on failure.
// They ask the kernel for nothing else: a query that includes the change
// times (fstat) makes the next write to the file stamp its inode again,
// which costs more than the query itself.
bool SizeOf(int fd, uint64_t* size);
// The size, and in the same query what tells the file from one made again
// at its number: device, number and, where kept, the moment it was made
// (identity[1] stays 0 where the kernel gives no number). An open file's
// identity never changes, so its opening's query is enough.
bool SizeOf(int fd, uint64_t* size, uint64_t identity[3]);
// The identity alone, as SizeOf gives it.
bool IdentityOf(int fd, uint64_t identity[3]);
bool LinkCountOf(int fd, uint64_t* links);
// How the file system saw the file last written: its change time and size,
// which every write moves and nobody can set back (a copy put over it in
// place, a byte edit, another program's write). Never 0; 0 when it cannot
// be asked. A query of the change time makes the next write stamp it anew,
// so two writes either side of a query never share one.
uint64_t WrittenMarkOf(int fd);
// Starts writing the file's dirty pages back: a page of any process's
// shared mapping then takes its next write through a fault that moves the
// change time, where a page dirty already takes it unseen.
void WriteBackNow(int fd);

class FileMap {
 public:
  FileMap() = default;
  FileMap(const FileMap&) = delete;
  FileMap& operator=(const FileMap&) = delete;
  ~FileMap() { Unmap(); }

  // Bytes written or read in place after which the mapped pages are let go.
  static constexpr size_t kLetGoAfter = size_t(8) << 20;
  // Starts mapping fd (for writing too when writable) once Extend is called.
  // While what is marked is at most holdWhole bytes, its pages are never let
  // go: the process holds no more of the file than that.
  void Reset(int fd, bool writable, uint64_t holdWhole = 0);
  void Unmap();
  // Marks [0, size) as written pages of the file, mapping more when needed.
  // REQUIRES: the file is at least size bytes long, with no hole below it.
  void Extend(uint64_t size);
  // Extend without mapping anew, so that what At and Touch gave stays valid:
  // false when the mapping's address range ends before size. REQUIRES: as Extend.
  bool ExtendInPlace(uint64_t size) {
    if (!base_ || size > length_) return false;
    if (size > backed_) backed_ = size;
    return true;
  }
  // True when [offset, offset + n) may be accessed through the mapping.
  bool Covers(uint64_t offset, size_t n) const { return base_ && offset + n <= backed_; }
  // Copies n bytes to offset. REQUIRES: Covers(offset, n).
  void Write(uint64_t offset, const void* data, size_t n) {
    CopyBytes(base_ + offset, data, n);
    Count(offset, n);
  }
  // While on (a writer under its lock), touches count by the pages they
  // bring in, each once: a writer meets the same pages again and again
  // (its tree's upper levels, leaves it split), and letting them go by the
  // bytes touched would make it fault them all back in. The pages it may
  // hold are no more than scattered touches of the bytes allowed can hold.
  void CountPages(bool on) { byPage_ = on; }
  // Write of a 4-byte little-endian field, inline. REQUIRES: Covers(offset, 4).
  void Put32(uint64_t offset, uint32_t value) {
    const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    std::memcpy(base_ + offset, b, 4);
    touched_ += 4;
  }
  // The mapped bytes at offset. REQUIRES: Covers(offset, n) for what is read.
  const uint8_t* At(uint64_t offset) const { return base_ + offset; }
  // At, for n bytes read in place: they count towards letting go, as writes do.
  const uint8_t* Touch(uint64_t offset, size_t n) {
    Count(offset, n);
    return base_ + offset;
  }
  uint64_t backed() const { return base_ ? backed_ : 0; }
  // The bytes touched through the mapping before its pages are let go.
  static constexpr size_t letGoAfter() { return kLetGoAfter; }
  // Lets the pages go now when more than bytes were touched since they last went.
  void LetGoPast(size_t bytes) {
    if (base_ && touched_ > bytes) LetGo();
  }
  // Copies n bytes from offset. REQUIRES: Covers(offset, n).
  void Read(uint64_t offset, void* out, size_t n) const;
  // One aligned 4-byte word (little-endian in the file) read or written in
  // a single access, ordered with every other access of this process.
  // REQUIRES: Covers(offset, 4), offset a multiple of 4. Load32 inline: a
  // write lock reads every pending slot with it.
  uint32_t Load32(uint64_t offset) const {
    const uint32_t v = __atomic_load_n(reinterpret_cast<const uint32_t*>(base_ + offset), __ATOMIC_ACQUIRE);
    if constexpr (std::endian::native == std::endian::little) return v;
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  void Store32(uint64_t offset, uint32_t value);
  // One byte stored after every earlier write of this process (a release
  // store), as other processors and a kill see them. REQUIRES: Covers(offset, 1).
  void Store8(uint64_t offset, uint8_t value);

 private:
  static constexpr uint64_t kPage = 4096;
  // Pages a writer may hold: one for each of the smallest touches (an
  // index page) the bytes allowed make.
  static constexpr size_t kPagesLetGoAfter = kLetGoAfter / 512;
  void Count(uint64_t offset, size_t n) {
    if (byPage_) {
      // A page counted already (most touches: the same leaves and upper
      // levels again) is seen here.
      const uint64_t page = offset / kPage;
      if (n > 0 && (offset + n - 1) / kPage == page && page / 64 < held_.size() &&
          (held_[page / 64] >> (page % 64)) & 1)
        return;
      return CountByPage(offset, n);
    }
    touched_ += n;
    if (touched_ >= kLetGoAfter && backed_ > holdWhole_) LetGo();
  }
  void CountByPage(uint64_t offset, size_t n);
  void LetGo();
  int fd_ = -1;
  bool writable_ = false;
  uint8_t* base_ = nullptr;
  size_t length_ = 0;
  uint64_t backed_ = 0;
  size_t touched_ = 0;  // bytes written or read in place since the mapped pages were last let go
  bool byPage_ = false;
  std::vector<uint64_t> held_;  // a bit for each page a writer touched since they were last let go
  size_t pagesHeld_ = 0;
  uint64_t holdWhole_ = 0;
};

}  // namespace xbase::cdx
