#pragma once
// The interactive record helpers: append, record lock and file lock tried up
// to 20 times with a short pause between tries, and the release. A failure
// is told to the user in a box of the main window (message_sink.h): a
// warning for an append or a record lock, an information box for a file
// lock. "S" suspends the table's notification after a success so that
// attached windows refresh once at the release; "NS" leaves it running.
//
// The pattern: lock or append, change the fields, then release every table
// involved with DbRelease, also when the lock failed.
#include <optional>

#include "helpers/pel3dll/record_lock.h"

namespace pel2dll {

using pel3dll::TableRef;

// Appends a blank record, current and held. Failure warns
// "Unable to Add Record - File : <name> is Already in Use".
[[nodiscard]] bool AddRec(const TableRef& t, bool suspend);
[[nodiscard]] bool AddRecNS(const TableRef& t);
[[nodiscard]] bool AddRecS(const TableRef& t);

// Locks the current record. Failure warns
// "Unable to Lock Record - File : <name>: Record In Use".
[[nodiscard]] bool RecLock(const TableRef& t, bool suspend);
[[nodiscard]] bool RecLockNS(const TableRef& t);
[[nodiscard]] bool RecLockS(const TableRef& t);

// Locks the whole file. Failure informs
// "Unable to Lock File - File : <name> is Already in Use - Please Try Again".
[[nodiscard]] bool FileLock(const TableRef& t, bool suspend);
[[nodiscard]] bool FileLockNS(const TableRef& t);
[[nodiscard]] bool FileLockS(const TableRef& t);

// Commits, resumes notification, unlocks and, when notifyKind is given and
// not 0, notifies the attached clients once. True when the commit and the
// unlock succeeded. A failed commit warns "<name> - Commit Failed : "
// followed by the status caption and description joined by ":"; nothing
// stays locked either way.
bool DbRelease(const TableRef& t, std::optional<int> notifyKind = std::nullopt);

}  // namespace pel2dll
