#pragma once
// xbase::Table: one open DBF table with its FPT memo file and its CDX index
// files, shared with other objects and processes through the FoxPro lock
// scheme (see README.md in this folder).
//
// Contract shared by every method:
// - An unopened (or failed, or closed) object fails every call harmlessly:
//   bool results are false, counts 0, values nil, statuses kNotOpen.
// - A failing call leaves its reason in status(); a succeeding call that
//   returns bool clears it.
// - The engine never waits for a lock: every lock is tried once.
// - Text crosses this interface as UTF-8; the files hold the table's code
//   page (header byte 29, or DefaultCodePage() when that byte is 0). Index
//   keys are built on the stored bytes.
// - A changed record is written when the row pointer moves, on commit(),
//   unlock() and close(); its index keys and memos go with it.
// - In shared mode no record is kept across a move: every move re-reads, and
//   the record count is re-read from the header where it matters (recCount,
//   goBottom, skipping or going past the known end, a tag leading past it).
//   Tags are read afresh whenever another writer changed the CDX.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"
#include "platform/xbase/codepage.h"
#include "platform/xbase/data_server.h"
#include "platform/xbase/schema.h"
#include "platform/xbase/status.h"

namespace xbase {

// --- process-wide settings (may be switched at run time; they apply to
// every object from its next move on)

// Deleted rows hidden from navigation, seek, filters, keyNo excepted.
void SetDeletedHidden(bool hidden);
bool DeletedHidden();

struct OpenOptions {
  bool shared = true;     // false: exclusive (fails while anyone has the table open)
  bool readOnly = false;  // true: no write, no lock beyond the share mode
  // Opens the structural CDX (base name + ".cdx", any letter case) when present.
  bool structuralIndex = true;
  // A read-write opening that finds a pack stopped part way, the table
  // written since by another program, plays the pack's note from what it
  // holds when that tells every row's place, and is refused in words
  // otherwise; with this set (the setup tool's repair) it plays the note
  // all the same, keeping each row whose place it cannot tell.
  bool playStoppedPack = false;
};

// Whether the table at path (as an opening was given it), whose file a
// shared opening did not find, is one its folder must have. The program
// gives it once, as it starts (the table layer gives the data folder's own
// list of its tables); every shared opening asks it, by whatever path it
// was asked for, and only when no file is found. True: the opening fails
// (kNotFound, Table::missingFromFolder) and is noted at the door as a
// failed opening (read_failure.h), never read as an empty table. Without a
// rule, or when it says false, the table reads as empty, as it always has.
using MustExistRule = bool (*)(const std::string& path);
// Gives the rule (nullptr: none) and returns the one it replaces.
MustExistRule SetMustExistRule(MustExistRule rule);

struct CreateOptions {
  // DBF version byte; 0 chooses 0x03, or 0xF5 when a memo field exists.
  // 0x30 (Visual FoxPro) is written with 4-byte binary memo pointers.
  uint8_t version = 0;
  uint8_t codePageByte = 0;  // header byte 29
  bool overwrite = false;    // false: kExists when the DBF is there
};

// Which end of the current order a scope bound applies to.
enum class ScopeEnd { kTop, kBottom };

// A whole filter pass over at least this many bytes of records is shared
// among threads (16 MB by default; tests set 0 to run every pass so).
void SetParallelFilterPassFrom(uint64_t bytes);

// How many tables this process has opened so far (benchmarks count the
// opens a run makes).
uint64_t TablesOpened();
// How many times this process counted a tag's keys against its table (the
// check after a change this program's writers did not make): for tests and
// benchmarks.
uint64_t TagCountsTaken();
// The records those checks read to count what a tag with a condition or a
// unique key must hold (for benchmarks).
uint64_t TagRowsRead();
// How long that check waits for a writer elsewhere holding a row it found
// differing from its keys (the row's lock, the file's, an append's, the
// index's) to let it go before it tells the difference as damage: 2 s, the
// index's lock wait, unless set (tests shorten it).
void SetHeldRowWait(std::chrono::milliseconds wait);

// What a table knows of its filter's rows (tests and benchmarks).
struct FilterStats {
  bool known = false;    // the rows are remembered
  uint32_t passing = 0;  // rows the filter passes (deleted ones out while hidden)
  uint64_t passes = 0;   // passes over the records (or a tag's part) since the filter was set
  bool byIndex = false;  // the last pass walked the part of a tag the filter fixes
  size_t bytes = 0;      // memory the remembered rows take
  uint32_t walked = 0;   // rows read one by one by moves since the rows were last found anew
};

// One tag as open on the table: its description and the index file it lives in.
struct OrderInfo {
  TagSpec tag;
  std::string file;  // path of the CDX file
};

class Table final : public DataServer {
 public:
  Table();
  ~Table() override;  // close()

