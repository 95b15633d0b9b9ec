#pragma once
// TableA4: the design wind pressures of the selection wizard for buildings
// other than housing ("TableA4.dbf" in the data folder): one row per wind
// region ("A" to "D") and terrain category ("TC1" to "TC4"), with the
// ultimate (U) and serviceability (S) limit state pressures in kPa for
// partial (PS) and no (NS) shielding under the topographic classes 1 to 6.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace peldll {

#define TABLE_COLUMNS TableA4, "peldll/tables/table_a4.def"
#include "peldll/tables/table_columns.h"

class TableA4 : public dbServerCommon {
 public:
  explicit TableA4(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description() { return TableA4Description(); }
};

}  // namespace peldll
