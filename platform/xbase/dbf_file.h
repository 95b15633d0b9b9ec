#pragma once
// The DBF file: header, record reads and writes by number, the record count
// as other writers leave it, appends under the header lock, and the byte
// locks of records and of the whole file (FoxPro offsets, see file_lock.h).
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/xbase/cdx_map.h"
#include "platform/xbase/dbf_header.h"
#include "platform/xbase/status.h"

namespace xbase {

class ChangeLog;

class DbfFile {
 public:
  DbfFile() = default;
  DbfFile(const DbfFile&) = delete;
  DbfFile& operator=(const DbfFile&) = delete;
  ~DbfFile() { close(); }

  // Writes a new, empty table file (header and the end-of-file byte).
  static Status Create(const std::string& path, const DbfHeader& header, bool overwrite);

  // Opens path, takes the share mode (flock: shared or exclusive) and reads
  // the header. On failure nothing stays open.
  Status open(const std::string& path, bool readOnly, bool exclusive);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The file's identity as its opening's size query gave it (cdx::SizeOf).
  const uint64_t* identity() const { return identity_; }
  const std::string& path() const { return path_; }
  const DbfHeader& header() const { return header_; }
  // Each write of the file's bytes or its length is told to log (the
  // table's change log) with how the file system saw the file just before
  // and just after it, in the log's turn: a change it was not told of is
  // another program's. nullptr: told to nobody.
  void watchWrites(ChangeLog* log) { watch_ = log; }
  // cdx::WrittenMarkOf the file.
  uint64_t writtenMark() const { return cdx::WrittenMarkOf(fd_); }
  // An opening that has the file to itself tells its writes as one, from
  // the first to the close (no other writer of ours can stand between
  // them), when no other program wrote between or after them; mark: where
  // its owner kept the rows since (a rebuild of its tags), told from there.
  void writesKeptAt(uint64_t mark) {
    if (!aloneWrote_ || !aloneLogged_) return;
    aloneFrom_ = aloneAt_ = mark;
    aloneCrossed_ = false;
  }
  uint32_t recordLength() const { return header_.recordLength; }
  // One write told to watch_, however many it is made of.
  class WriteSpan;
  // While it lives, the writes of an opening that has the file to itself
  // are told as one (a pack's moves, which its tags are rebuilt from): one
  // mark each side of them all, not of each row.
  class AloneWrites {
   public:
    explicit AloneWrites(DbfFile& f) : f_(f) { f_.holdAloneWrites(); }
    AloneWrites(const AloneWrites&) = delete;
    AloneWrites& operator=(const AloneWrites&) = delete;
    ~AloneWrites() { f_.letGoAloneWrites(); }

   private:
    DbfFile& f_;
  };

  // The record count: the header's, capped by the records the file holds
  // (a writer killed between its record and the header leaves one more, a
  // truncated file fewer). refreshCount() re-reads it from the file.
  uint32_t count() const { return count_; }
  Status refreshCount();

