#pragma once
// The inside of xbase::Table, shared by its table_*.cpp files. Not for users
// of the engine.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/xbase/cdx_cursor.h"
#include "platform/xbase/cdx_file.h"
#include "platform/xbase/change_log.h"
#include "platform/xbase/dbf_file.h"
#include "platform/xbase/expr_expression.h"
#include "platform/xbase/filter_key_range.h"
#include "platform/xbase/fpt_file.h"
#include "platform/xbase/read_ahead.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/record_condition.h"
#include "platform/xbase/row_bits.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_context.h"

namespace xbase {

class IndexFile;            // table_index.h
struct JournalFolderWatch;  // change_journal.h

int64_t SteadyNs();     // the steady clock in nanoseconds (table_change.cpp)
struct OrderSlot;       // table_index.h
struct PairsSeen;       // table_order.cpp
struct PairDifference;  // table_order.cpp

struct Relation {
  Table* child = nullptr;
  Expression key;
  bool selective = false;
};

// A pack's note beside its table (table_maint.cpp): the rows it moves, kept
// until the pack is done, so that a pack stopped at any write is finished.
struct PackNote {
  uint32_t headerLength = 0, recordLength = 0;
  uint32_t count = 0;             // records before the pack
  uint32_t kept = 0;              // after it
  uint32_t first = 0;             // the first record whose place changes
  std::vector<uint32_t> sources;  // the old number of each row moved to first, first + 1, ...
  std::string rows;               // their bytes
  void add(uint32_t from, const std::string& record);
};
std::string PackNotePath(const std::string& dbfPath);
Status WritePackNote(const std::string& path, const PackNote& note, int likeFd);
bool ReadPackNote(const std::string& path, PackNote* note);
Status ApplyPackNote(DbfFile& dbf, const PackNote& note);
bool PackNoteStands(const std::string& dbfPath);  // a pack of the table stopped before its rows were in place
// While a pack's rows move, its table's structural index lies under this
// name and an empty file holds the index's own, which every other engine
// refuses to open (so it refuses the table): no engine reads keys that
// point at rows moved. The pack puts it back once it follows the rows; an
// opening puts back one a stopped pack left (PutBackPackIndex).
std::string PackIndexAsidePath(const std::string& dbfPath);
// At an opening for writing of the table at dbfPath (its file open in
// dbf), when PackIndexAsidePath stands: the index put back in its name (or,
// when the name holds an index again, the one aside taken away), unless the
// packer still holds the table: kLocked then, in words. (A reader's opening
// has a writer's finish the pack first.)
Status PutBackPackIndex(DbfFile& dbf, const std::string& dbfPath, bool shared);

struct Table::Impl {
  explicit Impl(Table* owner);
  ~Impl();

  Table* self;
  Status status;
  bool open = false;
  OpenOptions options;
  // This object's own choice of hiding deleted rows; none: the process's.
  std::optional<bool> ownDeletedHidden;
  bool hidesDeleted() const { return ownDeletedHidden ? *ownDeletedHidden : DeletedHidden(); }
  std::string path;
  // The path made absolute and normal: the one name the table and its data
  // folder's journal folder are known by in this process, however opened.
  std::string normalPath;
  JournalFolderWatch* journalWatch = nullptr;  // its journal folder's, taken at the first lock
  std::string asked;                           // the path the last open was given
  Status openStatus;                           // and what it answered
  bool missingFromFolder = false;              // a table that must be there was not (MustExistRule)
  DbfFile dbf;
  std::unique_ptr<MemoFile> memo;
  CodePage codePage = CodePage::kWin1252;
  std::vector<FieldSpec> fields;
  std::vector<uint32_t> offsets;
  std::vector<std::string> upperNames;
  std::vector<int> nameSlots;  // upperNames by their hash (fieldPos): a place from 1, 0 when free

  // Position. recno is count+1 at EOF.
  uint32_t recno = 0;
  bool eof = true;
  bool bof = true;
  bool found = false;

