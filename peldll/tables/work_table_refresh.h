#pragma once
// The one rule by which a work table in the report data folder is refreshed
// from its empty template, for the start-up pass over the folder and for a
// work table as it opens:
// - copied when the folder lacks the table, or when the table there is dated
//   on or before the template (dates only, not the time of day);
// - never while someone holds the table open (another window or
//   workstation filling it);
// - the table goes with its memo (".fpt") and index (".cdx") when the
//   template has them, and the set changes as one: every file is first
//   written aside, then each old file is moved away and the new one put in
//   its place; when any step fails, the old files are put back, so a table
//   never sits beside an index or memo of another version.
#include <string>

namespace peldll {

enum class WorkTableRefresh {
  kCurrent,    // nothing to do: no template, or the table there is newer
  kInUse,      // someone holds the table open; it is left as it is
  kRefreshed,  // the set was replaced
  kFailed,     // a copy or a rename failed; the old set stands (error says why)
};

// Refreshes the table `target` (a file in the report data folder; an
// existing file of that name in another letter case is the one replaced)
// from the table `templ` (matched without regard to letter case). The memo
// and index names come from each path's ".dbf" extension, in any case.
WorkTableRefresh RefreshWorkTableFiles(const std::string& templ, const std::string& target, std::string& error);

}  // namespace peldll