  // REQUIRES: 1 <= recno <= count(). buf holds recordLength() bytes.
  Status readRecord(uint32_t recno, char* buf) const;
  // The same where the page cache holds the record, with no wait: false,
  // nothing read, where it would wait for the disk, which is then asked to
  // bring the record in meanwhile (the reads of several rows overlap so).
  bool readRecordCached(uint32_t recno, char* buf) const;
  // n consecutive records from first in one read. REQUIRES: first + n - 1
  // <= count(); buf holds n * recordLength() bytes.
  Status readRecords(uint32_t first, uint32_t n, char* buf) const;
  // Record recno's stored bytes where they lie in a shared read-only
  // mapping of the file, as fresh as a read; nullptr where the file system
  // keeps no coherent mappings, before allowInPlaceReads, or past count()
  // or the header's count as it stands. Valid until the next call.
  // Unless anywhere, a read that jumps about a file larger than the pages
  // the mapping holds at once (fitsInPlace) is left to pread: each such
  // read would bring a page in again. Reads on or next to the page read
  // last (a walk in record order) are served.
  const char* recordInPlace(uint32_t recno, bool anywhere);
  bool fitsInPlace() const;
  // Has the processor start bringing in record recno's bytes where
  // recordInPlace(recno, false) would serve them now, so that its read soon
  // after waits less; nothing else changes and nothing faults.
  void prefetchRecord(uint32_t recno) const;
  // recordInPlace for a record under this descriptor's lock, read afresh
  // before it is rewritten: served wherever it lies, its pages counted each
  // once (a writer meets the same rows' pages again and again), so that
  // they are let go only once as many are held as a writer's may be.
  const char* lockedRecordInPlace(uint32_t recno);
  // The same for a record read at random (a seek's row): rows a table is
  // sought for again and again stay in the mapping up to that many pages,
  // where recordInPlace would leave each to a read of its own. Served only
  // past the first kSeeksRead of this descriptor, and only for a page a
  // seek came to before, come to again from more than a few pages off;
  // otherwise left to a read (nullptr). A read fault maps the cached pages
  // around the row too, so a table sought a few thousand times, as a
  // report's lookups are, or once through in key order, as a run over
  // every client seeks its rows, would hold megabytes for what a read each
  // costs less than its run.
  const char* scatteredRecordInPlace(uint32_t recno);
  static constexpr uint32_t kSeeksRead = 8192;
  // The pages recordInPlace brought in, let go where they are more than a
  // few: the process holds them no longer than the walks that read them.
  void letGoInPlace() { view_.LetGoPast(size_t{4} << 20); }
  // Whether records may be read in place: only while nobody can cut the
  // file below the records counted (a cut reached through a mapping
  // faults). The opener allows it once no stopped pack is left to finish.
  void allowInPlaceReads(bool allowed);
  bool readsInPlace() const { return inPlace_; }
  // Maps what in-place reads need now, rather than after a few looks: for
  // walks about to read many rows.
  void readInPlaceFromNow() {
    if (!headTried_ && inPlaceAllowed_) mapHead();
  }
  // The first write of the record this descriptor appended puts bytes 1..
  // before the flag byte (one store, last): a write cut short leaves the
  // deleted row the append wrote, never a live row half new.
  Status writeRecord(uint32_t recno, const char* buf);
  // True when the next write of recno is that first write.
  bool firstWrite(uint32_t recno) const { return recno != 0 && recno == unwritten_; }

  // Appends buf (its flag byte the deleted mark, so that a writer killed
  // before or during its first writeRecord leaves a deleted row) as record
  // count()+1 under the header lock and locks it for
  // this descriptor (lockRecord semantics), unless lockNew is false: record
  // first, then the header count, so a crash between them loses nothing the
  // header announces. kLocked when the header lock stays held elsewhere (it
  // waits up to about 2 s for it) or the new record's lock is held elsewhere.
  // *recno receives the new number.
  // beforeWrite (when given) runs once the new record is locked, before
  // anything is written: a failure it returns stops the append.
  Status append(const char* buf, bool lockNew, uint32_t* recno,
                const std::function<Status(uint32_t recno)>& beforeWrite = {});
  // Rows past the header's count (another writer killed between its row and
  // its count): kCorrupt naming them, unless each is the deleted placeholder
  // an append of ours leaves (whose place the next append takes). Nothing
  // writes over them until the header counts them.
  Status refuseHiddenRows(const std::string& placeholder);
  // Counts the records past the header's count in it, as far as each reads
  // whole (a deletion flag first; the deleted placeholder whose flag the end
  // byte of a later append covers is marked deleted again); *taken of them.
  Status takeBackHiddenRows(const std::string& placeholder, uint32_t* taken);
  // True when the file holds whole records past the header's count.
  bool heldPastCount();
  // The header lock for work that no append may overlap, waiting briefly.
  Status lockHeader();
  void unlockHeader();

  // Rewrites the header (count, date, flags) from header() with count n.
  Status writeCount(uint32_t n);
  Status setFlags(uint8_t flags);
  // Truncates to n records (zap, pack), updating the header and the EOF byte.
  Status truncateTo(uint32_t n);
  // Cuts the file below record r, taken back while others may read it in
  // place, the header left as it is: each memory page that held part of r
  // keeps its first byte, so a read through a mapping that counted r
  // faults on none and finds its deleted flag; less than a record stays
  // past r - 1, as every engine counts the file. False (nothing cut) when
  // that cannot be: r's last byte alone on its page.
  bool mayCutBelow(uint32_t r) const;
  Status cutBelow(uint32_t r);
  // The records the file holds and the count measured afresh.
  Status remeasure();