  // The current record as read (or as changed), read lazily after a move.
  std::string rec;
  mutable ReadAhead readAhead;  // blocks of records while a settling walk lasts
  // Records read at once for a walk in record order of a filter whose rows
  // are known, shared: used only while the move's check found the table as
  // it was when they were read (see loadFromFilterBlock).
  struct FilterBlock {
    uint32_t first = 0, count = 0;
    uint64_t stamp = 0;
    int64_t modified = 0;
    std::string bytes;
    void drop() { count = 0; }
  } filterBlock;
  bool loadFromFilterBlock();
  bool loaded = false;
  bool dirty = false;
  bool appended = false;       // rec is a new record (its blank record's keys are in the tags)
  bool countJustRead = false;  // the opening's header read gave the count: its first row takes it
  bool unsynced = false;       // written since the last sync()
  Status lostWrite;            // a write that failed on a move, told by the next commit()
  std::string before;          // rec as the tags hold it, for the old keys
  std::vector<std::pair<int, std::string>> memoPending;  // field index, stored bytes
  // status is that of a write the move made, no read (read_failure.h).
  bool statusFromWrite = false;

  std::vector<uint32_t> locks;  // record locks held
  bool fileLock = false;

  // Orders.
  std::vector<std::unique_ptr<IndexFile>> indexes;
  std::vector<OrderSlot*> orders;  // over all index files, 1-based through order - 1
  int order = 0;
  bool cursorSynced = false;  // the current tag's cursor stands on recno

  // The rows this table's writers change, named for other objects' filters.
  ChangeLog changeLog;

  // Filter and locate.
  std::string filterText;
  Expression filterExpr;
  std::unique_ptr<RecordCondition> filterCondition;  // filterExpr over the record's bytes
  uint64_t filterGeneration = 0;                     // grows with every filter set or cleared
  // The rows the filter passes (deleted ones out while hidden), found by
  // one pass over the records or the part of a tag the filter fixes, kept
  // while the table's stamp stays as it was before that pass. Until a pass
  // is made the rows are found as a walk reaches them (lazy): the first page
  // needs only the rows it shows, and the pass is made in steps the list
  // asks for when idle, or at once when a walk reads too many in vain.
  struct FilterRows {
    RowBits bits;
    bool built = false;
    bool lazy = false;       // bits hold the rows of known only
    RowBits known;           // while lazy: the rows evaluated
    uint32_t scanned = 0;    // while lazy: the step pass has evaluated 1..scanned
    uint32_t lazyReads = 0;  // rows a walk evaluated since the lazy start
    uint32_t lazyVain = 0;   // ... that did not pass
    bool logKnown = false;   // logSeq holds the change log's sequence when the rows were current
    uint64_t logSeq = 0;
    uint64_t racySeq = 0;  // logSeq when the stamp was last taken
    bool hideDeleted = false;
    uint64_t stamp = 0;     // indexStamp() before the pass
    int64_t modified = 0;   // the DBF's modification time then (ns)
    bool racy = false;      // modified so close to the pass that a write in the same clock tick could hide
    int64_t judgedNs = 0;   // the wall clock when racy was last judged
    int64_t checkedNs = 0;  // steady time of the last move's check that found nothing changed (0: none since)
    uint64_t passes = 0;    // passes made since the filter was set
    bool byIndex = false;   // the last pass walked a tag
    bool scoped = false;    // ... the current order's scope: rows outside it are not known
    // When few rows pass: the first and last of them in an order (walk
    // terms), so that the ends of a walk need not pass over the rest of
    // the tag; 0 for none.
    int endsOrder = -1;
    bool endsReversed = false;
    uint32_t first = 0, last = 0;
    // While lazy, when the current order's tag holds every row that may
    // pass in one part (the filter fixes it, or a scope): the walk of that
    // part, on its next entry, which the steps go on with instead of a pass
    // over the records; null when none serves.
    std::unique_ptr<CdxCursor> part;
    uint32_t partWalked = 0;  // entries of the part read so far
  } filterRows;
  Expression locateExpr;

