// Table: record and file locks of this object. In exclusive mode no other
// object can reach the file, so locks are only noted.
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/xbase/change_journal.h"
#include "platform/xbase/file_lock.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"

namespace xbase {

bool Table::lockRecord() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  if (m.eof) return m.fail(Code::kInvalidArgument, "no current record to lock (end of file) in \"" + m.path + "\"");
  return lockRecord(m.recno);
}

bool Table::lockRecord(uint32_t recno) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  if (m.options.readOnly) return m.fail(Code::kReadOnly, "\"" + m.path + "\" is open read-only");
  if (recno < 1 || (recno > m.dbf.count() && recno > m.count()))
    return m.fail(Code::kInvalidArgument, "no record " + std::to_string(recno) + " in \"" + m.path + "\"");
  if (m.fileLock || std::find(m.locks.begin(), m.locks.end(), recno) != m.locks.end()) return true;
  // A lock given a wait queues even when the record is free this moment,
  // behind those already waiting.
  const std::chrono::milliseconds wait = RecordLockWait::current();
  const auto until =
      wait.count() > 0 ? std::chrono::steady_clock::now() + wait : std::chrono::steady_clock::time_point();
  for (;;) {
    const bool got =
        !m.options.shared || (wait.count() > 0 ? m.dbf.waitLockRecord(recno, until) : m.dbf.tryLockRecord(recno));
    if (!got)
      return m.fail(Code::kLocked,
                    "record " + std::to_string(recno) + " of \"" + m.path + "\" is in use by another user");
    if (!m.options.shared) break;
    // Taken back out of the table (a change that appended it rolled back)
    // while this waited: no lock on a row past the count, whose number the
    // next append takes.
    if (recno > m.count()) {
      m.dbf.unlockRecord(recno);
      return m.fail(Code::kInvalidArgument, "no record " + std::to_string(recno) + " in \"" + m.path + "\"");
    }
    if (m.journalWatch == nullptr) m.journalWatch = JournalFolderWatchOf(m.normalPath);
    // A change a stopped workstation left half made is put back first.
    struct Held {
      DbfFile& dbf;
      uint32_t rec;
    } held{m.dbf, recno};
    bool quiet = false;
    const Status settled = SettleJournalsBeforeLock(
        m.path, m.normalPath, recno,
        [](void* h) {
          static_cast<Held*>(h)->dbf.unlockRecord(static_cast<Held*>(h)->rec);
          return true;
        },
        [](void* h) { return static_cast<Held*>(h)->dbf.tryLockRecord(static_cast<Held*>(h)->rec); }, &held,
        m.journalWatch, &quiet);
    // Nothing gone from the data folder since the file was last found
    // there: the commit under this lock takes that as its check.
    if (settled.ok() && quiet && m.linkedMark != kNoNamesGoneMark && m.linkedMark == NamesGoneMark(m.journalWatch))
      m.linkSeenAt = SteadyNs();
    if (settled.ok()) break;
    // Put back by another workstation meanwhile (the record given back):
    // waited for too, within the wait.
    if (settled.code() != Code::kLocked || wait.count() == 0 || std::chrono::steady_clock::now() >= until)
      return m.fail(settled);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  m.locks.push_back(recno);
  m.filterBlock.drop();
  // What we now hold is what we change: read it afresh.
  if (recno == m.recno && !m.dirty) m.invalidate();
  return true;
}

bool Table::lockFile() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  if (m.options.readOnly) return m.fail(Code::kReadOnly, "\"" + m.path + "\" is open read-only");
  if (m.fileLock) return true;
  if (m.options.shared && !m.dbf.tryLockFile())
    return m.fail(Code::kLocked, "\"" + m.path + "\" is in use by another user");
  if (m.options.shared) {
    if (m.journalWatch == nullptr) m.journalWatch = JournalFolderWatchOf(m.normalPath);
    // Given back meanwhile, the file lock takes this object's record locks
    // with it: they are taken again when it cannot be.
    struct Held {
      Table::Impl& m;
    } held{m};
    const Status settled = SettleJournalsBeforeLock(
        m.path, m.normalPath, 0,
        [](void* h) {
          static_cast<Held*>(h)->m.dbf.unlockFile();
          for (uint32_t r : static_cast<Held*>(h)->m.locks) (void)static_cast<Held*>(h)->m.dbf.tryLockRecord(r);
          return true;
        },
        [](void* h) { return static_cast<Held*>(h)->m.dbf.tryLockFile(); }, &held, m.journalWatch);
    if (!settled.ok()) return m.fail(settled);
  }
  m.fileLock = true;
  m.filterBlock.drop();
  // The file lock covers every record lock byte; ours are merged into it.
  if (m.options.shared) m.locks.clear();
  if (!m.dirty) m.invalidate();
  return true;
}

bool Table::unlock() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  Status s = m.flush();
  if (m.options.shared) {
    for (uint32_t r : m.locks) m.dbf.unlockRecord(r);
    if (m.fileLock) m.dbf.unlockFile();
  }
  m.locks.clear();
  m.fileLock = false;
  if (!s.ok()) return m.fail(s);
  return true;
}

bool Table::unlockRecord(uint32_t recno) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  if (recno == m.recno) {
    Status s = m.flush();
    if (!s.ok()) return m.fail(s);
  }
  auto it = std::find(m.locks.begin(), m.locks.end(), recno);
  if (it == m.locks.end()) return true;
  if (m.options.shared) m.dbf.unlockRecord(recno);
  m.locks.erase(it);
  return true;
}

bool Table::recordLocked(uint32_t recno) const {
  const Impl& m = *impl_;
  return m.open && (m.fileLock || std::find(m.locks.begin(), m.locks.end(), recno) != m.locks.end());
}

bool Table::fileLocked() const { return impl_->open && impl_->fileLock; }

std::vector<uint32_t> Table::lockedRecords() const {
  std::vector<uint32_t> out = impl_->locks;
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace xbase
