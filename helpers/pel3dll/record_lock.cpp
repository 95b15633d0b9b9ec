#include "helpers/pel3dll/record_lock.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/paths.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/change_journal.h"
#include "platform/xbase/file_lock.h"
#include "platform/xbase/read_failure.h"

namespace pel3dll {

namespace {
std::mutex g_mutex;
LockPause g_pause;
std::atomic<int64_t> g_waitMs{0};

void Pause(int triesMade) {
  LockPause pause;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    pause = g_pause;
  }
  if (pause) {
    pause(triesMade);
  } else {
    std::this_thread::sleep_for(kLockPause);
  }
}

bool Attempt(xbase::Table& t, LockKind kind, bool keepLocks) {
  switch (kind) {
    case LockKind::kAppend:
      return t.append(!keepLocks);
    case LockKind::kRecord:
      return t.lockRecord();
    case LockKind::kFile:
      return t.lockFile();
  }
  return false;
}

// The appended record must be current and ours until the release.
bool AppendHeld(xbase::Table& t) {
  if (t.eof()) return false;
  return !t.shared() || t.fileLocked() || t.recordLocked(t.recNo());
}

bool Paused() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return static_cast<bool>(g_pause);
}

// A record another holds is waited for in turn, for as long as the tries
// and the lock wait would last; polling lets a later comer take it first.
bool WaitForRecord(xbase::Table& t) {
  const xbase::RecordLockWait wait(std::max(std::chrono::milliseconds(g_waitMs.load()), kLockPause * kLockTries));
  return t.lockRecord();
}
}  // namespace

std::string TableRef::name() const { return runtime::AllTrim(table_.name()); }

void SetLockWait(std::chrono::milliseconds wait) { g_waitMs = wait.count(); }

void SetLockPause(LockPause pause) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_pause = std::move(pause);
}

bool TryLock(const TableRef& ref, LockKind kind, bool suspend, bool keepLocks) {
  xbase::Table& t = ref.table();
  bool done = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_waitMs.load());
  if (kind == LockKind::kRecord && !Paused()) {
    done = WaitForRecord(t);
    if (done && suspend) ref.server().suspendNotification();
    return done;
  }
  for (int tries = 1;; ++tries) {
    if (Attempt(t, kind, keepLocks)) {
      done = true;
      break;
    }
    if (t.status().code() != xbase::Code::kLocked) break;
    if (tries >= kLockTries && std::chrono::steady_clock::now() >= until) break;
    Pause(tries);
  }
  if (done && kind == LockKind::kAppend && !AppendHeld(t)) {
    (void)t.deleteRecord();  // a failure either way; the record is not ours to keep
    if (keepLocks) {
      t.unlockRecord(t.recNo());
    } else {
      t.unlock();
    }
    done = false;
  }
  if (done && suspend) ref.server().suspendNotification();
  return done;
}

std::string LockFailureText(LockKind kind, std::string_view name, bool interactive, const xbase::Status& why) {
  std::string n = runtime::AllTrim(name);
  const std::string journal = xbase::KeptJournalName(why);
  if (!journal.empty()) {
    const char* what = kind == LockKind::kAppend   ? "Add Record"
                       : kind == LockKind::kRecord ? "Lock Record"
                                                   : "Lock File";
    const std::string head =
        "Unable to " + std::string(what) + " - File : " + n + " waits on the kept change journal \"" + journal + "\"";
    static std::mutex told;
    static std::set<std::string> tables;
    bool first = false;
    {
      std::lock_guard<std::mutex> lock(told);
      first = tables.insert(n + '\n' + journal).second;
    }
    if (!first) return head + " - Run glass-setup --repair";
    const std::string text = head + ": " + why.message();
    LogMessage(text);
    return text;
  }
  switch (kind) {
    case LockKind::kAppend:
      return "Unable to Add Record - File : " + n + " is Already in Use";
    case LockKind::kRecord:
      return "Unable to Lock Record - File : " + n + ": Record In Use";
    case LockKind::kFile:
      return "Unable to Lock File - File : " + n + " is Already in Use" + (interactive ? " - Please Try Again" : "");
  }
  return {};
}

bool HeldExclusively(const TableRef& t) {
  return !t.table().isOpen() && t.table().openStatus().code() == xbase::Code::kLocked;
}

bool OpenOrAbsent(const TableRef& t) {
  return t.table().isOpen() ||
         (t.table().openStatus().code() == xbase::Code::kNotFound && !t.table().missingFromFolder());
}