  // --- life

  // Creates path (DBF, an FPT when spec has a memo field, and every index of
  // spec.indexes: an empty file name is the structural CDX). spec.file is not
  // used. The table is not left open.
  static Status Create(const std::string& path, const TableSpec& spec, const CreateOptions& options = {});

  // Opens path (resolved case-insensitively) with its memo file and, by
  // default, its structural CDX. After success: natural order, first record
  // current (EOF when empty). On failure the object stays unopened.
  // REQUIRES: !isOpen().
  Status open(const std::string& path, const OpenOptions& options = {});
  // What the last open answered (ok while open; kLocked while another held
  // the file exclusively): later calls on an unopened object say kNotOpen.
  const Status& openStatus() const;
  // The last open found no file of a table its folder must have
  // (MustExistRule).
  bool missingFromFolder() const;
  // Writes a pending change, releases every lock and the share mode, drops
  // relations (as parent and as child) and closes all files. Harmless when not open.
  void close();

  bool isOpen() const override;
  const Status& status() const override;
  bool shared() const;
  bool readOnly() const;
  // Full path of the DBF as opened; its base name upper-cased ("CLIENTS").
  const std::string& path() const;
  // Path of the memo file; empty when the table has none.
  std::string memoPath() const;
  // Not open: the base name of the file last asked for, so that a refusal
  // of a table that could not be opened still names it.
  std::string name() const;
  uint8_t version() const;
  uint8_t codePageByte() const;
  CodePage codePage() const;  // what byte 29 means here (the default for 0)

  // Whether this object hides deleted rows from navigation, seek and
  // filters: its own choice once set (a browser's "Show Deleted" touches no
  // other table), the process's setting while none is set.
  void setDeletedHidden(std::optional<bool> hidden);
  bool deletedHidden() const;

  // Compares the open table against spec: field names, types, widths and
  // decimals in order, then every tag of spec.indexes that is present in the
  // open index files (key, condition, descending, unique). kCorrupt names
  // the first difference.
  Status checkStructure(const TableSpec& spec) const;

  // --- structure
  int fieldCount() const override;
  const FieldSpec& field(int pos) const override;
  int fieldPos(std::string_view name) const override;
  const std::vector<FieldSpec>& fields() const;

  // --- values
  runtime::Value fieldGet(int pos) override;
  // The field's stored bytes, untouched (no code-page conversion, no trim).
  std::string fieldBytes(int pos);
  // In shared mode needs the record lock (or the file lock); exclusive needs none.
  // C: text padded to the width (in stored bytes); a longer text is stored
  // cut to the width, as other engines store it, and the put returns false
  // with kTruncated (the record counts as changed; blanks past the width are
  // no loss and cut silently). A caller for which a cut text is damage
  // (a protected secret, a hash, a key, a path) refuses it. N: rounded half
  // away from zero to the decimals; kOverflow when it does not fit. D: a
  // date. L: a logic. M: text of any length. Nil writes the blank.
  [[nodiscard]] bool fieldPut(int pos, const runtime::Value& value) override;
  using DataServer::fieldGet;
  using DataServer::fieldPut;

