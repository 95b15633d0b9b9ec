#pragma once
// The table classes a program brings: each subsystem names its tables in
// its own AddTables(TableRegistry&), and one list of subsystems calls them
// all. Everything that walks "every table" walks this: the setup tool and
// its repair make the data tables, the structure check compares each file
// with its description, and start-up refreshes the work tables.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "peldll/tables/column_row.h"
#include "peldll/tables/table_desc.h"

namespace peldll {

struct RegisteredTable {
  const TableDesc& (*description)();
  // A table that holds one record from the start (the settings tables): the
  // columns whose initial values make it. Null for a table that starts empty.
  std::span<const ColumnRow> (*firstRecord)() = nullptr;
};

class TableRegistry {
 public:
  // Registers a table class. A second table with the same class name, or
  // with the same file in the same folder, is refused: false, a line in
  // the log naming both, and the first registration stands.
  bool Add(const RegisteredTable& table);

  // In the order registered.
  std::span<const RegisteredTable> all() const { return tables_; }
  // The tables of the data folder, or the work tables of the report folder.
  std::vector<RegisteredTable> InFolder(Folder folder) const;
  // The table of that class name (any letter case); nullptr when none.
  const RegisteredTable* Find(std::string_view className) const;

 private:
  std::vector<RegisteredTable> tables_;
};

// The framework's own tables (this library).
void AddTables(TableRegistry& tables);

}  // namespace peldll
