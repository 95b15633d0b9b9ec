#pragma once
// The common core of the record helpers, interactive (pel2dll) and logging
// (web_record.h): append, record lock and file lock tried up to 20 times
// with a short pause between tries, and the release that commits, resumes
// notification and unlocks. The families differ only in how they tell a
// failure: a message box or a log line.
#include <chrono>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/xbase/data_server.h"
#include "platform/xbase/table.h"

namespace pel3dll {

// What the helpers act on: the engine table that takes the locks, and the
// row source whose attached windows are notified. Made from a bare
// xbase::Table or from any table object of the table library (a row source
// whose table() is its xbase::Table).
class TableRef {
 public:
  TableRef(xbase::Table& table) : table_(table), server_(table) {}  // NOLINT: implicit by design
  template <class T>
  requires std::derived_from<T, xbase::DataServer> && requires(T& t) {
    { t.table() } -> std::same_as<xbase::Table&>;
  }
  TableRef(T& owner) : table_(owner.table()), server_(owner) {}  // NOLINT: implicit by design

  xbase::Table& table() const { return table_; }
  xbase::DataServer& server() const { return server_; }
  // The table's name for messages: its file's base name, upper case.
  std::string name() const;

 private:
  xbase::Table& table_;
  xbase::DataServer& server_;
};

inline constexpr int kLockTries = 20;
inline constexpr std::chrono::milliseconds kLockPause{50};

// What runs between two tries, told how many tries were made so far (1 to
// 19, more under a lock wait). The default waits kLockPause. Tests shorten the wait or watch the
// tries; an empty function restores the default.
using LockPause = std::function<void(int triesMade)>;
void SetLockPause(LockPause pause);

// How long the tries go on past kLockTries while the lock is still held
// elsewhere: 0 (the default) stops at kLockTries. A program serving many
// requests at once (the web portal) sets kServerLockWait, so that a
// request waits its turn behind the others' short holds instead of giving
// up after a second.
inline constexpr std::chrono::seconds kServerLockWait{10};
void SetLockWait(std::chrono::milliseconds wait);

enum class LockKind { kAppend, kRecord, kFile };

// Tries the append, record lock or file lock up to kLockTries times (and on
// for the lock wait set), while the failure is contention (a lock held
// elsewhere); any other failure ends the tries at once. A record lock is
// not polled (unless a pause is set): it waits in turn, as long as the
// tries and the lock wait would, and is had as soon as it frees. On success the new record is current and held, or the
// current record or the file is locked, and notification is suspended when
// suspend is true. On failure nothing is held or suspended. An appended
// record that this object does not hold afterwards is deleted again and
// counts as a failure. An append releases the object's other record locks
// unless keepLocks is true.
[[nodiscard]] bool TryLock(const TableRef& t, LockKind kind, bool suspend, bool keepLocks = false);

// The failure text of a lock kind, as the users know it. Only the
// interactive file-lock text ends with " - Please Try Again". Given why
// the lock was refused (the table's status after TryLock): a refusal of a
// table that waits on a kept change journal says so in place of "in use",
// with the journal's own text (which journal, what to run) the first time
// for that table and journal in this process, also written to the log,
// and in short (the journal's name and glass-setup --repair) after that.
std::string LockFailureText(LockKind kind, std::string_view name, bool interactive,
                            const xbase::Status& why = xbase::Status::Ok());

// The refusal of a save whose record another workstation deleted since it
// was read: nothing is written into the deleted row.
inline constexpr char kDeletedElsewhereText[] = "Deleted By Another Workstation While You Edited It - Nothing Saved";

// The refusal of a table that is not open, naming it: "File : <name> Is In
// Use On Another Workstation (Re-index Or Pack) - Try Again" while another
// holds it exclusively (a Re-index or a Pack holds each table so in turn),
// "File : <name> Is Missing From The Data Folder - Run glass-setup --check"
// for a table the data folder must have and lacks ("... Is Not There - The
// Data Path <folder> Holds No Data Files - Set The Data Path ..." when the
// data path holds no table at all), else "File : <name>
// Could Not Be Opened - " and what its opening said.
std::string NotOpenText(const TableRef& t);
// True when t is not open because another holds it exclusively.
bool HeldExclusively(const TableRef& t);
// True when t is open, or when the folder has no such table and may lack
// it until its first use (it then reads as empty): a table only read may
// be used. A table the folder must have, missing, may not.
bool OpenOrAbsent(const TableRef& t);
// The NotOpenText of the first of tables that may not be used (not
// OpenOrAbsent); empty when every one may be read.
std::string FirstNotOpenText(std::initializer_list<TableRef> tables);
// A lock another held past the wait (a record, or an index while its keys
// were written), as the users are told it: "File : <name> Is In Use -
// Please Try Again". Never told as damage: the rows are sound.
std::string InUseText(const TableRef& t);
// Runs attempt again, with the pauses of a lock's tries (SetLockPause),
// while it ends on a lock another holds (xbase::Code::kLocked): twice at
// least, and on until the lock wait (SetLockWait) has passed. Its last
// status.
xbase::Status RetryWhileLocked(const std::function<xbase::Status()>& attempt);
// The refusal of a walk of t (a seek, then skips) that ended on a failure
// rather than past its last row, as a damaged index or a refused read ends
// it: "File : <name> Could Not Be Read - " and why, with the repair to run
// on its folder (a lock another held past the wait: InUseText). Empty when
// t's last move succeeded, so a caller asks
// straight after the walk, before anything else moves t. A walk that ends
// so has read only part of the rows: nothing is decided on them.
std::string WalkFailureText(const TableRef& t);
// The refusal of a commit or a report's result while a read of the command
// running failed (xbase::CommandReadFailure, read_failure.h), naming the
// table: NotOpenText's words for one that did not open, WalkFailureText's
// for a read that failed. Empty while every read of the command succeeded.
std::string ReadFailureText();

struct ReleaseResult {
  bool ok = false;
  std::string commitFailure;  // the text to tell when the commit failed
  xbase::Status commit;       // the commit's own status
  bool unlockFailed = false;
};

// Commits the record, resets notification, unlocks everything this object
// holds and, when everything succeeded and notifyKind is not 0, notifies the
// attached clients once with that kind. A failed commit still resets and
// unlocks (the change it could not write is not kept locked) and sends no
// notification.
ReleaseResult ReleaseTable(const TableRef& t, int notifyKind);

}  // namespace pel3dll
