#pragma once
// The one way a table is made on first use (a work table of the report or
// temporary folder as it opens, a table of the data folder set up before
// it existed): whole or not at all. The table, its memo and its index are
// made in a folder of their own beside it and moved in, the table last; a
// making that fails removes what it made, so no empty or short file is left
// for the next opener to stumble on, and one found (left by a crash or an
// older program) is made again.
#include <string>

#include "platform/xbase/schema.h"
#include "platform/xbase/status.h"

namespace peldll {

// Whether the table at path (letter case of the name ignored) is whole: its
// header parses, the file holds every row the header counts, its memo file
// holds at least its header when the table has memo fields, and an index
// file beside it holds at least its header. False when there is no file.
bool TableWhole(const std::string& path);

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
xbase::Status MakeTableWhole(const std::string& path, const xbase::TableSpec& spec,
                             TableMaking making = TableMaking::kWork);

}  // namespace peldll
