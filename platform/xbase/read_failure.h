#pragma once
// The reads of the command running that failed. A reader that takes a
// failed read for an empty one (a seek that "missed" on a damaged index, a
// walk that ended early, a table that did not open and so reads as empty)
// decides on rows it never saw; asking every reader to look cannot be made
// complete. So the engine notes each failure here as it produces it, and
// whatever commits (pel3dll's ScopedChange and RecordEdit) or shows a
// report's result asks once, at the end, and refuses while one stands.
//
// What counts, on tables opened for shared use (the data folder's; a table
// held exclusively is a work table or a maintenance command's, which
// answers its own failures): an opening that failed (another holds the
// table exclusively, a file that would not open, an index that would not
// open or be made), and a move, a record or memo read, or an index read
// that ended on damage (kCorrupt), a refused read (kIo), a lock that a read
// waited on in vain (kLocked) or another failure (kFailed); and a table the
// folder's own list of its tables says it must have, missing (an opening
// that failed with kNotFound: MustExistRule). Not: a table the
// folder may lack until its first use (it reads as empty), a seek that
// finds no key, a walk past its last row, an exclusive opening (the
// maintenance command that asked for one answers its refusal itself).
//
// The command's start clears what stands (CommandStart: the door every
// user's action passes, a portal request, a tool's run, a test's case).
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/xbase/status.h"

namespace xbase {

struct ReadFailure {
  std::string table;     // the table's name as refusals name it ("INVOICE")
  std::string folder;    // the folder of its file, with the separator
  Status why;            // what the read or opening answered
  bool opening = false;  // the table did not open
};

// The last failure noted since the command began; none while every read
// of it succeeded. The rows this thread's seeks left unchecked are checked
// first (UncheckedRows), so the answer stands on every row found.
std::optional<ReadFailure> CommandReadFailure();
// Notes a failure for the command running (it stands for the command in
// place of one noted before).
void NoteReadFailure(ReadFailure failure);
// Whether a status a read (or a move) left is a failure the command must
// not go on from (see above).
bool IsFailedRead(const Status& status);
// Tests only: how many failures this process has told its commands so far
// (reads aside left out): failed reads noted, and writes refused on a
// damaged file (told to the writer, whose change then fails), so that a
// check can tell whether a failure it made was seen.
uint64_t FailuresTold();
// Called by the engine as it refuses a write on a damaged file.
void NoteWriteRefused();
// Forgets what stands: a new command begins.
void ClearReadFailures();
// How many commands have begun (CommandStart, ClearReadFailures) in this
// process: a table kept open asks again at its first read of each.
namespace detail {
extern std::atomic<uint64_t> commandsBegun;
}  // namespace detail
inline uint64_t CommandsBegun() { return detail::commandsBegun.load(std::memory_order_relaxed); }

// Rows a table's seeks found and nobody has read yet, whose check against
// the key that found them is still to come (a bare seek asks only whether
// a key is there; the check is one more random read). Each holder checks
// its rows when asked, noting what fails as a failed read. Whatever asks
// whether the command has a failure (CommandReadFailure, FailuresTold) and
// a command's start and end, and reads aside's, have this thread's rows
// checked first, so no failure goes to another command or is lost.
class UncheckedRows {
 public:
  virtual void checkUnchecked() = 0;

 protected:
  ~UncheckedRows() = default;
};
// Puts rows on the list of the calling thread, whose questions check them,
// until LetGoUnchecked (from any thread).
void HoldUnchecked(UncheckedRows* rows);
void LetGoUnchecked(UncheckedRows* rows);
// Has every holder of the calling thread check its rows now.
void CheckUncheckedRows();

// One command of a user (a menu line, a button, a key), a timer's tick, a
// portal request or a tool's run, for as long as the object lives. It
// begins with nothing standing. A command begun inside another begins clear
// too. At its end a command that is part of the outer one (kPart: a button
// of a dialog the outer command shows and waits on) leaves the outer one
// what stood for it, or what it noted itself when it noted one; a command
// apart (kApart: a timer's tick, work the program begins by itself, which
// may run while another command waits) leaves the outer one what stood for
// it, whatever it noted. The outermost kPart command's end clears.
class CommandStart {
 public:
  enum Nesting { kPart, kApart };
  explicit CommandStart(Nesting nesting = kPart);
  ~CommandStart();
  CommandStart(const CommandStart&) = delete;
  CommandStart& operator=(const CommandStart&) = delete;

 private:
  std::optional<ReadFailure> outer_;
  bool outermost_ = false;
  bool apart_ = false;
};

// Reads made aside from the command for as long as the object lives (a
// check a test runs after each commit): they begin with nothing standing,
// so what stands meanwhile is theirs alone; at the end it is dropped and
// the command has again what stood for it.
class ReadsAside {
 public:
  ReadsAside();
  ~ReadsAside();
  ReadsAside(const ReadsAside&) = delete;
  ReadsAside& operator=(const ReadsAside&) = delete;

 private:
  std::optional<ReadFailure> kept_;
};

}  // namespace xbase
