#pragma once
// ScopedChange: one change of several records that belong together (an
// item, its services, its order header, the client's booked value), made
// whole or not at all:
//
//   pel2dll::ScopedChange change;                       // tells in a box
//   const uint32_t item = change.lock(items, Rank::kItem);
//   const uint32_t head = change.lock(header, Rank::kHeader);
//   const uint32_t line = change.append(lines);         // a detail
//   if (!change) return false;                          // refused: told, nothing held
//   change.put(lines, line, "COST", cost);              // a refused put ends the change
//   change.put(items, item, "SERVICES", services);
//   change.wrote(header.SETBALANCE(...), header);       // a write made by the table itself
//   return change.commit();                             // all saved, or all as it was
//
// Holding. The caller takes every lock before its first write (each tried
// as TryLock tries; a lock taken after a write still restores everything
// when refused, but is no longer decided before anything moved). Each
// record's values are kept as they were when it was taken, read under its
// lock. A lock that is refused ends the change at once. The locks are per
// table object: a second object on the same file is another workstation,
// so a routine that adds records of a file to the change uses the object
// the change holds them on, and never releases that object itself (a
// RecordEdit or a release on it would give up the change's locks too).
//
// Granted to the same holder. Taking a record the change holds already
// gives it again (no second lock, no second copy of its values); taking a
// record the table object held before the change (the caller's own lock)
// holds it without a lock of its own, and the change's end leaves that lock
// with the caller. A routine handed the change joins it (the constructor
// with an outer change, which must outlive it): its holds and writes are
// the outer change's, its commit() only says whether everything still
// holds, and ending it uncommitted fails the whole change.
//
// Writes go straight into the held records (put, deleteRecord, or the
// table's own methods on a held record, counted with wrote()), so a routine
// that reads a record back sees what the change wrote.
//
// Ending. commit() commits every record in the order of its rank (lowest
// first, in the order taken within a rank), makes every table it wrote
// durable, and then ends the change's rollback journal (its header made
// zeros on the disk): that is the commit point. It then releases every lock it took and notifies each
// table once. (The engine also writes a record when its table's row
// pointer moves off it, so a routine that walks a table the change writes
// sends those records to the file before their commit: the journal makes
// that safe.) A refused lock, a refused put, a failed write or a failed
// commit ends the change: every record gets back its bytes (a record the
// change appended is taken back out of its table while it is still the
// last by the table's count, else deleted again; one it deleted is
// recalled), every lock
// the change took is released, and the failure is told once. Ending without
// a commit (an early return) restores and releases the same way, untold.
// A restore that itself fails is told in the same message, with the name of
// the journal that stays for the next opening of the data folder.
//
// After a crash. Each record is written to the change's journal
// (xbase::ChangeJournal, in the ".journal" folder beside the first table)
// as it is taken, and the journal is on the disk before the first write of
// the change that names a record reaches a file (a new row's deleted
// placeholder, which names nothing, may go first). A process that dies holding a change leaves
// its journal hot: the next workstation that opens the data folder or locks
// a record of it puts every record back first, so after any crash each
// change is wholly made or not at all. A record is put back only while it
// still holds what the change wrote: when another program changed one
// since (or the journal was damaged), nothing is put back, the journal is
// kept and named, and its tables refuse writes until glass-setup --repair
// sets it aside.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "helpers/pel3dll/record_edit.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/value.h"
#include "platform/xbase/status.h"