  // Relations.
  std::vector<Relation> children;
  std::vector<Table*> parents;
  bool relating = false;
  bool quiet = false;  // bulk walks: no relations, no notifications
  // A list's budget for one move while the filter's rows are being found
  // (0: none), the hidden entries the move has passed over, and the last
  // entry it looked at when the budget stopped it (0: not stopped).
  uint32_t walkBudget = 0;
  uint32_t walkSpent = 0;
  uint32_t walkCutAt = 0;
  bool walkStopped = false;  // a row had to be read past the reads in vain a pass is worth
  uint32_t walkReads = 0;    // rows this move read one by one
  void beginMove() {
    walkSpent = 0;
    walkCutAt = 0;
    walkStopped = false;
    walkReads = 0;
  }
  // True (at EOF) when this move has used its budget up.
  bool walkCutHere();

  // Expression contexts over this table: stored bytes (keys) and UTF-8 values.
  TableContext rawContext;
  TableContext valueContext;

  // --- helpers (table.cpp)
  bool fail(Code code, std::string message);
  bool fail(const Status& s);
  // Notes s for the command running when it is a failed read (read_failure.h);
  // noteFailure notes it as it stands.
  void noteRead(const Status& s);
  void noteFailure(const Status& s, bool opening);
  bool checkOpen() {  // inline, as flush: every move asks both
    if (!open) return notOpen();
    if (!status.ok() && !wrongRowKept) {
      status = Status();
      statusFromWrite = false;
    }
    return true;
  }
  bool notOpen();
  bool exclusive() const { return !options.shared; }
  bool mayWriteCurrent();  // read-write, on a record, locked where needed
  bool holdsFileOrExclusive() const { return exclusive() || fileLock; }
  uint32_t count();  // fresh in shared mode
  uint32_t knownCount() const { return dbf.count(); }
  Status load();     // reads rec for recno (blank at EOF), checked against the entry that gave it
  Status loadRow();  // load's read
  Status loadInto(uint32_t r, std::string* buf) const;
  void invalidate();  // drops rec after a move
  std::string blankRecord() const;
  std::string blank;        // blankRecord() of the open table
  std::string placeholder;  // blank marked deleted: what an append stores until its commit
  Status flush() { return dirty ? flushDirty() : Status(); }  // writes a pending change
  Status flushDirty();
  Status writeChange();  // flush's work: memos, record and keys, or nothing
  Status checkLinked();  // the table's files are still in their folder
  // When the shared append of the row now pending checked it (steady clock,
  // ns): its commit close behind takes that check as its own.
  int64_t appendCheckedAt = 0;
  // The journal folder watch's mark of names gone, taken before the last
  // check that found the file linked, and when the last quiet lock found
  // it unchanged (steady clock, ns): a commit close behind takes that.
  uint64_t linkedMark = ~uint64_t{0};
  int64_t linkSeenAt = 0;
  Status removed;    // kept once checkLinked found them gone: an unlinked file stays so
  bool isVisible();  // deleted/filter rules on the current record
  // At the start of a move: the filter's rows, found again when the table
  // changed since they were (or DeletedHidden() was switched).
  void prepareFilter();
  bool filterRowsLazy() const { return filterRows.lazy && filterRows.hideDeleted == hidesDeleted() && filterCondition; }
  void startLazyFilterRows(bool hideDeleted);
  // Another object's writes: the rows the change log names are read again
  // (racy: also the last ones noted before the stamp was taken); false when
  // it cannot name them all (then every row is found anew).
  bool rereadLoggedRows(bool racy);
  // The step pass: evaluates up to most rows not yet known; true when every
  // row is known (the rows then remembered as after a whole pass).
  Status stepFilterRows(uint32_t most, bool* done);
  Status passInParallel(uint32_t from, uint32_t to);  // rows from..to not yet known
  // False while the rows held were found within the clock tick of the last
  // write (the next look past it finds them again).
  bool filterRowsSettled() const;
  void dropFilterRows() {
    filterRows.built = filterRows.lazy = false;
    filterRows.part.reset();
  }
  // Starts the lazy walk of the current order's part that holds every row
  // the filter may pass; false when no such part serves (rows then found
  // by other means).
  bool startPartWalk();
  Status stepFilterPart(uint32_t most, bool* done);  // stepFilterRows over the part
  // The part of slot's tag the filter fixes, null when it fixes none.
  const KeyRange* filterPart(OrderSlot& slot);
  bool filterRowsUsable() const {
    return filterRows.built && filterRows.hideDeleted == hidesDeleted() && filterCondition;
  }
  void completeFilterRows();  // the step pass to its end, while lazy
  // While lazy: whether the current record is visible, read if not known;
  // false when the rows are not lazy or recno lies past them.
  bool lazyFilterVisible(bool* visible);
  // Once walks have read too many rows in vain, the whole pass is made
  // instead; true when it was (the rows are then remembered).
  bool lazyWalkTooLong();
  uint32_t lazyVainMost() const;
  // The first and last passing rows in the current order, when they are
  // known cheaply (few rows pass, no scope, a tag that holds every row).
  bool filterEnds(uint32_t* first, uint32_t* last);
  bool findFilterRowsByIndex(bool hideDeleted);  // false: no tag serves, or too many rows in its part
  bool filterPasses(const char* buf, uint32_t r, bool hideDeleted);
  void noteFilterRow(uint32_t r, const std::string& buf);  // after this object wrote r
  uint64_t indexStamp();                                   // index counters and the header's count
  int64_t modifiedNs() const;                              // the DBF's modification time, 0 unknown
  void setEof();
  void moved();          // relations and notification after a move
  void tell(int code) {  // notification unless quiet
    if (!quiet) self->notify(code);
  }
  std::string fieldText(int index, const std::string& buf, bool raw);  // C/M text (raw: stored bytes)
  runtime::Value fieldValue(int index, const std::string& buf, bool raw);
  Status putBytes(int index, const runtime::Value& v);
  bool finishAppend(uint32_t r, const std::string& stored, const Status& keys);  // append's end

