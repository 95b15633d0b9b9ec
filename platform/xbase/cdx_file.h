#pragma once
// CdxFile: one compact compound index file (.cdx) in the Visual FoxPro
// format, shared with other objects and processes (ours and other xBase
// engines). The API deals in key bytes and record numbers only: the owner
// computes keys (cdx_key.h) and decides what a tag's expressions mean.
//
// Coherency (see also CdxCursor):
// - Every change happens under the index lock: one byte at 0x7FFFFFFE,
//   exclusive (an open-file-description lock, so two objects in one process
//   exclude each other like two processes). A write session bumps the tag
//   directory's version counter (file offset 8) and that of every tag it
//   changes (tag header offset 8) before its first page write.
// - Readers keep a page cache and check the counters at the start of every
//   operation; when one changed, the cache is dropped. On a local file
//   system the check is a few memory loads through small shared mappings;
//   on a network share (NFS, SMB, FUSE) it is a read under the shared lock,
//   as only a lock holder is sure to see another machine's writes. Pages
//   missing from the cache are read holding the index lock shared, so a
//   reader never sees half of a writer's change. A reader that meets a
//   writer's lock retries for up to CdxOptions::lockWaitMs (with short
//   sleeps), so a walk does not fail because a writer briefly holds the
//   lock; the explicit Try* lock calls try once.
// - On local ext4, xfs, tmpfs and overlay file systems, pages that exist
//   are rewritten through a shared mapping (no system call per page); new
//   pages, and every write elsewhere, go through pwrite.
// - A CDX file must not shrink while others have it open (their mappings
//   would fault): DropAllTags truncates only when told the caller has
//   exclusive use, and Create empties a file only nobody else has open.
//
// Space: pages that changes free (merges, emptied pages, a shrinking root)
// go on a free list of our own (cdx_format.h) and are taken again by later
// splits; other new pages are added at the end of the file. Pages of
// dropped tags are left unused; a re-index with exclusive use gives the
// space back.
//
// Errors are statuses (status.h): kCorrupt for a damaged file (a page
// pointer out of range or not page-aligned, a page loop, counts or bit
// counts that do not fit the page), with the file, the tag and the page in
// the message; a damaged page found while planning a change leaves the file
// unwritten. No walk runs endlessly on a damaged file.
//
// Not thread-safe: one thread uses an object (and its cursors) at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/cdx_key.h"
#include "platform/xbase/status.h"

namespace xbase {

namespace cdx {
class FileImpl;
}

struct CdxTagInfo {
  std::string name;        // as stored (upper case), trailing blanks removed
  std::string key;         // key expression text
  std::string condition;   // FOR expression text; empty when none
  uint16_t keyLength = 0;  // bytes of every key
  bool unique = false;
  bool descending = false;  // stored ascending all the same: the owner walks it backwards
  // The key type: decides the pad byte of trailing compression. Not stored in
  // the file: character until the owner says otherwise (SetKeyKind, AddTag).
  CdxKeyKind kind = CdxKeyKind::kCharacter;
};

struct CdxKeyEntry {
  std::string key;  // at most the tag's key length; shorter keys are padded
  uint32_t recno = 0;
};

struct CdxNewTag {
  std::string name;        // 1..10 letters, digits or '_'; stored upper case
  std::string key;         // expression texts: together at most 510 bytes
  std::string condition;   // empty: no FOR condition
  uint16_t keyLength = 0;  // 1..240
  CdxKeyKind kind = CdxKeyKind::kCharacter;
  bool unique = false;
  bool descending = false;
  // Key bytes each bulk-built leaf leaves free (and one branch entry in
  // eight), so that inserts after a build do not split nearly every page
  // they touch. 0 packs every page full. At most half a leaf.
  uint16_t leafReserve = 0;
};

struct CdxOptions {
  bool readOnly = false;
  // Memory for cached pages (512 bytes each); 24 MiB hold both tags of a
  // table of about a million rows.
  size_t cacheBytes = size_t(24) << 20;
  // How long an operation waits for a lock held by a writer before kLocked.
  int lockWaitMs = 2000;
  // The owner holds the file exclusively (its share mode): nobody else can
  // have it open, so no byte-range lock is taken.
  bool exclusive = false;
  // Every leaf split and every removal through the general tree change,
  // with no shortcut: the writes the shortcuts are checked against.
  bool generalSplits = false;
};

// Index pages asked for (from the cache, the mapping or the file) by every
// CdxFile of this process since it started: what a walk costs in pages.
uint64_t CdxPagesAsked();

// Tag rebuilds of every CdxFile of this process since it started (RebuildTags:
// a re-index, a pack's, a zap's), and of those the ones built in a file beside
// and renamed over the old one: what emptying and refilling work tables costs.
struct CdxRebuildCount {
  uint64_t rebuilds = 0;
  uint64_t renamed = 0;
};
CdxRebuildCount CdxRebuilds();

class CdxFile {
 public:
  // Opens an existing file. kNotFound/kIo when it cannot be opened, kCorrupt
  // or kNotSupported when its directory or a tag header is not valid.
  static Status Open(const std::string& path, const CdxOptions& options, std::unique_ptr<CdxFile>* out);
  // Creates (or empties) path as a CDX without tags; structural marks it as
  // the table's structural index. The new file is open read-write.
  // REQUIRES: nobody else has path open.
  static Status Create(const std::string& path, bool structural, const CdxOptions& options,
                       std::unique_ptr<CdxFile>* out);
  ~CdxFile();  // releases this object's locks and closes the file
  CdxFile(const CdxFile&) = delete;
  CdxFile& operator=(const CdxFile&) = delete;

