#pragma once
// The few locked changes the framework tables make themselves (a code list
// created on its first look-up, a layout registered on its first print, a
// dictionary save): the record helpers' common core (record_lock.h) without
// a message, since the callers tell their own failures. Every path that
// takes a lock releases it.
#include "platform/xbase/table.h"

namespace peldll {

// Appends a blank row, current and locked. False when the header lock stayed
// held elsewhere; nothing is appended then.
[[nodiscard]] bool AppendRow(xbase::Table& table);
// Locks the current row.
[[nodiscard]] bool LockRow(xbase::Table& table);
// Locks the whole file.
[[nodiscard]] bool LockWholeFile(xbase::Table& table);
// Commits the pending change and releases every lock of this object.
// False when the commit or the unlock failed (the locks are released all
// the same).
[[nodiscard]] bool Release(xbase::Table& table);

}  // namespace peldll
