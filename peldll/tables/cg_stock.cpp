#include "peldll/tables/cg_stock.h"

namespace peldll {

double CGStock::GTYPEN() { return fieldGet("GTYPEN").number(); }

bool CGStock::GTYPEN(double value) { return fieldPut("GTYPEN", value); }

}  // namespace peldll
