#include "peldll/tables/cg_stock.h"

namespace peldll {

const TableDesc& CGStock::Description() {
  static const TableDesc desc = MakeTableDesc(
      {.className = "CGStock", .file = "cgstock.dbf"}, CGStockColumns(), CGStockIndexes());
  return desc;
}

double CGStock::GTYPEN() { return fieldGet("GTYPEN").number(); }

bool CGStock::GTYPEN(double value) { return fieldPut("GTYPEN", value); }

}  // namespace peldll