namespace {
// Whether folder holds any table (a .dbf file, any letter case) or the
// list of the tables the setup tool made there: a data path that holds
// neither is no data folder at all.
bool HoldsTables(const std::string& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = runtime::Upper(it->path().filename().string());
    if (name == "FOLDER-TABLES.TXT" || runtime::Upper(it->path().extension().string()) == ".DBF") return true;
  }
  return false;
}

// The words of a table that did not open, and of a read that failed.
// missing: a table the data folder must have is not there.
std::string NotOpenWords(const std::string& name, const xbase::Status& why, bool missing = false) {
  const std::string head = "File : " + name;
  if (why.code() == xbase::Code::kLocked)
    return head + " Is In Use On Another Workstation (Re-index Or Pack) - Try Again";
  if (missing) {
    const std::string folder = runtime::AllTrim(SetDataPath());
    if (!folder.empty() && !HoldsTables(folder))
      return head + " Is Not There - The Data Path " + folder +
             " Holds No Data Files - Set The Data Path To The Data Folder, Or Make One With glass-setup";
    return head + " Is Missing From The Data Folder - Run glass-setup --check";
  }
  const std::string text = runtime::AllTrim(why.message());
  return head + " Could Not Be Opened - " + (text.empty() ? std::string("It Is Not Open") : text);
}
std::string InUseWords(const std::string& name) { return "File : " + name + " Is In Use - Please Try Again"; }
std::string ReadFailedWords(const std::string& name, const xbase::Status& why, const std::string& folder) {
  return "File : " + name + " Could Not Be Read - " + runtime::AllTrim(why.message()) +
         " - Close The Program On Every Workstation And Run \"glass-setup --repair " + folder + "\" To Rebuild It";
}
}  // namespace

std::string NotOpenText(const TableRef& t) {
  if (HeldExclusively(t)) return NotOpenWords(t.name(), t.table().openStatus());
  if (t.table().missingFromFolder()) return NotOpenWords(t.name(), t.table().openStatus(), true);
  // A table object that opened its file but not its index says why in its own status.
  const xbase::Status& opened = t.table().openStatus().ok() ? t.server().status() : t.table().openStatus();
  // A lock another held past the wait (its index, while it wrote its keys): in use, not damaged.
  if (opened.code() == xbase::Code::kLocked) return InUseText(t);
  return NotOpenWords(t.name(), opened);
}

std::string FirstNotOpenText(std::initializer_list<TableRef> tables) {
  for (const TableRef& t : tables)
    if (!OpenOrAbsent(t)) return NotOpenText(t);
  return {};
}

std::string InUseText(const TableRef& t) { return InUseWords(t.name()); }

xbase::Status RetryWhileLocked(const std::function<xbase::Status()>& attempt) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_waitMs.load());
  for (int tries = 1;; ++tries) {
    const xbase::Status s = attempt();
    if (s.code() != xbase::Code::kLocked) return s;
    if (tries >= 2 && std::chrono::steady_clock::now() >= until) return s;
    Pause(tries);
  }
}

std::string WalkFailureText(const TableRef& t) {
  const xbase::Table& table = t.table();
  if (!table.isOpen() || table.status().ok()) return {};
  // A lock another held past the wait (its index, while it wrote its keys)
  // ended the walk: the rows are sound, only not all read.
  if (table.status().code() == xbase::Code::kLocked) return InUseText(t);
  return ReadFailedWords(t.name(), table.status(), os::SplitPath(table.path()).folder);
}

std::string ReadFailureText() {
  const std::optional<xbase::ReadFailure> f = xbase::CommandReadFailure();
  if (!f) return {};
  const std::string name = runtime::AllTrim(f->table);
  if (f->why.code() == xbase::Code::kLocked && !f->opening) return InUseWords(name);
  // The only opening told for want of its file is of a table the folder must have.
  return f->opening ? NotOpenWords(name, f->why, f->why.code() == xbase::Code::kNotFound)
                    : ReadFailedWords(name, f->why, f->folder);
}

ReleaseResult ReleaseTable(const TableRef& ref, int notifyKind) {
  xbase::Table& t = ref.table();
  ReleaseResult r;
  xbase::Status commit = t.commit();
  r.commit = commit;
  if (!commit.ok()) {
    // No help context exists on this platform: its place stays empty.
    r.commitFailure = ref.name() + " - Commit Failed : " + runtime::AllTrim(commit.caption()) + ":" +
                      runtime::AllTrim(commit.message()) + ":";
  }
  ref.server().resetNotification();
  bool unlocked = t.unlock();
  if (!commit.ok()) return r;
  if (!unlocked) {
    r.unlockFailed = true;
    return r;
  }
  if (notifyKind != 0) ref.server().notify(notifyKind);
  r.ok = true;
  return r;
}

}  // namespace pel3dll