  // --- navigation (see DataServer); with a relation set, every move of this
  // object repositions its children. A move that meets a damaged index (a
  // page that does not decode, keys out of order, a record number past the
  // table) or an unreadable record leaves the reason in status() (kCorrupt
  // for damage, naming the file): a walk ends at EOF then, never short in
  // silence, so a caller that sums rows checks status() after each move.
  bool goTop() override;
  bool goBottom() override;
  bool skip(long n = 1) override;
  bool goTo(uint32_t recno) override;
  bool eof() const override;
  bool bof() const override;
  uint32_t recNo() const override;
  uint32_t recCount() override;
  bool deleted() override;

  // --- orders
  // Opens another CDX file (".cdx" added when the name has no extension;
  // resolved case-insensitively beside the table when relative). Its tags
  // follow those already open. Opening the structural CDX again is harmless.
  Status openIndex(const std::string& file);
  int orderCount() const override;
  // REQUIRES: 1 <= number <= orderCount().
  const OrderInfo& orderInfo(int number) const;
  // Whether a row the order hands out (a seek, a walk in its order) is
  // compared with the key that led to it: false for a key or condition that
  // reads more than the record's own fields (a memo, the date).
  bool orderRowsChecked(int number) const;
  // 0 selects natural order. The row pointer does not move.
  bool setOrder(int number) override;
  bool setOrder(std::string_view tagName) override;
  int orderNumber() const override;
  // The current tag's name; empty in natural order.
  std::string orderName() const;

  // Sets the walk direction of the current order: true walks from the
  // highest key to the lowest. A tag stored descending starts true, so
  // setDescending(!descending()) always reverses. The scope bounds swap, so
  // the same keys stay in scope. The row pointer does not move. False in
  // natural order.
  bool setDescending(bool descending);
  bool descending() const;

  // Restricts the current order to keys between the bounds, inclusive. The
  // top bound is where the walk starts (on a descending walk it is the
  // higher key). A text bound compares on its own length ("AB" holds every
  // key beginning with AB). Nil clears that bound. Scopes belong to the order.
  // The row pointer does not move; call goTop().
  bool setScope(ScopeEnd end, const runtime::Value& bound);
  runtime::Value scope(ScopeEnd end) const;
  void clearScope();

  // Seeks key in the current order, within the scope.
  // - Text keys match keys that begin with the sought text (its full length,
  //   blanks included); numbers, dates and logics match equal keys.
  // - Exact match: the first matching row in the walk direction (last=true:
  //   the last one) becomes current; true.
  // - No match, soft: the first row whose key follows the sought value in
  //   the walk direction becomes current (EOF when none); false.
  // - No match, not soft: EOF; false.
  // - A deleted row (while hidden) or a filtered row is passed over.
  // In natural order: false with kInvalidArgument.
  bool seek(const runtime::Value& key, bool soft = false, bool last = false) override;
  bool found() const override;
  // Entries within the scope, hidden rows included; 0 for a record the
  // order's FOR condition leaves out.
  uint32_t keyNo() override;
  uint32_t keyCount() override;
  // The index files' version counters and the header's record count.
  uint64_t changeStamp() override;
  // Jumps through the index (no walk), so a grid can scroll anywhere at once.
  bool goToKeyNo(uint32_t n) override;

  // --- relations
  // On every move of this table, child seeks the value of keyExpr (evaluated
  // on this table's current row) in its current order: EOF when no match.
  // Selective: child is scoped to keys beginning with that value and goes to
  // its first row. Several children and chains (the child's own relations
  // follow its moves) are allowed. The child must stay open while related;
  // closing either side drops the relation.
  Status setRelation(Table& child, std::string_view keyExpr, bool selective = false);
  void clearRelations();

