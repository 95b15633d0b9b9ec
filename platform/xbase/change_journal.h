#pragma once
// The rollback journal of a change of several records: what makes the
// change whole after its process dies.
//
// One file per change in the hidden folder ".journal" of the data folder
// (the folder of the change's first table), named by process, a counter and
// a random part, so two workstations never collide. It holds, for every
// record the change took, the table file (relative to the data folder), the
// record number and the record's bytes as read under its lock; a record the
// change appended is marked appended. What the change adds is made durable
// (the file, and once its folder) before the engine's next write reaches any
// file (write_hook.h), so no record moves before its old bytes are safe; a
// new row's deleted placeholder, which a crash leaves naming nothing, does
// not wait for it, and before the change's first write neither does a write
// of a table it holds nothing of (another change committed on its own
// meanwhile, as an item save's counter take): its journal then goes to the
// disk before the first write of its own tables' files.
// The file is made under a temporary name, locked, written whole and
// flushed before it takes its own name (then flushed too), so a journal
// found by its name is whole from its start. Its header says how far its
// entries were on the disk before anything of its change was written: a
// journal that does not read back that far (cut inside those entries,
// inside its header, or to nothing) was damaged since, and is kept as
// such. A file used again whose header never reached the disk (a power cut
// in its first flush, before any file of its change moved) names nothing:
// the next opening removes it.
// It is made with room past its entries (and grows by room again), so the
// records a change takes after its first write are flushed without the
// file growing. Such a record's entry is written ahead of the next write
// but waits on the disk only before its own record is written (an
// appended row: before it is written live), so a change that takes many
// records as it goes waits once for all those taken between two writes of
// its records, not once each.
// Before each write of a record it holds, the change also notes a digest of
// the bytes it writes there; these are written ahead of the write but wait
// on no flush. A record that crosses a page boundary also gets a digest of
// each part on a page of its own: a writer's death can cut its write there,
// and the rollback then knows the record as one the change was writing.
// The owner holds a lock on its journal for the change's life. The change
// commits, once every record and index it wrote is on the disk, by making
// its journal's header zeros in place (one flush; a journal whose header is
// zeros names nothing). The process keeps the file, locked, under a name no
// lock looks at (".idle" after the journal's), and its next change in the
// folder writes over it: one flush of a file whose size and name stay, at
// its start and at its end, where a file made and removed for each change
// also waits on its folder both times. The files go when the process ends;
// those of a process that died go at the next opening of the folder.
//
// A journal whose lock can be taken is hot: its owner died. One still held
// that names the record a lock has just taken is its owner dying (its
// locks go one file at a time): the lock waits for it to turn hot.
// Whoever opens the data folder next (RecoverJournals), whoever opens a
// table it names (Table::open, shared, exclusive or read-only), and whoever
// takes a lock on a table of that folder (Table::lockRecord,
// Table::lockFile), rolls it back first: under the locks of every record it
// names, each record gets its bytes back through the engine (so its index
// keys follow), each appended record is deleted, then the journal goes. A
// journal that cannot be rolled back (a table missing or refused, a record
// of another length) is kept and told by name; a lock of a record it names
// is refused with that text. A record is put back only when it still
// holds what the dead change wrote (or what it held before): one that another program changed since, or a
// table packed under it, leaves the whole journal unapplied and kept; but a
// file kept for a next change that died before it took its journal name
// again wrote nothing, and with no record showing one of its writes it goes. So is
// a journal damaged after it was written (an entry that does not read back
// with written bytes after it, a last entry whole but wrong, or entries
// ending before where its header says they were durable); an entry added
// after the change began writing and cut short at the end alone is its
// writer's death and rolls back. A power cut in the one flush that starts a
// change in a file used again can leave it so too: nothing of its change
// was written, and the repair sets it aside. Such a
// kept journal names its tables, and every lock and append of them is
// refused with its text until the setup tool's repair sets it aside or it
// is put back as written.
//
// Memo values need nothing here: the engine writes a changed memo to new
// blocks, so the old pointer a journal restores still reads the old text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/status.h"
#include "platform/xbase/write_hook.h"

