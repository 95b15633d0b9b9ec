#pragma once
// The structure check of a data folder: every registered table of the
// folder against its description.
#include <string>
#include <vector>

#include "peldll/tables/table_registry.h"
#include "platform/xbase/status.h"

namespace peldll {

// One status per table of `tables` in `folder` (Folder::Data tables) that
// is not as described: kNotFound when its file is missing, the open's
// status when it does not open, else the engine's kCorrupt naming the
// first column or tag that differs. Empty when every table is sound.
// Opens each table shared and read-only, and leaves it closed.
std::vector<xbase::Status> CheckTables(const TableRegistry& tables, const std::string& folder);

}  // namespace peldll
