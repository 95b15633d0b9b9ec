#pragma once
// The logging record helpers, for code that runs without a user at the
// screen (the web portal, the web scanner, the order import, the code-table
// look-ups): each tells a failure as one line of the log file instead of a
// box. "S" suspends the table's notification after a success, "NS" leaves
// it running; the base functions take the choice as an argument.
//
// The pattern: lock or append, change the fields, then release every table
// involved with WebDbRelease, also when the lock failed.
#include <optional>
#include <string>
#include <string_view>

#include "helpers/pel3dll/record_edit.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"

namespace pel3dll {

// Appends a blank record, current and held. Failure logs
// "Unable to Add Record - File : <name> is Already in Use".
[[nodiscard]] bool WebAddRec(const TableRef& t, bool suspend);
[[nodiscard]] bool WebAddRecNS(const TableRef& t);
[[nodiscard]] bool WebAddRecS(const TableRef& t);

// Locks the current record. Failure logs
// "Unable to Lock Record - File : <name>: Record In Use".
[[nodiscard]] bool WebRecLock(const TableRef& t, bool suspend);
[[nodiscard]] bool WebRecLockNS(const TableRef& t);
[[nodiscard]] bool WebRecLockS(const TableRef& t);

// Locks the whole file. Failure logs
// "Unable to Lock File - File : <name> is Already in Use".
[[nodiscard]] bool WebFileLock(const TableRef& t, bool suspend);
[[nodiscard]] bool WebFileLockNS(const TableRef& t);
[[nodiscard]] bool WebFileLockS(const TableRef& t);

// Commits, resumes notification, unlocks and, when notifyKind is given and
// not 0, notifies the attached clients once. True when the commit and the
// unlock succeeded. A failed commit logs "<name> - Commit Failed : "
// followed by the status caption and description joined by ":"; a failed
// unlock logs "<name> - Unlock Failed". Either way nothing stays locked.
bool WebDbRelease(const TableRef& t, std::optional<int> notifyKind = std::nullopt);

// The logging RecordEdit (record_edit.h): every failure is one log line.
class WebRecordEdit : public RecordEdit {
 public:
  WebRecordEdit(const TableRef& table, EditMode mode, bool suspend = true);
};

// Writes field of t's current record under its lock (as a WebRecordEdit,
// every failure logged); empty when stored, else the failure's text.
std::string WebPut(const TableRef& t, std::string_view field, const runtime::Value& value, int notifyKind = 0);

// The logging ScopedChange (scoped_change.h): the one failure is one log
// line. With outer given it joins that change.
class WebScopedChange : public ScopedChange {
 public:
  explicit WebScopedChange(ScopedChange* outer = nullptr);
};

}  // namespace pel3dll
