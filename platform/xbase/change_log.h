#pragma once
// The rows a table's writers changed, named for its readers: a ring of
// record numbers beside the DBF ("CLIENTS.dbf" -> "CLIENTS.chg") with a
// sequence number counting every entry ever written. A writer notes a
// record before writing it; a reader that sees the table changed reads the
// entries since the sequence it last saw and re-reads only those rows. A
// reader that fell further behind than the ring holds, or a change with no
// entry (another engine's write), makes it read everything again.
//
// The file: a 64-byte header (magic 0-7, capacity 8-11, the sequence 16-23,
// little-endian; 24-39 as earlier builds keep them, the rest zero), the ring
// of 4-byte entries, a 128-byte tail that only a local file system's writers
// use (below), then the tags' marks and the rows' mark (below). Entry s % capacity holds the
// s-th note. A file an earlier build made is given the marks, as zeros, by
// the first opening that can write it.
//
// How writers and readers keep it whole:
// - Every writer writes the entry first and the sequence after it, the
//   sequence as one aligned 8-byte store, so a reader that sees sequence S
//   finds the entries before S written.
// - On a network share (no coherent mapping) a writer holds an fcntl write
//   lock on the sequence's bytes for its note, and a reader a read lock for
//   its reading, with pread and pwrite, as every earlier build does.
// - On a local file system writers take turns by a robust process-shared
//   mutex in the tail, with no system call while no one else is noting. A
//   writer killed in its note leaves the mutex to the next one (the kernel
//   hands it over), and at worst the entry after the sequence half-written,
//   which nothing reads until the next note writes it again. The mutex is
//   made once per boot of the machine, under the fcntl write lock, and the
//   tail carries the boot's mark: a file left by a machine that stopped, or
//   made elsewhere, is never trusted to hold a mutex state of its own.
// - Local readers still take the read lock, but writers taking turns do not
//   wait for it: a reader checks the sequence again after copying, and says
//   the ring no longer holds its range when a writer may have written over
//   any of it meanwhile.
// - A writer of an earlier build, or one on another machine reaching the
//   folder through a share (or one of ours that cannot take turns: no boot
//   mark, an unusable mutex), takes only the fcntl lock. Writers taking
//   turns keep the sequence they left in the tail: finding it moved by
//   someone else, they take the fcntl lock too, until ten minutes after the
//   last such note, so they never overlap such a writer again. The one note of
//   such a writer that meets one of ours at the same moment, before it was
//   seen, can lose an entry (both in one slot, the sequence one short): a
//   reader then misses that row until it reads everything again. An earlier
//   build's reader, whose read lock our writers no longer wait for, can
//   also read an entry being written over when it has fallen nearly a whole
//   ring behind.
//
// What the table's index holds, as this program's writers left it: only a
// change they did not make (another program's, a restore, a writer killed
// in the middle of its change) can have left a tag short of its table, so a
// tag is checked once after such a change and never after theirs. The
// owner names the index's state by a number (its identity, the sum of its
// version counters, which every engine's writers bump, and the change time
// and size the file system keeps, which every write moves: a copy put over
// it in place or a byte edit that leaves the counters too); the marks keep
// 40 bits of the state with a generation in one word, and a bit for each of
// the index's first kTagsKept tags: whether it was found whole at that
// state. A writer that changed the index from the state kept moves the
// word on to its own state in one compare-and-swap; from any other state it
// keeps nothing, so the change before it is still checked. A check's
// result, or a rebuild, is kept under the marks' lock by any opening that
// can write the file (one that only reads the table too, but never making
// the file). Readers read the word before and after the bits and take them
// only when it did not change. The rows word is how many records the tags
// are known to hold: an append with the index closed shows as records past
// it. Earlier builds keep their own words in the header, which this build
// neither reads nor writes: each build checks the other's changes.
//
// The rows as this program's writers left them: a tag is whole only with
// the rows it was checked against, and a program that writes the DBF alone
// can move a row's key leaving the index, its counters and the row count as
// they were. The rows' mark keeps 40 bits of the DBF's written mark (its
// change time and size) with the generation of the marks it goes with.
// Every write of the DBF by this program moves it on from the mark just
// before the write to the one just after, in a turn that every writer of
// ours takes (the tail's mutex, or an fcntl lock on the mark's bytes, as a
// note takes them), so our writes chain and never stand between each
// other's marks; another program's write leaves the mark behind the file,
// and every tag is checked against the rows once. (Only a write of another
// program made in the moment between a writer's first mark and its write
// is taken for that writer's: nothing keeps a program that takes no lock
// out of that moment.) Starting the marks afresh (a check at another state, a
// rebuild) writes the rows' mark of the rows they were checked against. A
// check begins at the states it read in our writers' turn (beginCheck) and
// keeps its result at the states our writes moved the marks on to while it
// read (keepChecked): one another program's change stood between keeps
// nothing.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace xbase {

class ChangeLog {
 public:
  static constexpr uint32_t kCapacity = 65536;

  ChangeLog() = default;
  ChangeLog(const ChangeLog&) = delete;
  ChangeLog& operator=(const ChangeLog&) = delete;
  ~ChangeLog();

