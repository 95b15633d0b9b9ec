#pragma once
// CGStock: the glass stock catalogue of the selection wizard ("cgstock.dbf"
// in the data folder): product reference and name, nominal thickness, the
// glass-type bit set GTYPEN, the largest sheet and the largest toughened
// sheet. Opens in order "productref".
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace peldll {

#define TABLE_COLUMNS CGStock, "peldll/tables/cg_stock.def"
#include "peldll/tables/table_columns.h"

class CGStock : public dbServerCommon {
 public:
  explicit CGStock(const OpenArgs& args = {}) : CGStock(DeferOpen{}) { Init(args); }
  static const TableDesc& Description() { return CGStockDescription(); }

  // GTYPEN of the current row (0 at end of file).
  double GTYPEN();
  // Writes GTYPEN of the current row; the caller holds the row's lock.
  bool GTYPEN(double value);

 protected:
  explicit CGStock(DeferOpen) : dbServerCommon(Description()) {}
};

}  // namespace peldll