namespace xbase {

// The journals' folder inside a data folder.
inline constexpr std::string_view kJournalFolderName = ".journal";
std::string JournalFolderOf(const std::string& dataFolder);
// How the failure of a write refused because its change's journal could not
// be written begins.
inline constexpr std::string_view kJournalWriteFailure = "The change could not be written to its journal";

class ChangeJournal {
 public:
  ChangeJournal();
  // A journal neither removed nor kept is kept.
  ~ChangeJournal();
  ChangeJournal(const ChangeJournal&) = delete;
  ChangeJournal& operator=(const ChangeJournal&) = delete;

  // Adds a record taken by the change before anything of it was written:
  // bytes as Table::recordBytes gave them (none for an appended record).
  // The first record decides the data folder (the folder of tablePath). The
  // file is made (and written, and flushed) at the engine's next write.
  void add(const std::string& tablePath, uint32_t recno, std::string_view bytes, bool appended);
  // Forgets every record added so far (a checkpoint committed them), on the
  // disk at once.
  Status clear();
  // Writes what was added and makes it durable; the first time it makes
  // the file (locked for the change's life) and its folder entry.
  Status sync();
  // The commit point: the journal's header made zeros on the disk, the
  // file kept for the process's next change.
  // REQUIRES: every record and index the change wrote is on the disk.
  Status remove();
  // Leaves the journal for the next workstation to roll back and gives up
  // its lock (a restore failed here).
  void keep();

  // True once the file exists.
  bool written() const;
  // True while this object holds the file (and its lock).
  bool held() const;
  // The file's path; empty until it is made.
  const std::string& path() const;

  // For the engine, before a write of kind to file: syncs every journal of
  // this process with records not yet durable, but one whose change has
  // written nothing yet and holds no record of the table the file is of
  // (its DBF, its structural index or its memo).
  static Status SyncAll(WriteKind kind, const std::string& file);
  // For the engine, before record rec of the table at file is written with
  // bytes at offset `at`: the journal that holds the record notes a digest
  // of them, and of each part of them on a page of its own. True when a
  // journal holds the record.
  static bool NoteWrite(const std::string& file, uint32_t rec, std::string_view bytes, uint64_t at);

 private:
  struct Impl;
  // The first write of a change into a file a committed change left (its
  // descriptor, name, size and where its entries ended).
  Status startIn(int fd, std::string path, uint64_t made, uint64_t stale);
  Impl* impl_;
};

// A rewrite of a record that crosses a page boundary of its file, made
// outside any change's journal: its writer's death can cut the write at
// the boundary, leaving the record half new, half old. Before the write,
// the record's bytes on the disk and a digest of each part of what is
// written go into a small note in the journal folder ("<name>.tear"), a
// name every lock in the folder and the folder's next opening look at, as
// they look at journals; once the record and its keys are written, the
// note's header is made zeros (it names nothing) and, after a moment unused
// (at once on a network share, whose every name other workstations' locks
// read), it goes back to a name no one reads (".tear-spare") for the
// process's next such write. A note whose owner died is settled there: a
// record cut so is put back as it was, through the engine (its keys
// follow); a record whole, old or new, is left as it stands. A note never refuses anything:
// one that does not read back names nothing and goes. Nothing of it waits
// on the disk: it guards against a writer's death, not a power cut, which
// can tear any write never made durable.
class TearGuard {
 public:
  TearGuard() = default;
  ~TearGuard() { end(); }
  TearGuard(const TearGuard&) = delete;
  TearGuard& operator=(const TearGuard&) = delete;

  // Puts the note in place before record rec of the table at tablePath,
  // holding onDisk now, is written with bytes at offset `at`. Not ok when
  // the note cannot be written (the folder cannot be made, say): the write
  // then goes ahead unguarded, as it always could.
  Status begin(const std::string& tablePath, uint32_t rec, std::string_view onDisk, std::string_view bytes,
               uint64_t at);
  // The write is done (or failed): the note goes back to its spare name.
  void end();

