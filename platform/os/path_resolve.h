#pragma once
// Case-insensitive file names on a case-sensitive file system: the stored
// data and the code name files "TABLES.DBF", "Pcode.dbf" or "INvoice" while
// the folder holds "Tables.dbf", "PCODE.DBF" and "invoice.dbf".
#include <string>

namespace os {

// The existing path whose components equal path's, ignoring ASCII letter
// case, component by component from the root (or the current directory for a
// relative path). An exact match wins over a case-folded one; among several
// case-folded matches the first in byte order wins. Empty when no such file
// or folder exists.
std::string ResolvePath(const std::string& path);

// What ResolvePath gives a path that exists as given: its components joined
// by single slashes. Looks at nothing.
std::string JoinedPath(const std::string& path);

// As ResolvePath for the folder part; the last component is resolved when it
// exists and kept as given when it does not (for files about to be created).
// Empty when the folder does not exist.
std::string ResolveForCreate(const std::string& path);

}  // namespace os
