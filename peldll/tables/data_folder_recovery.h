#pragma once
// Opening a data folder puts back first what a stopped workstation left
// half made: every hot rollback journal of the folder is rolled back
// (xbase::RecoverJournals) before the first table of it opens in this
// process. A journal that cannot be rolled back is kept and told by name.
#include <functional>
#include <string>
#include <vector>

#include "platform/xbase/change_journal.h"

namespace peldll {

// Where a kept journal is told: the text of each, once per opening. The
// default writes it to the standard error; an empty function restores it.
using RecoveryTeller = std::function<void(const std::string& text)>;
void SetRecoveryTeller(RecoveryTeller tell);

// A subsystem's own step of the opening, for files an older version of it
// left in the folder: it finishes what it can and gives back a text for
// each file it had to keep. One step a name; setting a name again replaces
// it, an empty function removes it.
using FolderFinisher = std::function<std::vector<std::string>(const std::string& folder)>;
void SetFolderFinisher(const std::string& name, FolderFinisher finish);

// Rolls back the hot journals of folder now, runs the finishers, and tells
// the kept ones.
xbase::RecoveryReport RecoverDataFolder(const std::string& folder);

// The same the first time a table of folder opens in this process; nothing
// after (a workstation that locks a record a hot journal names rolls it
// back then).
void RecoverDataFolderOnce(const std::string& folder);

}  // namespace peldll