  // --- walking in the current order (natural or a tag)
  bool walkFirst(uint32_t* r);
  bool walkLast(uint32_t* r);
  bool walkNext(uint32_t* r);
  bool walkPrev(uint32_t* r);
  void goRecord(uint32_t r);  // position on r without checks
  // False, with kCorrupt naming the current order's index file, when the
  // tag gave a record number past the table's records (the count read
  // afresh): keys are written only for rows the header counts.
  bool tagRecordHeld(uint32_t r);
  // A tag holds a key for every record its FOR condition admits (every
  // record, deleted ones too, without one; one for each distinct key of
  // them when unique), each the key its row gives: one that lacks an entry
  // (a row another program wrote with the index closed, a page write lost)
  // or holds a key its row no longer gives (a row another program changed
  // writing the DBF alone) answers a seek wrongly. Every row's keys are
  // compared with the tag's entries; a difference is damage (readFailed)
  // naming the row, but for the rows of our appends whose keys come at
  // their commit. One a writer elsewhere may stand in (a row's lock, the
  // file's, an append's, the index's: another engine writes a row and its
  // keys in either order under the row's lock) is judged again once the
  // lock goes, within the lock wait (SetHeldRowWait), and is damage still
  // held then. Only a change this program's writers did not make can leave
  // a tag so (the table's change log keeps the index's state and the rows'
  // as they left them): the check runs once after each such change, to the
  // index or to the rows, and not at all after theirs, nor again for our
  // writes made while it reads. Asked as an order is selected (a table
  // class's opening selects its own), for shared tables only.
  void checkTagHoldsEvery(OrderSlot& slot);
  // The order's tag judged again at the first read through it of each
  // command: the table may have stood open since another program changed it.
  void askAgain() {
    if (options.shared && askedIn != CommandsBegun()) askedAgain();
  }
  void askedAgain();
  uint64_t askedIn = 0;  // the command in which the current order's tag was judged last
  // The index's state and the rows' read where no writer of ours stands
  // between its marks: no index session held elsewhere (waited for a
  // moment), the rows in our writers' turn, which the result holds: give
  // it back to changeLog.endRows.
  int settledStates(const IndexFile& f, uint64_t* state, uint64_t* rowsState);
  // The index file's state as the change log names it: the files' identity,
  // the sum of the index's version counters and its written mark.
  uint64_t indexState(const IndexFile& f) const;
  // Keeps in the change log what a write session of this object changed in
  // its table's structural index.
  void keepSession(IndexFile& f, const CdxFile::SessionEnd& end);
  // The (key, record) pairs slot must hold, from one pass over the table's
  // first records rows (those its FOR condition admits; each distinct key
  // once on a unique tag), and those it holds for them, from a walk of its
  // entries; keep: each pair kept too, to name a difference.
  Status rowPairs(OrderSlot& slot, uint32_t records, bool keep, PairsSeen* seen);
  Status entryPairs(OrderSlot& slot, uint32_t records, bool keep, PairsSeen* seen);
  // Both sides read afresh and their difference taken (table_order.cpp).
  Status pairDifference(OrderSlot& slot, uint32_t records, PairDifference* d);
  // The difference in words, naming the tag and a record where it can.
  Status pairDamage(const OrderSlot& slot, const PairDifference& d) const;
  // Whether a writer elsewhere may stand in the difference now: the lock of
  // one of its rows, the file's, an append's or the index's held by another.
  bool heldBetween(const OrderSlot& slot, const PairDifference& d) const;
  // A difference the check found, judged: true when it goes (a writer's in
  // the moment; *whole: the rows the tag is known to hold), false when told
  // as damage (readFailed).
  bool judgeDifference(OrderSlot& slot, uint32_t records, uint32_t* whole);
  // Whether another writer may be appending the rows past held: rows noted
  // pending, the file or one of the newest rows locked by another.
  bool appendsUnderWay(const OrderSlot& slot, uint64_t held, uint32_t records) const;
  // A row a tag gave (a seek, a walk in its order) must give the key of the
  // entry that led to it, FOR condition and all: the first read of the row
  // (load, or a walk's test of its bytes where they lie) compares them
  // while the order's cursor still stands on the entry, at the cost of one
  // key made from bytes read anyway; a move that reads nothing pays
  // nothing. A row that does not is the tag's damage: the read fails with
  // kCorrupt naming the index file and the tag, the table at EOF, and the
  // status stays through the reads and skips that follow until the table
  // is positioned anew (top, bottom, a seek, goTo). Tags whose key reads
  // more than the record (a memo, the date) are not checked.
  //
  // Whether the current row is the one the current order's cursor stands
  // on, reached through it: the rows its first read compares (checkIndexRow).
  bool rowFromTag() {
    if (order == 0 || !cursorSynced || eof) return false;
    const OrderSlot* s = orders[static_cast<size_t>(order - 1)];
    return rowFromTag(*s);
  }
  bool rowFromTag(const OrderSlot& s) const;  // table_order.cpp
  std::string entryKey;                       // the entry's key, once the row is found wrong
  std::string rowKey;                         // the row's key as made for the check
  uint64_t wrongRows = 0;                     // rows found wrong so far: a walk stops when it grows
  bool wrongRowKept = false;                  // status is a wrong row's, kept (see checkOpen)
  Status checkIndexRow();                     // rec against the cursor's entry; REQUIRES: rowFromTag()
  bool checkRowInPlace(const char* stored);   // the same on stored bytes where they lie; false: wrong
  // Whether row (record r, as read) gives entry's key in slot; in shared
  // use a row found wrong is read again (into row) while another holds it,
  // and one whose entry is gone meanwhile is taken as it now stands.
  bool rowGivesEntry(OrderSlot& slot, uint32_t r, std::string_view entry, std::string* row);
  // Whether another writer may stand between record r's bytes and slot's
  // keys for it: it holds the row or the file, or the index has keys noted
  // still to write. A row and a tag that disagree then prove nothing.
  bool writerBetween(const OrderSlot& slot, uint32_t r) const;
  // Whether slot (null: a tag not open here) still lacks an entry for
  // record r, which a walk of it did not give: while a writer may stand
  // between the row and its keys the entry is looked for again until it
  // comes or the writer lets go, within the held-row wait; a writer still
  // there then leaves the entry lacking all the same.
  bool entryStillLacking(OrderSlot* slot, uint32_t r);
  // A bare seek on a shared table whose row the mapping does not serve
  // leaves the row's check to its first read, as a walk does, but keeps it
  // until made (the check would be a random read of its own): the rows so found
  // wait here (the entry's key copied) until their first read checks them,
  // or the failed-read door's question, a command's start or end, the
  // table's closing, a change of its tags or the list's bound has them
  // checked (checkUncheckedRows), each row read then. A table held
  // exclusively answers its own failures, so its seeks check at once.
  struct UncheckedRow {
    uint32_t recno = 0;
    OrderSlot* slot = nullptr;
    std::string key;
    std::string row;    // its bytes, while checked
    bool read = false;  // ... read already
  };
  std::vector<UncheckedRow> unchecked;  // the first uncheckedCount, the rest kept for their buffers
  size_t uncheckedCount = 0;
  static constexpr size_t kUncheckedMost = 64;
  struct UncheckedHolder final : UncheckedRows {
    Impl* m = nullptr;
    std::thread::id thread;
    bool held = false;
    void checkUnchecked() override { m->checkUncheckedRows(); }
  } uncheckedHolder;
  void leaveRowUnchecked();  // the seek's row, found (REQUIRES: rowFromTag(), nothing read)
  void checkUncheckedRows();
  void letGoUnchecked();  // at the close, after checkUncheckedRows
  // The current row is the last one a seek left unchecked.
  bool currentUnchecked() {
    return uncheckedCount != 0 && unchecked[uncheckedCount - 1].recno == recno && rowFromTag() &&
           unchecked[uncheckedCount - 1].slot == current();
  }
  void positionAnew() {  // a move that places the table afresh drops a kept wrong row
    if (wrongRowKept) {
      wrongRowKept = false;
      status = Status();
    }
  }
  // Every failure of a record's read or of a move's read of its tag (a
  // damaged page, a record past the table, a row its entry does not give)
  // is set here: the one place such a failure is told.
  void readFailed(Status s) {
    status = std::move(s);
    statusFromWrite = false;
    noteRead(status);
  }
  bool settleForward();  // from the current record to the first visible one
  bool settleBackward();
  // Under a filter, where the records can be read in place (local file
  // systems): each row reached is tested on its stored bytes, as fresh as a
  // read, so a move needs no look at whether the table changed. Else, or
  // once a move has tested many rows in vain, the remembered rows answer.
  bool filtersInPlace() const;
  // The last move in place tested its rows in vain: once the rows are
  // found, the remembered rows serve such a sparse filter better.
  bool inPlaceVain = false;
  uint32_t inPlaceTested = 0;               // rows tested in place since the filter was set
  bool settle(bool forward, bool inPlace);  // settleForward or settleBackward, in place first when asked