 private:
  int fd_ = -1;
  std::string path_;  // without its suffix
  uint64_t used_ = 0;
  bool local_ = false;
};

// One record of a journal as read back.
struct JournalEntry {
  std::string table;  // full path
  uint32_t rec = 0;
  bool appended = false;
  std::string bytes;
};

// Reads the journal at path, whose data folder is dataFolder: the records up
// to the first one not written whole (a process killed while writing it had
// not yet written that record). kCorrupt when the file is not a journal.
Status ReadJournal(const std::string& path, const std::string& dataFolder, std::vector<JournalEntry>* out);

struct RecoveryReport {
  int restored = 0;               // journals rolled back and removed
  int records = 0;                // records they put back
  std::vector<std::string> kept;  // one text for each journal that could not be rolled back
  bool busy = false;              // a hot journal's records were held elsewhere: left for later
  int cut = 0;                    // records a dead writer's note found cut, put back
};

// Rolls back every hot journal in dataFolder's journal folder, and settles
// every note of a dead writer (TearGuard).
RecoveryReport RecoverJournals(const std::string& dataFolder);

// A path made absolute and lexically normal: the one name a table, its data
// folder and its journal folder are known by (in notes, looks and locks),
// however the table was opened.
std::string NormalPath(const std::string& path);

// Before a lock in the folder the table lies in (the engine calls it after
// taking its lock, with the lock given back meanwhile through release and
// taken again through retake): ok when no hot journal stands in the way.
// tablePath is the table's path as opened (for the texts), normalPath the
// same made normal (NormalPath). kLocked while another workstation rolls a
// journal back; the kept journal's text when one that names record rec of
// the table (0: any record) cannot be rolled back.
// watch (JournalFolderWatchOf, kept by the table) spares the look the
// folder's names and, while the folder is known to hold nothing, its path;
// *quiet (when given) tells whether the look found it so, with nothing
// told of the data folder since.
struct JournalFolderWatch;
JournalFolderWatch* JournalFolderWatchOf(const std::string& normalPath);
Status SettleJournalsBeforeLock(const std::string& tablePath, const std::string& normalPath, uint32_t rec,
                                bool (*release)(void*), bool (*retake)(void*), void* lockHolder,
                                JournalFolderWatch* watch = nullptr, bool* quiet = nullptr);

// Before an opening reads a row of the table (the engine calls it once the
// table's file is open, with that file given back meanwhile through release
// and opened again through retake): every hot journal and dead writer's note
// that names the table is put back first, whoever opens it (shared,
// exclusive, read-only: the journal's own objects write it). A journal that
// another workstation puts back this moment is waited for, up to about two
// seconds, then the opening is refused in words (kLocked). A journal that
// names the table and cannot be put back refuses the opening with its text
// when `opening` asks: sole, an exclusive opening for writing (a pack or a
// re-index never runs over it); read-only, when the journal stays hot (its
// change stands half made: read it would be read half changed).
enum class JournalOpening { kShared, kSole, kReadOnly };
Status SettleJournalsBeforeOpen(const std::string& tablePath, const std::string& normalPath, JournalOpening opening,
                                bool (*release)(void*), bool (*retake)(void*), void* fileHolder,
                                JournalFolderWatch* watch);

// For a table's check that its file is still in its folder: a mark of the
// names gone from the watched data folder, taken before a check that found
// the file there. While a quiet look (above) finds the mark unchanged, no
// name went from the folder since that check. kNoNamesGoneMark while the
// folder is not known quiet.
inline constexpr uint64_t kNoNamesGoneMark = ~uint64_t{0};
uint64_t NamesGoneMark(const JournalFolderWatch* watch);

// Before an append to the table at tablePath: the text of a journal this
// process found damaged, or over records another program changed since,
// that names the table (such a journal refuses every write of its tables
// until it is put back or set aside); ok otherwise.
Status KeptJournalRefusal(const std::string& tablePath);

// The name of the journal a refusal of a lock or an append tells, when a
// kept journal refused it (the status SettleJournalsBeforeLock or
// KeptJournalRefusal gave); empty for any other status.
std::string KeptJournalName(const Status& refusal);

// The folder inside the journals' folder where the repair sets journals
// aside (no longer read by anyone, kept for a person to look at).
inline constexpr std::string_view kSetAsideFolderName = "set-aside";

struct JournalRepair {
  std::vector<std::string> done;     // what was put back or set aside, a line each
  std::vector<std::string> notDone;  // journals still kept, with their text
};

// The setup tool's repair of dataFolder's journals: every hot journal that
// can be is put back (RecoverJournals); one kept as damaged, or over records
// another program changed since, is moved into kSetAsideFolderName, so its
// tables can be written again, and said so with its tables. A journal kept
// for another reason (a table missing) stays, told in notDone.
JournalRepair RepairJournals(const std::string& dataFolder);

// True while this thread rolls a journal back (its own locks check nothing).
bool InJournalRecovery();

}  // namespace xbase
