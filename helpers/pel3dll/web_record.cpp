#include "helpers/pel3dll/web_record.h"

#include "helpers/pel3dll/log_file.h"

namespace pel3dll {

namespace {
void Log(const std::string& text, bool) { LogMessage(text); }

thread_local std::string t_logged;  // what the last LogKept logged
void LogKept(const std::string& text, bool) {
  LogMessage(text);
  t_logged = text;
}

bool Logged(const TableRef& t, LockKind kind, bool suspend) {
  if (TryLock(t, kind, suspend)) return true;
  LogMessage(LockFailureText(kind, t.name(), false, t.table().status()));
  return false;
}
}  // namespace

bool WebAddRec(const TableRef& t, bool suspend) { return Logged(t, LockKind::kAppend, suspend); }
bool WebAddRecNS(const TableRef& t) { return WebAddRec(t, false); }
bool WebAddRecS(const TableRef& t) { return WebAddRec(t, true); }

bool WebRecLock(const TableRef& t, bool suspend) { return Logged(t, LockKind::kRecord, suspend); }
bool WebRecLockNS(const TableRef& t) { return WebRecLock(t, false); }
bool WebRecLockS(const TableRef& t) { return WebRecLock(t, true); }

bool WebFileLock(const TableRef& t, bool suspend) { return Logged(t, LockKind::kFile, suspend); }
bool WebFileLockNS(const TableRef& t) { return WebFileLock(t, false); }
bool WebFileLockS(const TableRef& t) { return WebFileLock(t, true); }

bool WebDbRelease(const TableRef& t, std::optional<int> notifyKind) {
  ReleaseResult r = ReleaseTable(t, notifyKind.value_or(0));
  if (!r.commitFailure.empty()) LogMessage(r.commitFailure);
  if (r.unlockFailed) LogMessage(t.name() + " - Unlock Failed");
  return r.ok;
}

WebRecordEdit::WebRecordEdit(const TableRef& table, EditMode mode, bool suspend)
    : RecordEdit(table, mode, &Log, suspend) {}

WebScopedChange::WebScopedChange(ScopedChange* outer) : ScopedChange(outer, &Log, false) {}

std::string WebPut(const TableRef& t, std::string_view field, const runtime::Value& value, int notifyKind) {
  t_logged.clear();
  RecordEdit edit(t, EditMode::kLock, &LogKept, false);
  if (edit) {
    (void)edit.put(field, value);
    if (edit.commit(notifyKind)) return {};
  }
  return t_logged.empty() ? t.name() + " - Not Saved" : t_logged;
}

}  // namespace pel3dll
