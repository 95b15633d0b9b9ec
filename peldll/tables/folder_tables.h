#pragma once
// The data folder's own list of its tables: the tables it must have, one
// file name a line, written by the setup tool from the table registry as
// it makes or mends the folder (a table the registry marks as one that may
// be missing until its first use is not on it). A table on the list that
// the folder lacks is a failed opening, named, never an empty table, by
// whatever path it is opened (a table class or a path of its own): the
// table layer gives the engine the rule (xbase::MustExistRule) as the
// program starts. A folder without a list (one made before it, or by hand)
// reads a missing table as empty, as it always has.
#include <string>
#include <vector>

#include "platform/xbase/status.h"

namespace peldll {

// The list's file name in the data folder.
inline constexpr char kFolderTablesFile[] = "folder-tables.txt";

// Writes folder's list (folder ends with a separator): files, one a line.
xbase::Status WriteFolderTables(const std::string& folder, const std::vector<std::string>& files);
// Whether the list of folder names the table file (any letter case, with or
// without its extension); false when the folder has no list. Read again
// whenever the list changed.
bool FolderMustHave(const std::string& folder, const std::string& file);
// The engine's rule: whether the list of path's own folder names its file.
bool ListedInItsFolder(const std::string& path);

}  // namespace peldll