  // Byte locks, each tried once but waitLockRecord, which queues at the
  // record's gate and waits in turn until the time given.
  bool tryLockRecord(uint32_t recno);
  bool waitLockRecord(uint32_t recno, std::chrono::steady_clock::time_point until);
  void unlockRecord(uint32_t recno);
  bool tryLockFile();
  void unlockFile();
  // Whether another holder has record recno locked, or the file: a writer
  // may be changing it.
  bool recordLockedElsewhere(uint32_t recno) const;

 private:
  // Whether scatteredRecordInPlace would serve a record starting on page
  // now: past the first seeks, a page sought before, come to again from
  // more than kNearSought pages off.
  bool soughtAgain(uint64_t page) const;
  static constexpr uint64_t kNearSought = 8;
  Status readHeader();
  // The count (bytes 4..7) and the stamp (bytes 1..7, the date and the
  // count): through the mapping of the first page where the file system
  // keeps mappings coherent, with pread and pwrite elsewhere.
  Status readStoredCount(uint32_t* n);
  Status writeStamp(uint32_t n);
  void mapHead();
  // A look at the first page (a count read, a row asked in place): maps it
  // past the first few.
  void lookedAtHead() {
    if (!headTried_ && ++headLooks_ > kHeadLooksUnmapped) mapHead();
  }
  static constexpr uint32_t kHeadLooksUnmapped = 8;
  // Records the file holds, measured again only when n exceeds what it held.
  Status heldAtLeast(uint32_t n, uint64_t* held);
  // refuseHiddenRows with the stored count n and held records measured.
  Status hiddenRowsRefusal(const char* placeholder, uint32_t n, uint64_t held);

  void holdAloneWrites();
  void letGoAloneWrites();

  int fd_ = -1;
  ChangeLog* watch_ = nullptr;
  WriteSpan* aloneSpan_ = nullptr;  // AloneWrites'
  int spans_ = 0;                   // WriteSpans open
  bool aloneWrote_ = false;         // exclusive: written since the opening, from aloneFrom_
  uint64_t aloneFrom_ = 0;
  bool aloneLogged_ = false;   // the table has a change log to tell them
  uint64_t aloneAt_ = 0;       // where our last write left the file
  bool aloneCrossed_ = false;  // another program wrote between two of ours
  bool readOnly_ = true;
  bool exclusive_ = false;  // nobody else has the file: no byte-range locks
  std::string path_;
  DbfHeader header_;
  uint32_t count_ = 0;
  uint64_t identity_[3] = {};
  uint64_t held_ = 0;        // whole records the file held when last measured
  uint8_t* head_ = nullptr;  // shared mapping of the first page (the header never shrinks below it)
  bool headWritable_ = false;
  bool headTried_ = false;  // mapHead ran since the opening
  uint32_t headLooks_ = 0;  // lookedAtHead's calls before it
  // The record this descriptor appended last, while its lock (or the file
  // lock, or exclusive use) keeps anyone from cutting the file below it: its
  // rewrite (the fields put after append) goes through records_.
  uint32_t mappedRecord_ = 0;
  uint32_t unwritten_ = 0;  // appended by this descriptor, not yet written over
  cdx::FileMap records_;
  cdx::FileMap view_;  // read-only, for recordInPlace
  bool inPlace_ = false;
  bool inPlaceAllowed_ = false;       // as allowInPlaceReads last said
  uint64_t viewPage_ = UINT64_MAX;    // the page recordInPlace read last
  uint32_t seeksAsked_ = 0;           // scatteredRecordInPlace's calls, up to kSeeksRead
  std::vector<uint64_t> sought_;      // a bit for each page a seek came to
  uint64_t soughtPage_ = UINT64_MAX;  // the page the last seek came to
  std::string appendBytes_;           // the record and end-of-file byte an append writes, kept for the next
};

}  // namespace xbase
