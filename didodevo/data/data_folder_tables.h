#pragma once
// The tables of a data folder: one entry per table class whose table lives
// there, framework tables and the program's own. The setup tool makes a new
// data folder from this list, so a subsystem that adds a table class adds
// its line here and every new data folder has the table.
#include <span>

#include "didodevo/data/column_row.h"
#include "peldll/tables/table_desc.h"

namespace didodevo {

struct DataFolderTable {
  const peldll::TableDesc& (*description)();
  // A table that holds one record from the start (the settings tables): the
  // columns whose initial values make it. Null for a table that starts empty.
  std::span<const ColumnRow> (*firstRecord)() = nullptr;
};

std::span<const DataFolderTable> DataFolderTables();

}  // namespace didodevo