  // --- filters and locate (expression texts over this table's fields)
  // Rows for which expr is false are hidden from navigation and seek.
  // Empty expr clears. The row pointer does not move; call goTop().
  // A condition that fixes part of a tag (UPPER(NAME) = "AB", CODE >= 10
  // .AND. CODE <= 20 with a tag on that key) keeps walks of that tag to
  // the part; when the tag is the current order (or the order has a scope)
  // the first page reads the part's entries it shows and advanceFilter's
  // steps read the rest of the part, while another tag's part is walked
  // whole at the first move. Otherwise rows are read as moves reach them,
  // so the first page costs the rows it shows; the others are found by advanceFilter's
  // steps, or in one pass over the records (condition compiled over the
  // record's bytes) when a move has read many rows in vain. The rows found
  // are remembered (a bit a record) until the table changes: another
  // writer's change (the index counters, the header's count or the DBF's
  // modification time move) makes the next move start reading them again
  // as it reaches them; this object's own commits update them in place.
  Status setFilter(std::string_view expr);
  void clearFilter();
  const std::string& filter() const;
  // The remembered rows of the filter, found first when they are not.
  FilterStats filterStats();
  // A filter's rows are found as moves reach them; the rest are found by
  // this in steps of at most most rows (a list calls it while idle). True
  // when every row is known (or there is no filter); then filteredCount
  // answers without a pass. Rows found within the clock tick of the last
  // write are not known for good: false until the tick is past and they are
  // found again, so true stays true while the table is unchanged.
  bool advanceFilter(uint32_t most);
  // The rows a walk of the current order shows under the filter, told by
  // the remembered rows without a walk: natural order, or a tag without
  // FOR that is not unique, and no scope. False otherwise (and with no
  // filter).
  bool filteredCount(uint32_t* n);
  // A list's walks while the filter's rows are still being found: with a
  // budget (entries > 0) one move (goTop, goBottom, skip) passes over at
  // most that many entries the filter hides before it stops at EOF, and
  // walkCut() names the last entry it looked at (0: the move was not cut);
  // no whole pass is made on a move meanwhile, advanceFilter's steps find
  // the rest. 0, the default, walks on to the end.
  // A move also stops, on the first row it would have to read, once moves
  // have read as many rows in vain as make a pass cheaper.
  void setWalkBudget(uint32_t entries);
  uint32_t walkBudget() const;
  uint32_t walkCut() const;
  // Goes on from entry from, where such a move stopped (walkCut), forward
  // to the first row that shows from it on (EOF when none, or stopped again).
  bool walkOn(uint32_t from);
  // What a list's scroll bar shows under the filter, with no pass made:
  // while the rows are still being found, those found so far and the
  // unread rows' share at the rate seen so far (*exact false); once every
  // row is known, what filteredCount gives (*exact true). False where
  // filteredCount could never answer.
  bool filterEstimate(uint32_t* rows, bool* exact);
  // The key numbers (keyNo terms) of the first and last entries of the
  // part of the current order's tag the filter fixes, to which walks keep;
  // *first > *last when the part is empty. False without such a part.
  bool filterSpan(uint32_t* first, uint32_t* last);
  // Goes to the first row (current order, scope, filter) for which expr is
  // true; EOF and false when none.
  bool locate(std::string_view expr);
  // The next row after the current one matching the last locate.
  bool continueLocate();

  // --- the rows themselves, whatever an index says
  // The live (not deleted) records for which condition holds, in record
  // order: one pass over the records as stored, a block at a time, never
  // through an index, the filter or the scope, so that what a tag answered
  // can be confirmed from the rows (an entry the tag lacks shows here as a
  // record it did not give). The row pointer does not move. A read that
  // fails ends the pass, noted as any read (read_failure.h).
  Status recordsWhere(std::string_view condition, std::vector<uint32_t>* records);
  // Tells that tag tagName lacks the entry of record recno, a row its FOR
  // condition admits that a walk of it did not give: damage (kCorrupt,
  // naming the index file and the tag) left in status() and noted at the
  // failed-read door as a read of the tag that failed. False, with nothing
  // noted, when the entry is there as the row now stands: while a writer
  // may be between the row and its keys (another holds the row or the
  // file, or the index has keys noted still to come) it is looked for again
  // until the writer lets go, within the held-row wait (SetHeldRowWait);
  // one still lacking then is damage all the same.
  bool noteEntryLacking(std::string_view tagName, uint32_t recno);

