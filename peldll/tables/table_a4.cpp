#include "peldll/tables/table_a4.h"

namespace peldll {

const TableDesc& TableA4::Description() {
  static const TableDesc desc = MakeTableDesc(
      {.className = "TableA4", .file = "TableA4.dbf"}, TableA4Columns(), TableA4Indexes());
  return desc;
}

}  // namespace peldll
