#pragma once
// Mending one table of an existing data folder without losing what it
// holds: a last record cut short recovered from its readable bytes, text
// and numeric columns narrower than the description widened with every row
// and value kept, and the index made again when it is missing, damaged or
// lacks an order, and rows the file holds past its header's count counted
// again (as far as they read whole). What cannot be mended safely (a header counting records the file does not
// hold, a header that does not read, a settings counter lost in a torn
// record) is left as it is and said.
#include <span>
#include <string>
#include <vector>

#include "peldll/tables/column_row.h"
#include "peldll/tables/table_desc.h"

namespace setup {

struct RepairReport {
  std::vector<std::string> done;     // what was mended, one line each
  std::vector<std::string> notDone;  // what was found and left, with the reason
};

// Mends the table at path (an existing file) as its description says.
// rows: the columns of a settings table (roles and new-installation
// values), empty for other tables.
void RepairTable(const std::string& path, const peldll::TableDesc& desc, std::span<const peldll::ColumnRow> rows,
                 RepairReport* report);

}  // namespace setup