namespace pel3dll {

// The commit order: records commit by rank, lowest first.
enum class Rank : int {
  kDetail = 0,   // a line that others sum: a service line, a movement
  kItem = 1,     // a record that sums details: an order item, a ledger row
  kHeader = 2,   // a record that sums items: the order header, the stock size
  kBalance = 3,  // a running balance fed by headers: the client's booked value
};

// What runs after each commit but the last (commits made so far): tests
// stop the process there. An empty function (the default) does nothing.
using CommitPause = std::function<void(int commitsMade)>;
void SetCommitPause(CommitPause pause);

// What a change committed, each record by its table's file and number,
// with its bytes as the change took it (none for a record it appended).
struct CommittedRecord {
  std::string path;
  uint32_t rec = 0;
  std::string before;
  bool appended = false;
};
// Runs in the committing process after each change's commit, its locks
// given back, with every record it committed (its checkpoints' too): the
// test build checks what must hold after every change there. What it reads
// is no read of the command (xbase::ReadsAside). Changes begun
// while none is set are not followed; a commit made inside it is not
// observed again. An empty function (the default) does nothing.
using CommitObserver = std::function<void(const std::vector<CommittedRecord>& records)>;
void SetCommitObserver(CommitObserver observer);
// Tests only: one more of the same, for a check that watches every test
// beside the one a test program sets; it runs first.
void SetCommitWatch(CommitObserver watch);
// Tests only: what a report's window showed as its run ended (its rows as
// text, or what refused it), for a check that compares runs.
void SetResultWatch(std::function<void(const std::string& shown)> watch);
bool ResultsWatched();
void ObserveResult(const std::string& shown);
// For the other writers of committed records (a RecordEdit): whether an
// observer is set, and the call of it for records just committed.
bool CommitsObserved();
// True on the thread while a commit's observers run (their reads are no
// reads of the command's).
bool ObservingCommits();
void ObserveCommitted(const std::vector<CommittedRecord>& records);
// For the other writers (a RecordEdit): the refusal of t's commit rule for
// its record rec (t standing on it), which stood as before (empty: made by
// this write); empty when the file has no rule or it holds. Nothing is
// vouched by such a writer.
std::string JudgedCommit(xbase::Table& t, uint32_t rec, std::string_view before);

// A record of one file judged at every commit that writes it (a change's
// or a RecordEdit's), before anything of the commit is written: what the
// writer said of it (ScopedChange::vouch) beside how it stood and stands.
struct JudgedRecord {
  xbase::Table& table;  // standing on the record, as it is to be written
  uint32_t rec = 0;
  std::string_view before;  // its bytes as the change took it; empty when appended
  const double* vouched;    // the last figure vouched for it; null when none
};
// The refusal text for a record the commit may not write; empty when it may.
using CommitRule = std::function<std::string(const JudgedRecord& record)>;
// Sets the rule of every file named fileName (its base name, without the
// extension, in any case) in every change and edit begun from then on; an
// empty rule takes it away. A refused commit writes nothing: the change or
// the edit ends restored, told with the rule's text.
void SetCommitRule(const std::string& fileName, CommitRule rule);
// Whether t's file has a commit rule: a writer that changes its records
// other than through a change or an edit (the Data Files browser's Empty)
// takes them through one first.
bool HasCommitRule(const xbase::Table& t);
// What follows a commit that changed a record of one file, once the commit
// holds (a settings record saved: every workstation told to read it again).
// `changes` is judged as a rule is, before the commit, with the record as it
// is to be written beside its bytes as taken; when it is true for any record
// of the commit, `committed` runs once after the commit, in the committing
// process. Set like a rule (by the file's base name, in any case; an empty
// follower takes it away); commits of other files pay one look-up by name.
struct CommitFollower {
  std::function<bool(const JudgedRecord& record)> changes;
  std::function<void()> committed;
};
void SetCommitFollower(const std::string& fileName, CommitFollower follower);
// For the other writers (a RecordEdit): the step to run once t's commit of
// record rec (t standing on it, before its bytes as taken, empty when
// appended) has held; empty when nothing follows it.
std::function<void()> FollowedCommit(xbase::Table& t, uint32_t rec, std::string_view before);
// For a writer that rewrites t's file other than through a change or an
// edit (the Data Files browser's Pack and Empty): runs its follower's step.
void FollowRewrite(const xbase::Table& t);
// Tests only: every rule set now, by file name, for a fixture that writes
// rows by hand to take away and set again.
std::vector<std::pair<std::string, CommitRule>> CommitRules();

// Benchmarks only: false makes the changes begun from then on keep no
// rollback journal (and flush nothing to the disk), to measure what the
// journal costs. True (the default) is the only safe setting.
void SetJournalled(bool on);

class ScopedChange {
 public:
  // A change of its own: failures are told through tell (nullptr: untold,
  // the caller reads failure()). interactive chooses the file-lock text.
  explicit ScopedChange(EditTeller tell, bool interactive = false);
  // Joins outer when given (see above); otherwise a change of its own.
  ScopedChange(ScopedChange* outer, EditTeller tell, bool interactive = false);
  // Restores and releases unless committed (a joined change fails its outer).
  ~ScopedChange();
  ScopedChange(const ScopedChange&) = delete;
  ScopedChange& operator=(const ScopedChange&) = delete;

  // True while nothing has failed and the change has not ended.
  bool ok() const;
  explicit operator bool() const { return ok(); }

