// Table: appending, deleting and recalling records, and committing changes.
#include <algorithm>
#include <chrono>

#include "platform/xbase/change_journal.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"
#include "platform/xbase/table_index.h"
#include "platform/xbase/write_hook.h"

namespace xbase {

int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool Table::append(bool releaseLocks) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return false;
  if (m.options.readOnly) return m.fail(Code::kReadOnly, "\"" + m.path + "\" is open read-only");
  // A kept journal that cannot put its change back refuses its tables'
  // appends as it refuses their locks.
  if (m.options.shared)
    if (Status kept = KeptJournalRefusal(m.path); !kept.ok()) return m.fail(kept);
  Status s = m.flush();
  if (!s.ok()) return m.fail(s);
  m.unsynced = true;
  const bool lockNew = m.options.shared && !m.fileLock;
  // Exclusive opens keep the same bookkeeping without taking OS locks.
  if (releaseLocks && !m.fileLock) {
    if (m.options.shared)
      for (uint32_t r : m.locks) m.dbf.unlockRecord(r);
    m.locks.clear();
  }
  // Shared, checked here too: other users wait on the new row. Exclusive,
  // its commit checks before anything of the row is reported written; a
  // removal already seen refuses the append at once.
  m.appendCheckedAt = 0;
  if (m.options.shared) {
    s = m.checkLinked();
    if (s.ok()) m.appendCheckedAt = SteadyNs();
  } else if (!m.removed.ok()) {
    s = m.removed;
  }
  if (!s.ok()) return m.fail(s);
  // Stored marked deleted: a writer killed before its commit, or during its
  // record's first write (the flag goes last), leaves a deleted row, never a
  // live blank or half-written one. The keys and the old keys of the commit
  // follow what is stored; the buffer holds the live blank row.
  const std::string& stored = m.placeholder;
  uint32_t r = 0;
  // Shared, on a local file system: the new row is noted among each index
  // file's pending rows under the header lock alone, after its record lock
  // and before its record, so that no index lock is taken until the commit.
  if (lockNew) {
    bool declined = false;
    s = m.dbf.append(stored.data(), true, &r, [&](uint32_t fresh) {
      std::vector<std::pair<CdxFile*, size_t>> taken;
      for (auto& f : m.indexes) {
        if (f->slots.empty()) continue;
        size_t slot = CdxFile::kNoPendingSlot;
        f->cdx->NotePendingUnlocked(fresh, &slot);
        if (slot == CdxFile::kNoPendingSlot) {
          for (const auto& [cdx, at] : taken) cdx->ClearPendingUnlocked(at);
          declined = true;
          return Status(Code::kLocked, "no pending slot");
        }
        taken.emplace_back(f->cdx.get(), slot);
      }
      return Status::Ok();
    });
    if (s.ok()) {
      for (auto& f : m.indexes) f->pendingRow = !f->slots.empty();
      return m.finishAppend(r, stored, Status::Ok());
    }
    if (!declined) return m.fail(s);
  }
  // The new row's keys come at its commit. Until then a writer killed must
  // leave something the next writer finds: with exclusive use the change
  // mark stays (the next open rebuilds); shared, the row is noted among the
  // index file's pending rows (the next writer that finds its record lock
  // gone indexes it), or, when those are full, its blank keys go in now.
  // All under the index locks and the change mark, set before the record.
  Table::Impl::BorrowedBuffers borrowed(m);
  std::vector<IndexFile*>& locked = borrowed.get().locked;
  locked.clear();
  for (auto& f : m.indexes) {
    if (f->slots.empty()) continue;
    s = f->cdx->LockWrite();
    if (s.ok()) {
      locked.push_back(f.get());
      bool rebuilt = false;
      s = m.repairIfInterrupted(*f, &rebuilt);
      if (rebuilt) m.cursorSynced = false;
    }
    if (s.ok()) s = f->cdx->MarkChanging();
    if (!s.ok()) break;
  }
  if (s.ok()) s = m.dbf.append(stored.data(), lockNew, &r);
  if (!s.ok()) {
    for (IndexFile* f : locked) f->cdx->UnlockWrite();
    return m.fail(s);
  }
  Status keys;
  for (IndexFile* f : locked) {
    if (!m.options.shared) {
      f->cdx->KeepMarked();
      f->ownMark = true;
      continue;
    }
    bool noted = false;
    if (lockNew) keys = f->cdx->AddPendingRow(r, &noted);  // under the file lock nobody could tell it dead
    f->pendingRow = noted;
    for (size_t i = 0; keys.ok() && !noted && i < f->slots.size(); ++i) {
      std::string key;
      if (m.keyOf(*f->slots[i], stored, r, &key)) keys = f->cdx->Insert(f->slots[i]->tag, key, r);
    }
    if (!keys.ok()) break;
  }
  if (!keys.ok())
    for (IndexFile* f : locked) f->cdx->KeepMarked();  // the next writer rebuilds the tags
  for (IndexFile* f : locked) f->cdx->UnlockWrite();
  return m.finishAppend(r, stored, keys);
}