  // --- changes
  // Appends a blank record under the header lock; it is current and locked
  // (releaseLocks: the object's other record locks are released first).
  // False with kLocked when the header lock is held elsewhere; false with
  // the failure when a write of it was refused (a row written so far stays
  // deleted, never a live blank one).
  [[nodiscard]] bool append(bool releaseLocks = true);
  // Takes record r, which this object appended and holds, back out of the
  // file while it is still the file's last (nobody appended since): under
  // the index locks and then the header lock that orders appends, its keys
  // go, the row becomes the deleted blank an append leaves, the file is
  // cut below it and the header counts one fewer; its lock is given up.
  // Shared, the cut keeps part of each memory page the row was on, so that
  // others reading it in place meet no fault and find it deleted (and, as
  // any stale read of it, the deleted blank). *taken false, with nothing
  // changed, when another appended after it, or the row cannot be cut so
  // (it then stays as it is). A writer killed part-way leaves the row
  // deleted, or the file cut with the header one above it, and the tags
  // marked for their rebuild. The memo blocks it used stay unused.
  [[nodiscard]] Status takeBackAppended(uint32_t r, bool* taken);
  // Marks/unmarks the current record deleted; locks as fieldPut.
  [[nodiscard]] bool deleteRecord();
  [[nodiscard]] bool recall();
  // Writes the pending record, its memos and index keys, and the header.
  // A change that failed to be written when the row pointer moved off it
  // (since the last commit) fails the commit too, with that write's status.
  [[nodiscard]] Status commit();
  // The current record as its bytes stand here (deleted flag, fields, memo
  // pointers), this object's unwritten changes included but not the memo
  // values put since the last write; empty at EOF or when it cannot be read.
  std::string recordBytes();
  // Replaces the current record with bytes as recordBytes gives them (its
  // deleted flag and memo pointers too; memo values put since are dropped).
  // Locks as fieldPut; written with its keys as any change. kInvalidArgument
  // when the length is not the record's.
  [[nodiscard]] bool putRecordBytes(std::string_view bytes);
  // True when record rec lies across a boundary of the system's memory
  // pages in the DBF: a write of it can be cut there by its writer's death
  // (the kernel looks for a fatal signal before each page it copies), where
  // a write within one page is whole or not there. False when closed.
  bool recordCrossesPage(uint32_t rec) const;
  // Makes what this object wrote durable: the DBF, its memo and index files
  // flushed to the disk (a pending change is written first).
  [[nodiscard]] Status sync();
  // sync() of every table in tables at once: their pending changes written,
  // then all their files flushed side by side (FlushTogether), one wait for
  // the lot, each file once. The first failure; a table not made durable
  // stays to flush again.
  [[nodiscard]] static Status SyncTogether(const std::vector<Table*>& tables);
  // Removes every record and empties every tag. Needs exclusive or the file lock.
  Status zap();
  // Removes deleted records physically and rebuilds every tag; the memo
  // blocks of removed records stay unused. Needs exclusive or the file lock.
  // The kept rows that move are noted beside the table first (NAME.DBF.pack):
  // a pack stopped at any write is finished by the next read-write opening.
  // kCorrupt, with nothing written, when the file holds rows past its
  // header's count (see checkRowsPastCount).
  Status pack();
  // Rows the file holds past its header's count (another program stopped
  // between a row and its count): kCorrupt naming them; appends and packs
  // refuse to write over them. The deleted blank row an append of ours
  // leaves there is not counted (the next append takes its place).
  Status checkRowsPastCount();
  // Counts those rows again in the header, as far as they read whole (each
  // starting with a deletion flag), and rebuilds every tag; *taken the rows
  // counted. Needs exclusive or the file lock.
  Status takeBackRowsPastCount(uint32_t* taken);
  // The engine's own check of order n (1-based): the tag's tree (order,
  // links, depth, counts) and its entries against what the records give,
  // as a rebuild would make them. kCorrupt naming the first fault.
  Status checkOrder(int order);
  // The memo file against the records: kCorrupt naming the file when it is
  // cut short (its header's next free block past its end) or a record's
  // memo pointer (deleted records too) leads past its end or to a memo
  // that runs past it. Ok for a table without memos.
  Status checkMemos();
  // A memo file cut short mended (see MemoFile::endAtFile): *mended true
  // when its header's next free block was set back to its end. Needs
  // exclusive use or the file lock.
  Status mendMemoEnd(bool* mended);
  // The structural index's kind against the table's header: kCorrupt,
  // naming the index, when the index file is not marked as a structural
  // index (other engines refuse it then) or the header's byte 28 does not
  // name it. Ok without a structural index.
  Status checkIndexKind();
  // Marks the structural index as structural and sets the header's flag.
  // Needs exclusive use.
  Status markIndexKind();
  // Rebuilds every tag of every open index file from its key and condition.
  // Needs exclusive or the file lock.
  Status reindex();
  // Creates (or replaces) a tag in indexFile (empty: the structural CDX,
  // created when missing, header byte 28 set) and builds it. Needs exclusive
  // or the file lock. The new order is not selected. asStructural: a file
  // created here is made as a structural index, for one built beside the
  // table's own and renamed over it.
  Status createOrder(const TagSpec& tag, const std::string& indexFile = {}, bool asStructural = false);
  // Marks deleted every record (natural order, deleted ones included) for
  // which condition holds. Needs exclusive or the file lock.
  Status deleteAll(std::string_view condition);
  // Recalls every deleted record. Needs exclusive or the file lock.
  Status recallAll();