  const std::string& path() const;
  // The descriptor, for the owner's share-mode lock (flock) on the file.
  int fd() const;
  // The file's identity as its opening gave it (cdx::SizeOf).
  const uint64_t* identity() const;
  bool readOnly() const;
  // True when this object wrote the file since flushed() was last called:
  // a file it did not write needs no flush of its own.
  bool unflushed() const;
  void flushed();

  // --- tags, in creation order (header offsets ascending). The list is as
  // of the last operation; Refresh() re-reads it when another writer changed
  // the file. A tag number stays valid until tags are dropped.
  Status Refresh();
  size_t tagCount() const;
  // REQUIRES: i < tagCount().
  const CdxTagInfo& tag(size_t i) const;
  // Case-insensitive, compared on the first 10 characters; -1 when absent.
  int FindTag(std::string_view name) const;
  // REQUIRES: i < tagCount(). Sets how keys of tag i are padded.
  void SetKeyKind(size_t i, CdxKeyKind kind);

  // --- the index lock. Each Try* call tries once (kLocked on conflict); the
  // others retry for CdxOptions::lockWaitMs. Locks nest; each successful
  // lock call needs one unlock. While the write lock is held, reads need no
  // other lock and see this object's own changes at once.
  Status TryLockWrite();
  Status LockWrite();
  void UnlockWrite();
  Status TryLockRead();
  Status LockRead();
  void UnlockRead();
  bool writeLocked() const;

  // --- interrupted changes. A write session marks the file before its first
  // write (kChangeMarkOffset in cdx_format.h) and clears the mark when it
  // ends with every write done, so a writer killed, or failing, half-way
  // through leaves the mark behind.
  // True when the outermost write lock found the mark: the tags may be
  // damaged and should be rebuilt from the table before anything else.
  bool Interrupted() const;
  // The owner rebuilt every tag under this lock: the mark goes at unlock.
  void Repaired();
  // The owner could not finish a change it began (a record written, its keys
  // not): the mark stays at unlock, so the next writer rebuilds the tags.
  void KeepMarked();
  // Marks the file now, before writes elsewhere that the tags must follow
  // (the record whose keys come next). REQUIRES: the write lock held.
  Status MarkChanging();

  // --- pending rows: rows appended whose keys come at their commit, noted
  // in the file (kPendingOffset in cdx_format.h) so that the next writer
  // can index the row of a writer that died before its commit (the owner
  // decides which are dead). REQUIRES for each: the write lock held.
  std::vector<uint32_t> PendingRows() const;
  bool HasPendingRows() const;
  // Whether any row is pending as the file holds it now, read without a
  // lock (a reader's look; true when it cannot be read).
  bool AnyPendingNow() const;
  // Whether recno is pending as the file holds it now, read so (true when
  // it cannot be read).
  bool RowPendingNow(uint32_t recno) const;
  // Whether the change mark or any pending row stands as the file holds it
  // now, in one read without a lock (true when it cannot be read): all a
  // dead writer can leave for the next opener.
  bool LeftoversNow() const;
  // Notes recno; *noted false (nothing written) when every slot is taken.
  Status AddPendingRow(uint32_t recno, bool* noted);
  Status RemovePendingRow(uint32_t recno);  // harmless when not there
  // Re-reads them from the file: after the table's header lock was taken,
  // rows noted without the index lock are there too.
  Status ReloadPendingRows();
  // For an appender that holds the table's header lock (so no other row can
  // be noted meanwhile) and the new row's record lock, without the index
  // lock: only where the file is mapped coherently (a local file system),
  // each slot being one word written whole, taken only while free and
  // cleared only by its row's writer or by a writer that found the row's
  // lock free. *slot gets the slot taken, or kNoPendingSlot when this file
  // cannot note rows so or every slot is taken.
  static constexpr size_t kNoPendingSlot = 32;
  void NotePendingUnlocked(uint32_t recno, size_t* slot);
  // Frees a slot NotePendingUnlocked took, while the header lock is still held.
  void ClearPendingUnlocked(size_t slot);

  // --- changes. Each takes the write lock for its own duration (waiting as
  // LockWrite) unless the caller holds it. kReadOnly on a read-only file.
  // Key bytes longer than the key length give kInvalidArgument; shorter
  // ones are padded with the tag's pad byte.

