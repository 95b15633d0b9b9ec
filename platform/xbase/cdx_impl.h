#pragma once
// The inside of CdxFile, shared by the cdx_*.cpp files: file access, the
// page cache and its validation, locks, and the state of every tag.
#include <functional>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/cdx_cache.h"
#include "platform/xbase/cdx_file.h"
#include "platform/xbase/cdx_format.h"
#include "platform/xbase/cdx_keyindex.h"
#include "platform/xbase/cdx_map.h"
#include "platform/xbase/cdx_watch.h"
#include "platform/xbase/write_hook.h"

namespace xbase::cdx {

struct TagState {
  CdxTagInfo info;
  uint32_t headerOffset = 0;
  Header header;
  char pad = ' ';
  bool bumped = false;  // version counter bumped in the current write session
  std::string dirKey;   // the tag's key in the directory, as stored
  std::string where;    // "file, tag NAME", for messages
  KeyIndex keys;
};

// Which entry a descent looks for: the first one at or after the probe.
struct Probe {
  enum class Kind { kLowerKey, kUpperKey, kLowerEntry, kUpperEntry };
  Kind kind;
  std::string_view key;  // entry probes: keyLength bytes; key probes: up to keyLength
  uint32_t recno = 0;
  // True when (k, r) is at or after the probe: the result is the first such entry.
  bool Holds(const char* k, uint32_t r) const;
  // The first entry of the decoded leaf n at or after the probe (n.count()
  // when none is).
  size_t FirstIn(const Node& n) const;
};

inline constexpr int kMaxDepth = 32;

class FileImpl;
// Counts t's entries from its pages, a level at a time (cdx_count.cpp).
Status CountByLevel(FileImpl& f, const TagState& t, uint64_t* count);

// Pages asked for by every file of the process (cdx_file.h: CdxPagesAsked).
// A plain load and store: a count for tests and benchmarks, where a race
// between threads may lose a few, not a locked add on every page.
inline std::atomic<uint64_t> pagesAsked{0};
inline void CountPage() { pagesAsked.store(pagesAsked.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

class FileImpl {
 public:
  FileImpl(std::string path, int fd, const CdxOptions& options);
  ~FileImpl();

  // Runs body as one operation: checks the counters first (dropping the
  // cache when another writer changed the file), and runs it again when a
  // page read under the lock finds the file changed meanwhile.
  template <class Body>
  Status Run(Body&& body) {
    return RunFrom(0, std::forward<Body>(body));
  }
  // Run of a body that descends a tag from the root page at descendsFrom.
  template <class Body>
  Status RunFrom(uint32_t descendsFrom, Body&& body) {
    for (int attempt = 0;; ++attempt) {
      Status s = Begin(descendsFrom);
      if (s.ok()) s = body();
      End();
      if (restart_ && attempt < 8) {
        restart_ = false;
        continue;
      }
      restart_ = false;
      return s;
    }
  }

  // A page of the file: from the cache, or read (under the shared lock).
  // The pointer stays valid until the next Page call. The cached case
  // inline: a descent asks for a page per level.
  Status Page(uint32_t offset, const uint8_t** out) {
    CountPage();
    if (offset % kPageSize == 0 && offset >= kHeaderSize && uint64_t(offset) + kPageSize <= fileSize_) {
      if (MappedPage(offset)) {
        *out = map_.Touch(offset, kPageSize);
        return Status::Ok();
      }
      // Under the write lock the mapping is as new as any cached copy.
      if (InPlaceUnderLock(offset)) {
        *out = map_.Touch(offset, kPageSize);
        return Status::Ok();
      }
      if (const uint8_t* hit = cache_.Find(offset)) {
        *out = hit;
        return Status::Ok();
      }
    }
    return ReadPage(offset, out);
  }
  // A page buffer to build a page in for WriteSpare, which writes it without
  // copying it into the cache; valid until the next page read or write.
  uint8_t* SparePage() { return cache_.Spare(); }
  // The page as last read or written, when it is still held in memory; else null.
  const uint8_t* CachedPage(uint32_t offset) {
    if (MappedPage(offset)) return map_.At(offset);
    const uint8_t* hit = cache_.Find(offset);
    return hit || !InPlaceUnderLock(offset) ? hit : map_.At(offset);
  }
  // Has the processor fetch the page at offset when it is held in memory:
  // a walk asks for the next leaf while it reads the one at hand.
  void Prefetch(uint32_t offset) {
    if (const uint8_t* p = CachedPage(offset))
      for (size_t at = 0; at < kPageSize; at += 64) __builtin_prefetch(p + at);
  }
  // Page decoded as a node of tag t.
  Status Load(const TagState& t, uint32_t offset, Node* out);
  // Descends t from the root to the leaf holding the probe's result (at
  // *index, which may be leaf->count() when the result lies past it). With
  // path (a writer's descent): the branch pages from the root down, and the
  // child index taken in each; the leaf is taken out of the leaf cache when
  // there (KeepLeaf puts it back once written).
  Status Descend(const TagState& t, const Probe& probe, Node* leaf, size_t* index,
                 std::vector<uint32_t>* path = nullptr, std::vector<size_t>* taken = nullptr);
  // kCorrupt unless the siblings of leaf, which a descent reached at its
  // entry index, continue its order where the result touches them: the
  // left one ends before the probe, the right one starts after it.
  Status CheckSiblings(const TagState& t, const Probe& probe, const Node& leaf, size_t index);
  // Key counts of t as of this epoch (cdx_keyindex.cpp).
  Status Keys(TagState& t, KeyIndex** out);
  // Holds at least the shared lock for the running operation: what a read
  // of pages outside the cache needs (it may ask for a restart).
  Status HoldLock();

  // Write sessions. load: bring the tag list up to date (false only for a
  // file about to be formatted).
  Status LockWrite(bool wait, bool load = true);
  // settled: called as the outermost session ends, its last write made,
  // before the lock goes.
  void UnlockWrite(const std::function<void()>& settled = {});
  Status LockRead(bool wait);
  void UnlockRead();
  bool writeLocked() const { return writeDepth_ > 0; }
  // Bumps the directory's counter and t's (once per write session) before
  // the session's first write to t, and marks the file as being changed.
  Status Bump(TagState& t) {
    if (marked_ && dirBumped_ && t.bumped) return Status::Ok();  // the session's later writes to t
    return BumpFirst(t);
  }
  // The change mark (see CdxFile::Interrupted): set before a session's first
  // write, cleared when the session ends with every write done.
  Status Mark() { return marked_ ? Status() : MarkNow(); }
  // Any pending row noted (as of the write lock's read of them).
  bool AnyPending() const { return anyPending_; }
  bool interrupted() const { return interrupted_; }
  void Repaired() { interrupted_ = false; }
  void KeepMarked() { keepMark_ = true; }
  // Whether the session's end leaves the change mark in the file.
  bool LeavesMark() const { return marked_ && (writeFailed_ || keepMark_ || interrupted_); }
  // The directory header's root pointer, in one aligned 4-byte store.
  Status PutDirectoryRoot(uint32_t root);
  const CdxOptions& options() const { return options_; }
  // The share mode proved exclusive use: nobody else has the file open.
  bool exclusiveUse() const { return exclusive_; }
  // This object, made for a file that takes old's place, goes on from old:
  // its lock depths, and an epoch no cursor of old has seen.
  void TakeOver(const FileImpl& old);
  // A new page offset at the end of the file.
  Status Allocate(uint32_t* offset);
  // A page for a tree change: one freed earlier when there is one, else a
  // new one at the end. REQUIRES: the write lock held.
  Status AllocateReused(uint32_t* offset);
  // Puts a page no tree points at any more on the free list.
  Status FreePage(uint32_t offset);
  // The pending rows (CdxFile::PendingRows). REQUIRES: the write lock held.
  const uint32_t* pending() const { return pending_; }
  Status SetPending(size_t slot, uint32_t recno);
  // The pending rows as the file holds them now. REQUIRES: the write lock held.
  Status ReloadPending();
  bool AnyPendingNow();                // as the file holds them now, without a lock
  bool RowPendingNow(uint32_t recno);  // the same, of one row
  bool LeftoversNow();                 // CdxFile::LeftoversNow
  // Whether the change mark stands in the file now (no lock; true when it
  // cannot be read).
  bool MarkedNow();
  // The n bytes at offset as the shared mapping shows them now, or null
  // where it does not cover them (no lock: a writer may be changing them).
  const uint8_t* MappedNow(uint64_t offset, size_t n) const {
    return map_.Covers(offset, n) ? map_.At(offset) : nullptr;
  }
  // Without the index lock (CdxFile::NotePendingUnlocked): true when this
  // object may note rows so; *slot gets the slot taken, kPendingSlots for none.
  bool NotesUnlocked() const { return mapWrites_ && map_.Covers(kPendingOffset, 4 * kPendingSlots); }
  void NotePendingUnlocked(uint32_t recno, size_t* slot);
  void ClearPendingUnlocked(size_t slot);
  Status WritePage(uint32_t offset, const uint8_t* page);
  // WritePage of the page built in SparePage().
  Status WriteSpare(uint32_t offset);
  // After WritePage of leaf's encoding: keeps the decoded leaf for the next change.
  void KeepLeaf(Node&& leaf) { leaves_.Keep(std::move(leaf)); }
  // A node to decode into and change in place, reused so that the common
  // insert allocates nothing.
  Node& Scratch() { return scratch_; }
  // Moves the leaf at offset, as this object last wrote it, into *out; false when not kept.
  bool TakeLeaf(uint32_t offset, Node* out) { return leaves_.Take(offset, out); }
  // Through the mapping where it covers the bytes (inline: every page write), else pwrite.
  Status WriteAt(const void* buf, size_t n, uint64_t offset) {
    if (Status h = Hooked(); !h.ok()) return h;
    if (mapWrites_ && map_.Covers(offset, n)) {
      map_.Write(offset, buf, n);
      return Status::Ok();
    }
    return WriteThrough(buf, n, offset);
  }
  Status ReadAt(void* buf, size_t n, uint64_t offset);
  // Maps the file now where its mapping was put off (see mapLater_).
  void MapNow() {
    if (!mapLater_) return;
    mapLater_ = false;
    ExtendMap();
  }
  // After a change of this object's own: cursors find their entries again.
  void Touched() { ++epoch_; }

  // Rewrites the file as an empty directory whose counter is version and
  // cuts it to that size. REQUIRES: the write lock held, nobody else has the
  // file open.
  Status Format(bool structural, uint32_t version);
  // Re-reads the directory and every tag header. REQUIRES: the lock held.
  Status Refresh();
  // Drops the cache and the tag list's validity.
  void Invalidate();
  Status Begin(uint32_t descendsFrom = 0);
  // Begin's part for a descent from root while firstPagesKept_ stands.
  Status LockForFirstDescent(uint32_t root);
  void End();
  // True when Begin would find nothing to do and End nothing to undo: no
  // lock to take, the tags current, no other writer's change since. Inline:
  // a step within a leaf asks only this.
  bool Quiet() const {
    if (writeDepth_ > 0) return true;
    return (fs_.coherentMapping || held_ != Held::kNone) && !stale_ && !watch_.Changed(snapshot_);
  }

  const std::string& path() const { return path_; }
  int fd() const { return fd_; }
  const uint64_t* identity() const { return identity_; }
  // Whether this object wrote the file since its last flush.
  bool unflushed() const { return unflushed_; }
  void Flushed() { unflushed_ = false; }
  bool readOnly() const { return options_.readOnly; }
  bool generalSplits() const { return options_.generalSplits; }
  uint64_t epoch() const { return epoch_; }
  uint64_t fileSize() const { return fileSize_; }
  // Gives back the pages allocated since the size was size (a change abandoned).
  void setFileSize(uint64_t size);
  uint64_t pageLimit() const { return fileSize_ / kPageSize + 1; }  // bound for every walk

  TagState& dir() { return dir_; }
  std::vector<TagState>& tags() { return tags_; }
  Status Corrupt(const std::string& what) const;
  void ResetWatch();
  // The watched counters' values as the headers this refresh read give
  // them: read under the lock, they are what the watch would read now.
  void SnapshotFromHeaders();
  // The sum of the watched version counters as they are now (no lock).
  uint64_t CounterSum() const {
    std::vector<uint32_t> now;
    watch_.Read(&now);
    uint64_t sum = 0;
    for (uint32_t v : now) sum += v;
    return sum;
  }

 private:
  enum class Held { kNone, kShared, kExclusive };
  // The file's first bytes as a reader's Refresh read them in one call,
  // held while it runs: its page reads inside them are served from there.
  static constexpr size_t kFirstBytes = 4096;
  class FirstBytes {
   public:
    explicit FirstBytes(FileImpl& f) : f_(f) {}
    ~FirstBytes() { f_.first_ = nullptr, f_.firstLength_ = 0; }
    FirstBytes(const FirstBytes&) = delete;
    FirstBytes& operator=(const FirstBytes&) = delete;
    void Hold(const uint8_t* bytes, size_t length) {
      bytes_ = f_.first_ = bytes;
      length_ = f_.firstLength_ = length;
    }
    const uint8_t* At(uint32_t offset, size_t n) const {
      return bytes_ != nullptr && offset + n <= length_ ? bytes_ + offset : nullptr;
    }
    // Into the page cache, once the refresh has found the tags.
    void KeepPages();

   private:
    FileImpl& f_;
    const uint8_t* bytes_ = nullptr;
    size_t length_ = 0;
  };
  const uint8_t* first_ = nullptr;
  size_t firstLength_ = 0;
  // The pages the cache held when the last refresh had kept the file's
  // first pages (0: it kept none, or the file has no pages past them): while
  // the cache holds no more, it holds nothing a descent finds past them.
  size_t firstPagesKept_ = 0;
  Status Acquire(bool exclusive, bool wait);
  Status ReadPage(uint32_t offset, const uint8_t** out);  // Page past the cache
  // With exclusive use of a mapped file the mapping is the page cache: a
  // page it covers is read where it lies and written there, no copy kept
  // beside it (nobody else can change the file under it).
  bool MappedPage(uint32_t offset) const { return direct_ && map_.Covers(offset, kPageSize); }
  // Shared, under the write lock nobody else writes a page: one the cache
  // lacks is read where the mapping holds it, not copied into the cache
  // (a writer's descent meets mostly pages it has not read before).
  bool InPlaceUnderLock(uint32_t offset) const {
    return writeDepth_ > 0 && mapWrites_ && map_.Covers(offset, kPageSize);
  }
  // Extends the mapping to the file's size; a mapping that could not follow
  // drops the cached copies, which the pages it covered did not keep.
  void ExtendMap();
  Status WriteThrough(const void* buf, size_t n, uint64_t offset);  // WriteAt by pwrite
  // WritePage of a page the mapping does not cover. A shared writer's new
  // page at the file's end takes zeros past it in the same write, and the
  // mapping then covers them: the pages that later changes take there are
  // written through it, not each with a pwrite of its own and a fault when
  // next rewritten. The zeros take their disk space first, so a full disk
  // fails that write and never one through the mapping. *mapped: the
  // mapping now holds the page.
  Status WriteNew(const uint8_t* page, uint32_t offset, bool* mapped);
  static constexpr uint64_t kMemoryPage = 4096;
  static constexpr size_t kGrowBy = 32 * kPageSize;
  // Sessions that wrote new pages at the file's end before zeros are written past them.
  static constexpr uint32_t kPlainEndSessions = 8;
  // The write hook of the engine (write_hook.h); a refusal counts as a failed write.
  Status Hooked() {
    Status s = BeforeWrite(WriteKind::kIndex, path_);
    if (!s.ok()) writeFailed_ = true;
    unflushed_ = true;
    return s;
  }
  Status BumpFirst(TagState& t);
  // A 4-byte field written as WriteAt would, straight into the mapping where it can.
  Status Write32(uint32_t value, uint64_t offset);
  Status MarkNow();
  Status KnowSize();  // fileSize_ current under the write lock
  void Settle();      // puts the OS lock in the state the depths ask for

  std::string path_;
  int fd_;
  uint64_t identity_[3] = {};  // as the first size query gave it (SizeOf)
  CdxOptions options_;
  uint64_t fileSize_ = 0;
  FileSystemTraits fs_;
  PageCache cache_;
  LeafCache leaves_;  // cleared and updated along with cache_
  Node scratch_;
  Node sibling_;  // a sibling a descent decodes to look at
  FileMap map_;   // rewrites of existing pages (where in-place and coherent)
  bool mapWrites_ = false;
  // Shared, the file is mapped only once it is written, an appender notes a
  // row, or its pages are read past the cache often enough: an opening for
  // a command's few seeks costs a mapping and its faults more than the
  // reads they would save.
  bool mapLater_ = false;
  uint32_t readsUnmapped_ = 0;
  static constexpr uint32_t kReadsBeforeMapping = 32;
  bool writeFailed_ = false;  // in this session: allocated pages may be missing
  bool unflushed_ = false;    // written (or its pending rows noted) since the owner's last flush
  CounterWatch watch_;
  bool watching_ = false;  // watch_ follows the tags_ it was last set for
  std::vector<uint32_t> snapshot_;
  TagState dir_;
  std::vector<TagState> tags_;
  uint64_t epoch_ = 1;
  bool stale_ = true;
  bool restart_ = false;
  bool dirBumped_ = false;
  bool marked_ = false;       // the file carries the change mark (this session's or an earlier one's)
  bool interrupted_ = false;  // the mark was there when the session began
  bool keepMark_ = false;
  // The share mode held on fd_ is exclusive (tried at construction when the
  // owner asks for exclusive use): nobody else has the file open.
  bool exclusive_ = false;
  bool direct_ = false;  // exclusive_ and mapWrites_: see MappedPage
  // With exclusive_: marked_, freeHead_ and pending_ are what the file holds,
  // as this object's last write session left it with every write done, so
  // the next session need not read them again.
  bool sessionKnown_ = false;
  uint32_t freeHead_ = 0;                 // the free list's first page, read with the mark
  uint32_t pending_[kPendingSlots] = {};  // read with the mark
  bool anyPending_ = false;               // a slot of pending_ is taken
  void PendingChanged() {
    uint32_t any = 0;
    for (uint32_t r : pending_) any |= r;
    anyPending_ = any != 0;
  }
  // With sizeKnown_: the file's own size, which may pass fileSize_ (zeros
  // written past the pages allocated, see WriteNew).
  uint64_t grownTo_ = 0;
  uint32_t endSessions_ = 0;  // write sessions of this object that wrote new pages at the file's end
  bool endThisSession_ = false, plainEnd_ = true;
  // The zeros WriteNew wrote that no page has been allocated from yet,
  // [zerosFrom_, zerosEnd_), taken before any page at the file's end. No
  // other writer takes them, even after it grows the file past them: each
  // takes new pages at the file's end (or its own zeros).
  uint64_t zerosStart_ = 0, zerosFrom_ = 0, zerosEnd_ = 0;
  bool grownGap_ = false;   // this session wrote a page past grownTo_: a hole may lie below it
  bool sizeKnown_ = false;  // fileSize_ is current (under the write lock)
  // fileSize_ is the size this object's last write session left, every
  // write done: while no counter moves, nobody else has grown the file.
  bool sizeLeft_ = false;
  int writeDepth_ = 0;
  int readDepth_ = 0;
  bool opLock_ = false;  // shared lock taken by the running operation
  Held held_ = Held::kNone;
};

// Changes one tag's tree: plans every page it touches in memory, then writes
// them. REQUIRES: the write lock held.
Status TreeInsert(FileImpl& f, TagState& t, std::string_view key, uint32_t recno, bool* added);
Status TreeRemove(FileImpl& f, TagState& t, std::string_view key, uint32_t recno);
// Writes a new tag (header and tree) at the end of the file; *header gets
// its offset. REQUIRES: the write lock held; entries sorted and unique as
// the tag needs, keys of spec.keyLength bytes.
Status BuildTag(FileImpl& f, const CdxNewTag& spec, const std::vector<CdxKeyEntry>& entries, uint32_t* header);
// Makes the directory name exactly the tags of named (each the tag's key in
// the directory and its header offset): a new directory tree is written at
// the end of the file, then its root goes into the directory header in one
// 4-byte store, so the directory names the old tags or the new, never part
// of either. REQUIRES: the write lock held.
Status WriteDirectory(FileImpl& f, std::vector<CdxKeyEntry> named);
// The full structural check of CdxFile::Check.
Status CheckTree(FileImpl& f, const TagState& t);

}  // namespace xbase::cdx