  // --- holding: each returns the record number held, 0 when refused (the
  // change has then ended). The table's row pointer ends on the record.
  // Locks the current record of t.
  uint32_t lock(const TableRef& t, Rank rank = Rank::kDetail);
  // Locks record recNo of t.
  uint32_t lock(const TableRef& t, uint32_t recNo, Rank rank = Rank::kDetail);
  // Appends a blank record of t, current and held; the object's other locks
  // stay.
  uint32_t append(const TableRef& t, Rank rank = Rank::kDetail);
  // Locks the whole file of t. Records of it are then taken with lock(),
  // which keeps their values without a lock of its own.
  // REQUIRES: the object holds no record lock outside this change.
  bool holdFile(const TableRef& t);
  // A table the change reads but does not write (a look-up, a setting):
  // one that is there but not open (another workstation holds it
  // exclusively, as a Re-index or a Pack does; its index would not open)
  // ends the change, told with the table named (NotOpenText), so nothing is
  // decided on a table that only reads as empty. A table the folder may
  // lack until its first use, missing, reads as empty; one it must have
  // ends the change, named as missing. The caller names
  // every such table before its first write; lock, append and holdFile
  // refuse any table that is not open the same way. Returns ok().
  bool reads(const TableRef& t);
  // A walk of t the change decides on has ended (asked straight after it):
  // one that ended on a failure, not past its last row (a damaged index,
  // a refused read), ends the change, told with the table named and the
  // repair to run (WalkFailureText), so nothing is decided on part of the
  // rows. Returns ok().
  bool walked(const TableRef& t);
  // The text this change (a joined one: this routine) tells for a lock it
  // is refused from here on, in place of the lock's own text (empty: the
  // lock's own).
  void setRefusalText(std::string text);

  // Record recNo of t, which the change holds, as the window that saves it
  // loaded it (see loaded_row.h), kept by the caller until the change
  // ends; given before the record's first write. A record deleted since
  // ends the change (told, kDeletedElsewhereText); the commit compares the
  // record with row first and ends the change, told, over a field changed
  // both here and elsewhere. Returns ok().
  bool loadedAs(const TableRef& t, uint32_t recNo, LoadedRow* row);

  // --- writes, into records the change holds (else refused).
  bool put(const TableRef& t, uint32_t recNo, std::string_view field, const runtime::Value& value);
  // Marks the record deleted.
  bool deleteRecord(const TableRef& t, uint32_t recNo);
  // Counts a write made into a held record by other code: false ends the
  // change with t's status as the reason. Returns ok().
  bool wrote(bool written, const TableRef& t);
  // Ends the change as failed with a reason of the caller's.
  void fail(const xbase::Status& why);
  // The writer has moved what hangs on record recNo of t, which the change
  // holds, to figure (what the file's commit rule reads of the record, see
  // SetCommitRule): the rule holds the record to the last figure vouched.
  // Refused (the change ends) for a record not held.
  bool vouch(const TableRef& t, uint32_t recNo, double figure);

  // True when the change holds record recNo of t.
  bool holds(const TableRef& t, uint32_t recNo) const;

  // Commits every record and releases (see above). True when all was saved;
  // false (told) otherwise, also when the change had ended already (not
  // told again). A joined change commits nothing and returns ok(). While a
  // read of the command running failed (ReadFailureText) nothing is
  // committed: the change ends restored, told with that text.
  [[nodiscard]] bool commit();
  // Restores and releases now, untold. A joined change fails its outer.
  void abandon();

  // Commits every record held so far (by rank, as commit() does) and then
  // forgets their kept values, so that a change of a whole file holds only
  // what it took since: its memory stays bounded by the records between two
  // checkpoints, not by the file. The file locks stay held and the change
  // goes on; record locks the change took are released once their records
  // are committed, so a record is taken again (lock()) before it is written
  // after a checkpoint. From then on a failure or an early return restores
  // only the records taken after the last checkpoint: what a checkpoint
  // committed stays. The caller places checkpoints between records that
  // are whole on their own (an item with its lines). True when all was
  // saved; false (told) when a commit failed, the change then ended with
  // the records since the last checkpoint restored. A joined change does
  // nothing and returns ok(): only the change's owner splits it.
  [[nodiscard]] bool checkpoint();
  // The records the change keeps values of now.
  size_t heldCount() const;
  // Keeps object alive until the change's owner has ended it: a table a
  // routine opened to hold records in a change it joined.
  void keep(std::shared_ptr<void> object);

  // The first failure (ok when none); when a restore failed too, its text
  // ends as the told message does, naming the journal kept.
  const xbase::Status& failure() const;
  // True when a restore could not put a record back.
  bool restoreFailed() const;

 private:
  struct State;
  State* s_;
  std::unique_ptr<State> own_;
  bool joined_ = false;
  bool done_ = false;
  std::string refusalText_;
  bool refusedForRead();  // ends the change when a read of the command failed
};

}  // namespace pel3dll