// The object's state after record r was appended as `stored` (keys: what
// became of its keys).
bool Table::Impl::finishAppend(uint32_t r, const std::string& stored, const Status& keys) {
  if (std::find(locks.begin(), locks.end(), r) == locks.end() && !fileLock) locks.push_back(r);
  goRecord(r);
  cursorSynced = false;
  if (!keys.ok()) {
    // A refused append gives no record: the row stays as stored, deleted,
    // and nothing of the live blank is left to be written by a later move.
    rec = stored;
    loaded = true;
    dirty = false;
    appended = false;
    before = stored;
    return fail(keys);
  }
  rec = blank;
  loaded = true;
  dirty = true;
  appended = true;
  before = stored;
  if (!quiet) relateChildren();
  tell(kNotifyAppend);
  return true;
}

Status Table::takeBackAppended(uint32_t r, bool* taken) {
  *taken = false;
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (m.options.readOnly || r == 0) return Status::Ok();
  const bool held = m.exclusive() || m.fileLock || std::find(m.locks.begin(), m.locks.end(), r) != m.locks.end();
  if (!held) return Status::Ok();
  Status s = m.flush();
  if (!s.ok()) return m.status = s;
  // The index locks before the header lock, as appends and repairs take
  // them; a repair takes and lets go of the header lock itself.
  Table::Impl::BorrowedBuffers borrowed(m);
  std::vector<IndexFile*>& locked = borrowed.get().locked;
  locked.clear();
  for (auto& f : m.indexes) {
    if (f->slots.empty()) continue;
    s = f->cdx->LockWrite();
    if (!s.ok()) break;
    locked.push_back(f.get());
    bool rebuilt = false;
    s = m.repairIfInterrupted(*f, &rebuilt);
    if (!s.ok()) break;
  }
  const bool headerLocked = s.ok() && (s = m.dbf.lockHeader()).ok();
  // Still the file's last by its count, no whole row past it, and one a
  // cut can leave whole for readers in place.
  bool last = false;
  if (headerLocked) s = m.dbf.refreshCount();
  if (s.ok() && headerLocked)
    last = m.dbf.count() == r && !m.dbf.heldPastCount() && (m.exclusive() || m.dbf.mayCutBelow(r));
  std::string stored(m.dbf.recordLength(), '\0');
  if (last) s = m.dbf.readRecord(r, stored.data());
  // The tags stay marked until the count is lowered: a writer killed
  // before leaves them to be rebuilt from the records as they then stand.
  for (IndexFile* f : locked) {
    if (!last || !s.ok()) break;
    s = f->cdx->MarkChanging();
    for (size_t i = 0; s.ok() && i < f->slots.size(); ++i) {
      std::string key;
      if (!m.keyOf(*f->slots[i], stored, r, &key)) continue;
      s = f->cdx->Remove(f->slots[i]->tag, key, r);
      if (s.code() == Code::kNotFound) s = Status::Ok();  // its keys had not come yet
    }
    if (s.ok()) s = f->cdx->RemovePendingRow(r);
    f->pendingRow = false;
  }
  // The row goes back to the deleted blank an append leaves first. Others
  // may read the file in place: shared, the cut keeps part of each page
  // the row was on (a read there finds it deleted, never a fault), the
  // count lowered after it, so that no engine counts a row the tags lack.
  if (last && s.ok()) s = m.dbf.writeRecord(r, m.placeholder.data());
  if (last && s.ok()) {
    if (m.exclusive()) {
      s = m.dbf.truncateTo(r - 1);
    } else {
      s = m.dbf.cutBelow(r);
      if (s.ok()) s = BeforeWrite(WriteKind::kRecord, m.dbf.path());
      if (s.ok()) s = m.dbf.writeCount(r - 1);
    }
  }
  // The record lock goes before the header lock: the next append, which
  // takes the same number, finds it free.
  if (last && s.ok()) {
    m.locks.erase(std::remove(m.locks.begin(), m.locks.end(), r), m.locks.end());
    if (m.options.shared && !m.fileLock) m.dbf.unlockRecord(r);
  }
  if (last && !s.ok())
    for (IndexFile* f : locked) f->cdx->KeepMarked();
  if (headerLocked) m.dbf.unlockHeader();
  for (IndexFile* f : locked) f->cdx->UnlockWrite();
  m.cursorSynced = false;
  if (!s.ok()) {
    m.invalidate();
    return m.status = s;
  }
  if (!last) return m.status = Status::Ok();
  *taken = true;
  m.appended = false;
  m.dirty = false;
  m.setEof();
  return m.status = Status::Ok();
}

namespace {
// Sets the current record's deleted flag; locks as a field put.
bool SetDeletedFlag(Table::Impl& m, char flag, int notifyCode) {
  if (!m.checkOpen() || !m.mayWriteCurrent()) return false;
  Status s = m.load();
  if (!s.ok()) return m.fail(s);
  if (!m.dirty) {
    m.before = m.rec;
    m.dirty = true;
  }
  m.rec[0] = flag;
  m.tell(notifyCode);
  return true;
}
}  // namespace

bool Table::deleteRecord() { return SetDeletedFlag(*impl_, kRecordDeleted, kNotifyDelete); }

bool Table::recall() { return SetDeletedFlag(*impl_, kRecordLive, kNotifyRecordChange); }

Status Table::commit() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  Status s = m.flush();
  // A change that could not be written when the row pointer moved off it is
  // lost: the commit says so rather than report it saved.
  if (s.ok() && !m.lostWrite.ok()) s = m.lostWrite;
  m.lostWrite = Status::Ok();
  m.status = s;
  return s;
}

}  // namespace xbase
