#include "helpers/pel2dll/record_helpers.h"

#include "helpers/pel2dll/message_sink.h"

namespace pel2dll {

using pel3dll::LockKind;

namespace {
bool Told(const TableRef& t, LockKind kind, bool suspend) {
  if (pel3dll::TryLock(t, kind, suspend)) return true;
  // A table that did not open is not in use elsewhere: its words say why.
  std::string text =
      t.table().isOpen() ? pel3dll::LockFailureText(kind, t.name(), true, t.table().status()) : pel3dll::NotOpenText(t);
  if (kind == LockKind::kFile) {
    InfoMessage(text);
  } else {
    WarningMessage(text);
  }
  return false;
}
}  // namespace

bool AddRec(const TableRef& t, bool suspend) { return Told(t, LockKind::kAppend, suspend); }
bool AddRecNS(const TableRef& t) { return AddRec(t, false); }
bool AddRecS(const TableRef& t) { return AddRec(t, true); }

bool RecLock(const TableRef& t, bool suspend) { return Told(t, LockKind::kRecord, suspend); }
bool RecLockNS(const TableRef& t) { return RecLock(t, false); }
bool RecLockS(const TableRef& t) { return RecLock(t, true); }

bool FileLock(const TableRef& t, bool suspend) { return Told(t, LockKind::kFile, suspend); }
bool FileLockNS(const TableRef& t) { return FileLock(t, false); }
bool FileLockS(const TableRef& t) { return FileLock(t, true); }

bool DbRelease(const TableRef& t, std::optional<int> notifyKind) {
  pel3dll::ReleaseResult r = pel3dll::ReleaseTable(t, notifyKind.value_or(0));
  if (!r.commitFailure.empty()) WarningMessage(r.commitFailure);
  return r.ok;
}

}  // namespace pel2dll
