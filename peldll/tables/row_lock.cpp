/*
 * Wraps the shared lock helpers for single tables, with a closed table refused before a lock is
 * tried.
 */
#include "peldll/tables/row_lock.h"

#include "helpers/pel3dll/record_lock.h"

namespace peldll {

using pel3dll::LockKind;

bool AppendRow(xbase::Table& table) { return table.isOpen() && pel3dll::TryLock(table, LockKind::kAppend, false); }

bool LockRow(xbase::Table& table) {
  // Past the last row there is no current record to lock.
  return table.isOpen() && !table.eof() && pel3dll::TryLock(table, LockKind::kRecord, false);
}

bool LockWholeFile(xbase::Table& table) { return table.isOpen() && pel3dll::TryLock(table, LockKind::kFile, false); }

bool Release(xbase::Table& table) { return pel3dll::ReleaseTable(table, 0).ok; }

}  // namespace peldll
