#pragma once
// The column formats GLASS_<FIELD> of the GLASS table and its columns in file
// order, both from glass_columns.def.
#include <span>

#include "didodevo/data/column_row.h"
#include "peldll/tables/column_formats.h"

namespace didodevo {

#define COLUMN_OWN(f, type, width, decimals, caption, help, role, initial) \
  inline constexpr peldll::ColumnFormat GLASS_##f = peldll::OwnFormat(#f, caption, help, type, width, decimals);
#define COLUMN_ON(f, type, width, decimals, shared, role, initial) \
  inline constexpr peldll::ColumnFormat GLASS_##f = peldll::shared;
#include "didodevo/data/glass_columns.def"
#undef COLUMN_OWN
#undef COLUMN_ON

std::span<const ColumnRow> GLASSColumns();

}  // namespace didodevo