  // --- orders (table_order.cpp)
  Status openIndexFile(const std::string& file, bool structural);
  void closeIndexes();
  std::string currentOrderName() const;
  // After slots were rebuilt: the order list again, keeping the order named current.
  void rebuildOrderList(const std::string& current);
  // The key of buf (record r) in slot; false when the FOR condition excludes it.
  bool keyOf(OrderSlot& slot, const std::string& buf, uint32_t r, std::string* key);
  Status collectEntries(OrderSlot& slot, std::vector<CdxKeyEntry>* out);
  Status adoptUniqueKey(OrderSlot& slot, const std::string& key, uint32_t leaving);
  Status rewriteFile(IndexFile& f, bool empty);
  // Takes every entry of f out where it lies, with exclusive use, when it
  // holds few; *done false when it left f to rewriteFile.
  Status emptyInPlace(IndexFile& f, bool* done);
  OrderSlot* current() { return order > 0 ? orders[static_cast<size_t>(order - 1)] : nullptr; }
  // Puts the current tag's cursor on recno; *exact false when the record has
  // no entry (the cursor then stands on the entry that follows).
  Status syncCursor(bool* exact);
  // The key changes of record r from old to now, per index file (none for
  // the files whose keys stay): the first count of list, the entries past it
  // kept with their buffers so that the next change allocates nothing.
  struct KeyEdit {
    OrderSlot* slot = nullptr;
    bool had = false, has = false;
    std::string before, after;
  };
  struct KeyEdits {
    std::vector<KeyEdit> list;
    size_t count = 0;
    bool empty() const { return count == 0; }
  };
  void keyEdits(uint32_t r, const std::string* old, const std::string& now, std::vector<KeyEdits>* edits);
  // Applies edits to f (REQUIRES its write lock).
  Status applyKeyEdits(IndexFile& f, uint32_t r, const KeyEdits& edits);
  // The buffers of the last change or append, for the next, so that neither
  // allocates; taken while one is at work (a change inside another, were
  // there one, would use buffers of its own).
  struct ChangeBuffers {
    std::string record;
    std::vector<KeyEdits> edits;
    std::vector<IndexFile*> locked;  // the index files locked
  };
  ChangeBuffers spare;
  bool spareTaken = false;
  class BorrowedBuffers {
   public:
    explicit BorrowedBuffers(Impl& m) : m_(m), own_(m.spareTaken) { m.spareTaken = true; }
    ~BorrowedBuffers() {
      if (!own_) m_.spareTaken = false;
    }
    ChangeBuffers& get() { return own_ ? local_ : m_.spare; }