  // The ring's file for a DBF path.
  static std::string PathFor(const std::string& dbfPath);

  // Binds the log to the table at dbfPath (the file opened when first
  // used); readOnly: an opening that only reads, which never makes it;
  // makes false: one that keeps into a file there but never makes one (an
  // opening that has the table to itself: a work table has none), looking
  // for it once.
  void bind(const std::string& dbfPath, bool readOnly = false, bool makes = true);
  void close();

  // Notes that record r is about to be written. A log that cannot be made
  // or written notes nothing: readers then read everything again, as they
  // do for another engine's writes.
  void note(uint32_t r);

  // The sequence now; false when there is no log to read.
  bool sequence(uint64_t* seq);
  // The records noted in [from, to), deduplicated; false when the ring no
  // longer holds all of them (or the log cannot be read).
  bool since(uint64_t from, uint64_t* to, std::vector<uint32_t>* rows);

  // --- the index as this program left it (above). state is never 0.
  // This program changed the index from state before to after.
  void keepChange(uint64_t before, uint64_t after);
  // Every tag was made again from the table's records rows, which stood at
  // rowsState (the DBF's written mark).
  void keepWhole(uint64_t state, uint64_t rowsState, uint32_t rows);
  // A check of a tag against the table's first rows rows begins, the index
  // at state and the rows at rowsState: the marks are started afresh there,
  // no tag whole, unless they stand there already, so that each write of
  // ours while the check reads moves them on in its turn. *generation: the
  // marks' generation for keepChecked; false when nothing can be kept.
  bool beginCheck(uint64_t state, uint64_t rowsState, uint32_t rows, uint64_t* generation);
  // That check found tag number tag whole, its first rows rows judged:
  // kept when the marks are still of generation and stand at state and
  // rowsState, the states now (every change since the check began was a
  // write of ours, which changes rows and keys alike). exact: the rows
  // known whole are rows, no more (a row of ours before them still waits
  // for its keys). False when not kept.
  bool keepChecked(uint64_t generation, uint64_t state, uint64_t rowsState, unsigned tag, uint32_t rows, bool exact);
  // A check at state and rowsState found tag whole with nothing between.
  void keepChecked(uint64_t state, uint64_t rowsState, unsigned tag, uint32_t rows) {
    uint64_t generation = 0;
    if (beginCheck(state, rowsState, rows, &generation))
      (void)keepChecked(generation, state, rowsState, tag, rows, false);
  }
  // Record r has its keys (an append's commit): kept when the tags were
  // known to hold the records before it.
  void keepRows(uint32_t r);
  // Whether tag number tag is known whole at state with the rows at
  // rowsState; *rows: the records the tags hold. False when nothing is
  // known (no log, another state of either).
  bool kept(uint64_t state, uint64_t rowsState, unsigned tag, uint32_t* rows);

  // A write of the table's rows by this program, in turn with every other
  // writer of ours: beginRows takes the turn (its result goes to endRows;
  // kNoTurn: none to take, no log), endRows moves the rows' mark on from
  // before to after, the table's written marks either side of the write,
  // when it stood at before. kAlone: the writes of an opening that has the
  // table to itself, told once as it closes.
  static constexpr int kNoTurn = 0, kAlone = 4;
  int beginRows();
  // Whether endRows can move the rows' mark on (the file there and written).
  bool keepsRows() { return (fd_ >= 0 || openFile(false)) && writable_; }
  void endRows(int turn, uint64_t before, uint64_t after);
  static constexpr unsigned kTagsKept = 4096;

  // For tests: called at each step of a note made in turn (1: the turn
  // taken, 2: the entry written, 3: the sequence written), so a writer can
  // be stopped or killed there.
  using NoteStepHook = void (*)(int step);
  static void SetNoteStepHook(NoteStepHook hook);

 private:
  bool openFile(bool create);
  bool mapFile(uint64_t size);
  bool readyTurn();
  bool noteInTurn(uint32_t r);
  bool readSequence(uint64_t* seq);
  bool stillHolds(uint64_t from);
  // The marks: whether this opening can keep them (the file written, whole).
  bool marksReady();
  uint64_t loadMarks(off_t at);
  void storeMarks(off_t at, uint64_t v);
  // Starts the marks afresh at state: every tag whole, or tag alone.
  void startMarks(uint64_t state, uint64_t rowsState, uint32_t rows, bool every, unsigned tag);
  static constexpr int kInTurn = 1, kLocked = 2, kInTurnLocked = 3;

  std::string path_;
  int fd_ = -1;
  unsigned char* map_ = nullptr;  // the file, where mapped writes are coherent
  uint64_t mapped_ = 0;           // bytes mapped
  bool writable_ = false;
  bool local_ = false;  // writers may note in turn, without the fcntl lock
  bool turn_ = false;   // the tail's mutex is ready for this boot
  bool triedCreate_ = false;
  bool rowsTried_ = false;  // beginRows looked for the file once
  bool makes_ = true;
  bool looked_ = false;  // !makes_: the file looked for
  bool readOnly_ = false;
};

}  // namespace xbase
