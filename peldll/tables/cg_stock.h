#pragma once
// CGStock: the glass stock catalogue of the selection wizard ("cgstock.dbf"
// in the data folder): product reference and name, nominal thickness, the
// glass-type bit set GTYPEN, the largest sheet and the largest toughened
// sheet. Opens in order "productref".
#include "peldll/tables/db_server.h"

namespace peldll {

inline constexpr ColumnFormat CGStock_PRODUCTREF = Numeric4;
inline constexpr ColumnFormat CGStock_PRODUCT = Character50;
inline constexpr ColumnFormat CGStock_THICK = OwnFormat("THICK", "Thick", "CGStock_THICK", 'N', 5, 2);
inline constexpr ColumnFormat CGStock_GTYPEN = NUMERIC10;
inline constexpr ColumnFormat CGStock_MAXHEIGHT = Numeric4;
inline constexpr ColumnFormat CGStock_MAXWIDTH = Numeric4;
inline constexpr ColumnFormat CGStock_MAXTHEIGHT = Numeric4;
inline constexpr ColumnFormat CGStock_MAXTWIDTH = Numeric4;

class CGStock : public dbServerCommon {
 public:
  explicit CGStock(const OpenArgs& args = {}) : CGStock(DeferOpen{}) { Init(args); }
  static const TableDesc& Description();

  // GTYPEN of the current row (0 at end of file).
  double GTYPEN();
  // Writes GTYPEN of the current row; the caller holds the row's lock.
  bool GTYPEN(double value);

 protected:
  explicit CGStock(DeferOpen) : dbServerCommon(Description()) {}
};

}  // namespace peldll
