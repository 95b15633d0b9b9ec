#pragma once
// The one way a table is made on first use (a work table of the report or
// temporary folder as it opens, a table of the data folder set up before
// it existed): whole or not at all. The table, its memo and its index are
// made in a folder of their own beside it and moved in, the table last; a
// making that fails removes what it made, so no empty or short file is left
// for the next opener to stumble on, and one found (left by a crash or an
// older program) is made again.
#include <functional>
#include <string>
#include <vector>

#include "platform/xbase/schema.h"
#include "platform/xbase/status.h"

namespace peldll {

// Whether the table at path (letter case of the name ignored) is whole: its
// header parses, the file holds every row the header counts, its memo file
// holds at least its header when the table has memo fields, and an index
// file beside it opens and every tag of it reads. False when there is no
// file.
bool TableWhole(const std::string& path);

// Whether the compound index at path opens and every tag of it reads its
// first and last entry: an index cut after its header (its tags' pages
// gone) fails every opening of its table.
bool IndexWhole(const std::string& path);

// Which tables found there are made again.
enum class TableMaking {
  kWork,  // a work table, emptied as it opens: any that is not whole
  kData,  // a table of the data folder: only an empty file (rows are never lost)
};

// Makes the table at path from spec unless a whole one is there already.
// A table there that is not whole is made again as `making` says, unless
// someone holds it open (then the open that follows says so). On failure
// nothing of the making is left, nor the work table that was not whole,
// and the status reads "Cannot Make The Table <path>: <reason>".
// Makings in one folder take turns (a lock on the folder that the system
// drops when its holder ends): one that waited finds the table the other
// made and keeps it. Where the folder cannot be locked, no file of a first
// making replaces one already there, so the loser takes nothing of the
// winner's. Each making first removes the folders of makings whose makers
// are gone (LeftMakings).
xbase::Status MakeTableWhole(const std::string& path, const xbase::TableSpec& spec,
                             TableMaking making = TableMaking::kWork);

// The folders (".NAME-making-PID") that makings in folder left when they
// were stopped (killed) before their end: their makers are gone.
std::vector<std::string> LeftMakings(const std::string& folder);

// For tests: called before each file of a making is moved in (memo and
// index, then the table) with the path it moves to; empty for none.
void SetMakingMoveHook(std::function<void(const std::string&)> hook);

}  // namespace peldll
