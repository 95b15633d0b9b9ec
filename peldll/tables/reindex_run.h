#pragma once
// The re-index and pack run of the re-index facility: whole-file work on a
// list of tables, each opened exclusively first, so a table that another
// workstation (or another window of this program) holds open is told and
// left untouched, its index included. No Qt: the window and tests call it.
//
// For each table, in the order given: the exclusive open; with pack, the
// records marked deleted removed; then the index made again: from the
// table's description when there is one (every described order built into
// a new index file beside the table, which replaces the old CDX only once
// all are made, so a failed or killed run leaves the old index whole), else
// every order the CDX holds rebuilt from its own keys. The run stops at the first table that fails.
#include <functional>
#include <string>
#include <vector>

#include "peldll/tables/table_desc.h"

namespace peldll {

struct ReIndexTable {
  std::string title;                // as the list shows it
  std::string file;                 // the DBF: folder + base name + ".dbf", any letter case
  const TableDesc* desc = nullptr;  // the orders to make; null: rebuild the CDX's own
};

struct ReIndexOutcome {
  bool good = true;
  int done = 0;                       // tables finished
  std::vector<std::string> warnings;  // the system's texts, in order
  // The status lines the window shows after the run.
  std::string currentFile, currentTag;
};

// Step: (table position 1.., count, the CURRENTFILE text, the order being
// made or empty); may be empty.
using ReIndexStep = std::function<void(int, int, const std::string&, const std::string&)>;

ReIndexOutcome ReIndexTables(const std::vector<ReIndexTable>& tables, bool pack, const ReIndexStep& step = {});

}  // namespace peldll