   private:
    Impl& m_;
    bool own_;  // the spare ones were taken already
    ChangeBuffers local_;
  };
  // Under f's write lock: when the file carries the mark of a change that
  // never finished, rebuilds its tags from the records. *rebuilt tells.
  Status repairIfInterrupted(IndexFile& f, bool* rebuilt);
  // Pending rows of f whose writers are gone get their keys (under f's lock).
  Status indexDeadPending(IndexFile& f);
  bool pendingAlive(IndexFile& f, uint32_t r);  // its writer still holds it
  std::vector<uint32_t> rebuildSkip;            // rows a rebuild leaves to their writers' commits
  bool seekBytes(const std::string& key, bool soft, bool last);
  bool orderFirst(uint32_t* r);
  bool orderLast(uint32_t* r);
  bool orderNext(uint32_t* r);
  bool orderPrev(uint32_t* r);
  Status rebuildAll();
  Status zapIndexes();
  // At a read-write open: the rows of a pack that was stopped moved as its
  // note says, and the note removed (*finished). Looked for where an index
  // file carries a change mark (a pack marks every index file before its
  // first move), or where no structural index is opened to tell.
  Status finishPack(bool* finished);
  // At a read-write open that opens no structural index, once no pack's
  // note stands: the index a stopped pack left aside made to follow the
  // rows it finished (rebuilt there when marked) and put back in its name,
  // so that the index files opened next find it whole.
  Status showStoppedPackIndex();

  // --- relations (table_relation.cpp)
  void relateChildren();
  void relateTo(const runtime::Value& rawKey, bool selective);
  void dropRelations();
};

}  // namespace xbase