  // --- bulk commands (each needs exclusive or the file lock; each ends on
  // the first record and notifies kNotifyFileChange)
  // Appends every record of the DBF at path; fields matched by name, values
  // converted to this table's types and cut to its widths; deleted source
  // records are appended too, unless DeletedHidden().
  Status appendFrom(const std::string& path);
  // Appends the rows of a delimited text as ReadDelimitedText reads them
  // (delimited_text.h: any line end, the encoding known, a refused file
  // appending nothing), values in field order; each converted to its
  // field's type (dates "YYYYMMDD", logics T/F/Y/N) and cut to its width,
  // text stored in the table's code page; a text with a character the code
  // page lacks refuses the file by its line. Missing values stay blank.
  Status appendDelimited(const std::string& path);
  // Writes every visible row (current order) as delimited text: C in double
  // quotes with trailing blanks removed, N trimmed (blank as 0), D as
  // YYYYMMDD (blank as nothing), L as T/F, memos skipped; CR LF after each
  // line, a final 0x1A byte.
  Status copyDelimited(const std::string& path);
  // The same with only the fields named, in that order (a name the table
  // lacks writes nothing).
  Status copyDelimited(const std::string& path, const std::vector<std::string>& fields);
  // Writes a text field's bytes (trailing blanks removed) as one CSV field.
  using TextFieldWriter = std::function<std::string(std::string_view)>;
  // The named fields of every visible row as a spreadsheet reads CSV: as
  // copyDelimited writes them, but each C field through textField (which
  // quotes and guards it as the caller's CSV writer does) and no final
  // 0x1A byte. Text stays in the table's code page. copyDelimited keeps the
  // xBase form other programs read.
  Status copyCsv(const std::string& path, const std::vector<std::string>& fields, const TextFieldWriter& textField);
  // Writes every visible row as SDF: fields at their widths without
  // separators (D as YYYYMMDD, L as T/F, memos skipped), CR LF lines, 0x1A.
  Status copySdf(const std::string& path);

  // --- locks (this object's own; two objects exclude each other even in
  // one process)
  // Locks the current record; true also when this object holds it already.
  [[nodiscard]] bool lockRecord();
  [[nodiscard]] bool lockRecord(uint32_t recno);
  // Locks the whole file (every record); fails while another object holds a
  // record lock. This object's record locks merge into it.
  [[nodiscard]] bool lockFile();
  // Writes a pending change, then releases every record lock and the file lock.
  bool unlock();
  bool unlockRecord(uint32_t recno);
  bool recordLocked(uint32_t recno) const;  // by this object
  bool fileLocked() const;                  // by this object
  std::vector<uint32_t> lockedRecords() const;

  // The inside, declared for the engine's own files only.
  struct Impl;

 private:
  Status openFile(const std::string& path, const OpenOptions& options);
  // copyDelimited's fields, or copyCsv's with textField.
  Status copyFields(const std::string& path, const std::vector<std::string>& fields, const TextFieldWriter& textField);
  std::unique_ptr<Impl> impl_;
};

}  // namespace xbase