  // Adds (key, recno). *added (when given) is false when the entry is there
  // already, or on a unique tag when a lower record number holds the key; on
  // a unique tag a higher record number holding the key is replaced.
  Status Insert(size_t tag, std::string_view key, uint32_t recno, bool* added = nullptr);
  // Removes (key, recno); kNotFound when the tag has no such entry.
  Status Remove(size_t tag, std::string_view key, uint32_t recno);

  // Creates tag spec from entries (sorted here by key bytes, then record
  // number; a unique tag keeps the lowest record number of each key). The
  // caller has applied the FOR condition. A tag of the same name is
  // replaced. The new tag is the last one.
  Status AddTag(const CdxNewTag& spec, std::vector<CdxKeyEntry> entries);
  // Replaces every tag by the tags of specs, tag i built from the entries
  // entriesOf(i, &entries) gives (as AddTag takes them), whole however it is
  // stopped: until the directory names all the new tags, in one write, it
  // names the old ones, untouched. compact: the caller has exclusive use;
  // the new tags are then built in a file beside this one (its name with
  // ".new" added), which takes this one's place, so the old pages are given
  // back. Where that cannot be done, or without compact, the new tags go
  // after the old pages, which are left unused.
  using EntriesOf = std::function<Status(size_t tag, std::vector<CdxKeyEntry>* entries)>;
  Status RebuildTags(const std::vector<CdxNewTag>& specs, const EntriesOf& entriesOf, bool compact);
  // Removes every tag. truncate: the caller has exclusive use of the file
  // (nobody else has it open), and the file shrinks to its empty directory;
  // otherwise the old pages stay as unused space.
  Status DropAllTags(bool truncate);

  // Marks the file as a table's structural index or as a separate one (the
  // directory header's options byte, 0x80): other engines open a table's
  // own index only when it is marked structural.
  Status SetStructural(bool structural);

  // --- reading
  // Whether the directory header marks the file as a structural index.
  bool Structural() const;
  // Number of entries of tag i.
  Status KeyCount(size_t tag, uint64_t* count);
  // KeyCount as every object of this process last counted it for the file
  // as it stands (the same file, size, time of its last change and version
  // counters): an opening of a table whose index nobody changed since
  // counts its keys only once in the process. A count of a file changed in
  // the last seconds is not kept (a change within the same tick of the
  // clock leaves the time as it was).
  Status KnownKeyCount(size_t tag, uint64_t* count);
  // Number of entries of tag i counted from its pages alone, read a level at
  // a time in runs of neighbouring pages (one read a run, small gaps read
  // through), so a tag whose pages lie together costs a few reads whatever
  // its size. kCorrupt when a level's pages do not look like one.
  Status CountKeysByLevel(size_t tag, uint64_t* count);
  // True when the change mark stands while no writer holds the index lock:
  // a writer died, or failed, in the middle of a change. Read without a lock.
  bool ChangeLeftNow() const;
  // Checks the whole tree of tag i: entry order, each branch key equal to
  // its child's last entry, sibling links both ways on every level, root and
  // leaf attributes, uniform depth, counts and free space. kCorrupt names
  // the first fault.
  Status Check(size_t tag);
  // Grows whenever a writer (any process) changes the directory or a tag:
  // the sum of the version counters, read without a lock or system call.
  uint64_t ChangeCount() const;
  // The file as the file system last saw it written: its change time and
  // size, which every write moves (a copy over it in place too, its times
  // set back or not) and nobody can set back. 0 when it cannot be told.
  uint64_t WrittenMark() const;

  // For the cdx_* files.
  cdx::FileImpl& impl() { return *impl_; }

  // --- this object's own write sessions, for an owner that keeps a record
  // of the changes it made itself. watch is called as each outermost write
  // session ends, the lock still held: the counter sum (ChangeCount) as the
  // session found it and as it leaves it, whether it rebuilt every tag
  // (Repaired), whether it leaves the change mark behind, and the written
  // marks (WrittenMark) as it found the file and as it leaves it, its last
  // write made.
  struct SessionEnd {
    uint64_t before = 0, after = 0;
    bool rebuilt = false, leavesMark = false;
    uint64_t markBefore = 0, markAfter = 0;
  };
  using SessionWatch = std::function<void(const SessionEnd&)>;
  void WatchSessions(SessionWatch watch);

 private:
  explicit CdxFile(std::unique_ptr<cdx::FileImpl> impl);
  Status RebuildInPlace(const std::vector<CdxNewTag>& specs, const EntriesOf& entriesOf);
  // kNotSupported when the file beside cannot be made or put in place.
  Status RebuildAside(const std::vector<CdxNewTag>& specs, const EntriesOf& entriesOf);
  void SessionBegan();
  template <class Write>
  void WriteUnlocked(Write write);
  std::unique_ptr<cdx::FileImpl> impl_;
  SessionWatch watch_;
  int sessionDepth_ = 0;
  uint64_t sessionBefore_ = 0;
  uint64_t sessionMark_ = 0;
  bool sessionRebuilt_ = false;
};

}  // namespace xbase
