#pragma once
// The column formats GCP_<FIELD> of the GCP table and its columns in file
// order, both from gcp_columns.def.
#include <span>

#include "didodevo/data/column_row.h"
#include "peldll/tables/column_formats.h"

namespace didodevo {

#define COLUMN_OWN(f, type, width, decimals, caption, help, role, initial) \
  inline constexpr peldll::ColumnFormat GCP_##f = peldll::OwnFormat(#f, caption, help, type, width, decimals);
#define COLUMN_ON(f, type, width, decimals, shared, role, initial) \
  inline constexpr peldll::ColumnFormat GCP_##f = peldll::shared;
#include "didodevo/data/gcp_columns.def"
#undef COLUMN_OWN
#undef COLUMN_ON

std::span<const ColumnRow> GCPColumns();

}  // namespace didodevo
